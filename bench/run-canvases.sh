#!/usr/bin/env bash
# Canvases redrawn every frame and drawn scaled: runs the packaged game
# (build/bench/canvases) headless for 60 and for 360 frames, and prints the
# mean frame time and frame rate of the 300 frames between as
# "frame_ms=M fps=F" (the difference of the two runs' wall times over the
# difference of their frames, so the start falls out). Figures, not checks.
#   --count N        N canvases (default 50) ...
#   --size WxH       ... of W × H (default 30x20) ...
#   --drawn WxH      ... drawn onto the stage at W × H (default 1.5 times the size)
#   --scene          instead: tiles on one 1,024 × 625 page canvas and texts on
#                    an overlay page canvas, both drawn every frame
#   --window WxH     the window's size (default 1024x625; another size draws the
#                    page canvases scaled)
#   --shown          in a window instead of headless (needs a display, e.g. under
#                    xvfb-run; a window's frames may be paced by its display)
# Usage: bench/run-canvases.sh [options] [build folder] [extra pevrixjs options, e.g. --gles1]
set -euo pipefail
cd "$(dirname "$0")/.."
mode=caches count=50 size=30x20 drawn="" window=1024x625 headless=--headless
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count="$2"; shift ;;
    --size) size="$2"; shift ;;
    --drawn) drawn="$2"; shift ;;
    --scene) mode=scene ;;
    --window) window="$2"; shift ;;
    --shown) headless="" ;;
    *) break ;;
  esac
  shift
done
build="${1:-build}"
shift || true
extra=("$@")
short_frames=60
long_frames=360
[ -d "$build/bench/canvases" ] || { echo "no package: build the target canvases_package" >&2; exit 1; }
width=${size%x*} height=${size#*x}
if [ -z "$drawn" ]; then
  drawn="$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%gx%g", w * 1.5, h * 1.5 }')"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/bench/canvases" "$work/package"
printf 'var CANVASES = {mode: "%s", count: %d, width: %d, height: %d, drawnWidth: %s, drawnHeight: %s};\n' \
  "$mode" "$count" "$width" "$height" "${drawn%x*}" "${drawn#*x}" > "$work/package/game/settings.js"

# Runs the game for $1 frames; sets seconds.
run() {
  local start end
  start=$EPOCHREALTIME
  "$build/bin/pevrixjs" $headless --size "$window" --frames "$1" ${extra[@]+"${extra[@]}"} "$work/package" \
    > "$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
  end=$EPOCHREALTIME
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
}

run $short_frames
short=$seconds
run $long_frames
awk -v n=$((long_frames - short_frames)) -v s="$short" -v l="$seconds" \
  'BEGIN { printf "frame_ms=%.2f fps=%.1f\n", 1000 * (l - s) / n, n / (l - s) }'
