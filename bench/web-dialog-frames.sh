#!/usr/bin/env bash
# Frames while web dialogs are made, in a window: a game (bench/dialogs) that fills its canvas in every
# animation frame asks, in one timer, for 1 and then (a run of its own) for 8 web dialogs on a page of its
# own folder, each closed once loaded. Prints, for each count and each of three runs, the longest frame
# before the dialogs and from the timer until the last dialog closed, in milliseconds. On the display
# there is, or on a virtual one of its own (Xvfb). Figures, not checks.
# Usage: bench/web-dialog-frames.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build}" && pwd)"
runs="${2:-3}"
work="$(mktemp -d)"
cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2> /dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb > /dev/null || { echo "no display, and no Xvfb to make one" >&2; exit 1; }
  display=":$((90 + RANDOM % 400))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$display"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  sleep 0.2
fi
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1

for count in ${COUNTS:-1 8}; do
  for run in $(seq "$runs"); do
    rm -rf "$work/package" "$work/data" "$work/tmp"
    mkdir -p "$work/data" "$work/tmp"
    cp -r "$build/bench/bunnies" "$work/package"
    cp bench/dialogs/dialog.html "$work/package/game/"
    sed "s/DIALOGS/$count/" bench/dialogs/web-dialogs.js > "$work/package/game/web-dialogs.js"
    sed -i 's|<script src="count.js"></script>|<script src="web-dialogs.js"></script>|; /bunny-field.js\|bunnies.js/d' \
      "$work/package/game/index.html"
    XDG_DATA_HOME="$work/data" TMPDIR="$work/tmp" PEVRIXJS_LOG_LEVEL=info \
      "$build/bin/pevrixjs" --size 1024x768 --frames 3600 "$work/package" > "$work/log" 2>&1 &
    program=$!
    for _ in $(seq 1200); do
      grep -q "longest frame" "$work/log" && break
      kill -0 "$program" 2> /dev/null || break
      sleep 0.05
    done
    kill "$program" 2> /dev/null || true
    wait "$program" 2> /dev/null || true
    program=""
    line="$(grep -o "dialogs .*" "$work/log" | grep "longest frame" || true)"
    if [ -z "$line" ]; then
      echo "run $run of $count dialogs gave no figure:" >&2
      grep -E "ERROR|failed" "$work/log" | head -5 >&2
      continue
    fi
    echo "$line"
    [ -n "${KEEP_LOG:-}" ] && cp "$work/log" "$KEEP_LOG.$count.$run"
  done
done
