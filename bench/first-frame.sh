#!/usr/bin/env bash
# The start of a one-canvas page (the bunny package running bunnies/game/first-frame.js,
# whose script logs "frame N" in each animation frame): seconds from exec to its first
# frame shown, and from the last frame to the process gone, as medians of five runs of
# two frames each at the log level a user's run has. "frame 2" comes as soon as the first
# frame has been shown; the run ends after that second frame, which costs next to nothing
# (the first drew the same), so the time from its line to the process gone is the end's.
# Headless by default; with --window in a window, on the display there is or on a virtual
# one of its own (xvfb-run). Prints "first_frame to_gone". Figures, not checks.
# Usage: bench/first-frame.sh [--window] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
window=false
if [ "${1:-}" = "--window" ]; then
  window=true
  shift
fi
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp -r "$build/bench/bunnies" "$work/package"
sed -i 's/src="bunnies.js"/src="first-frame.js"/' "$work/package/game/index.html"
run=("$build/bin/pevrixjs" --size 1024x768 --frames 2)
if [ "$window" = false ]; then
  run+=(--headless)
elif [ -z "${DISPLAY:-}" ]; then
  # The virtual display is started before the clock: its own start is no part of the program's.
  command -v Xvfb > /dev/null || { echo "no display, and no Xvfb to make one" >&2; exit 1; }
  display=":$((90 + RANDOM % 400))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
  export DISPLAY="$display"
  for _ in $(seq 100); do
    xdpyinfo > /dev/null 2>&1 && break
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  sleep 0.2
fi
# A session bus cannot be had under a virtual display, and looking for one would only add to the start.
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1
for _ in 1 2 3 4 5; do
  start=$EPOCHREALTIME
  shown=""
  while IFS= read -r line; do
    if [ -z "$shown" ] && [[ "$line" == *"frame 2" ]]; then
      shown=$EPOCHREALTIME
    fi
  done < <(PEVRIXJS_LOG_LEVEL=info "${run[@]}" "$work/package" 2>&1)
  wait $! || { echo "the start run failed" >&2; exit 1; }
  gone=$EPOCHREALTIME
  [ -n "$shown" ] || { echo "the start page showed no second frame" >&2; exit 1; }
  awk -v s="$start" -v f="$shown" -v g="$gone" 'BEGIN { printf "%.3f %.3f\n", f - s, g - f }' >> "$work/start"
done
median() {
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
echo "$(cut -d' ' -f1 "$work/start" | median) $(cut -d' ' -f2 "$work/start" | median)"
