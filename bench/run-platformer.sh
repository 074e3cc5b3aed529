#!/usr/bin/env bash
# The platformer scene: runs the packaged game (build/bench/platformer) headless
# at 1280 × 720 for 60 and for 360 frames, and prints the mean frame time and
# frame rate of the 300 frames between as "frame_ms=M fps=F" (the difference of
# the two runs' wall times over the difference of their frames, so the start
# and the building of the level's canvases fall out), with the peak resident
# memory of the longer run ("peak_rss_mb"). Figures, not checks.
#   --shown          in a window instead of headless, on the display DISPLAY
#                    names (e.g. under xvfb-run -s "-screen 0 1024x625x24"); what
#                    the window costs is then in the figures
#   --size WxH       the game's size in pixels (default 1280x720; the window's
#                    when shown, which must fit on the screen)
#   --game PATH      another game instead, a package or a game folder (e.g. a
#                    real engine's platformer, /work/shared/tools/real-engine-platformer)
# Usage: bench/run-platformer.sh [options] [build folder] [extra pevrixjs options, e.g. --gles1]
set -euo pipefail
cd "$(dirname "$0")/.."
headless=--headless size=1280x720 game=""
while [ $# -gt 0 ]; do
  case "$1" in
    --shown) headless="" ;;
    --size) size="$2"; shift ;;
    --game) game="$2"; shift ;;
    *) break ;;
  esac
  shift
done
build="${1:-build}"
shift || true
extra=("$@")
short_frames=60
long_frames=360
game="${game:-$build/bench/platformer}"
[ -e "$game" ] || { echo "no game at $game (build the target platformer_package)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$game" "$work/package"

# Runs the game for $1 frames, with storage of its own; sets seconds and peak_kb.
run() {
  local start end
  rm -rf "$work/data"
  start=$EPOCHREALTIME
  XDG_DATA_HOME="$work/data" /usr/bin/time -f %M -o "$work/rss" \
    "$build/bin/pevrixjs" $headless --size "$size" --frames "$1" ${extra[@]+"${extra[@]}"} "$work/package" \
    > "$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
  end=$EPOCHREALTIME
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
  peak_kb=$(tail -n 1 "$work/rss")
}

run $short_frames
short=$seconds
run $long_frames
awk -v n=$((long_frames - short_frames)) -v s="$short" -v l="$seconds" -v kb="$peak_kb" \
  'BEGIN { printf "frame_ms=%.2f fps=%.1f peak_rss_mb=%.1f\n", 1000 * (l - s) / n, n / (l - s), kb / 1024 }'
