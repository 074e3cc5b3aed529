#!/usr/bin/env bash
# The bunny benchmark: runs the packaged game (build/bench/bunnies) headless at
# 1024 × 768 for 100 and for 700 frames at each count, and prints the frame
# rate of the 600 frames between as "count=N fps=F", with the heap
# allocations of one of those frames ("allocs_per_frame", operator new across
# the whole program, counted by build/bench/libpevrixjs-bench-allocations.so)
# and the peak resident memory of the longer run ("peak_rss_mb"). Figures, not
# checks.
# With --screen-canvas the stage is a screen canvas, which draws straight into
# the screen instead of into a texture the page then shows. With --webgl the
# game draws with WebGL (bunnies-webgl.js) instead of the 2D context.
# Usage: bench/run-bunnies.sh [--screen-canvas] [--webgl] [build folder] [counts...]
set -euo pipefail
cd "$(dirname "$0")/.."
screen_canvas=false
webgl=false
while [ $# -gt 0 ]; do
  case "$1" in
    --screen-canvas) screen_canvas=true ;;
    --webgl) webgl=true ;;
    *) break ;;
  esac
  shift
done
build="${1:-build}"
shift || true
counts=("$@")
if [ ${#counts[@]} -eq 0 ]; then
  counts=(1000 5000 10000)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/bench/bunnies" "$work/package"
page="$work/package/game/index.html"
if $screen_canvas; then
  sed -i 's/<canvas id="stage"/<canvas id="stage" screencanvas="true"/' "$page"
  grep -q 'screencanvas="true"' "$page" || { echo "no stage canvas to mark" >&2; exit 1; }
fi
if $webgl; then
  sed -i 's/src="bunnies.js"/src="bunnies-webgl.js"/' "$page"
  grep -q 'src="bunnies-webgl.js"' "$page" || { echo "no game script to replace" >&2; exit 1; }
fi
counter="$(cd "$build" && pwd)/bench/libpevrixjs-bench-allocations.so"
[ -f "$counter" ] || { echo "no allocation counter: build the target pevrixjs-bench-allocations" >&2; exit 1; }

# Runs the game for $1 frames; sets seconds, allocations and peak_kb.
run() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" env LD_PRELOAD="$counter" PEVRIXJS_ALLOCATIONS_FILE="$work/allocations" \
    "$build/bin/pevrixjs" --headless --size 1024x768 --frames "$1" "$work/package" > "$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
  end=$EPOCHREALTIME
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
  allocations=$(od -An -t u8 "$work/allocations" | tr -d ' ')
  peak_kb=$(tail -n 1 "$work/rss")
}

for count in "${counts[@]}"; do
  echo "var BUNNY_COUNT = $count;" > "$work/package/game/count.js"
  run 100
  short=$seconds short_allocations=$allocations
  run 700
  awk -v n="$count" -v s="$short" -v l="$seconds" -v sa="$short_allocations" -v la="$allocations" -v kb="$peak_kb" \
    'BEGIN { printf "count=%s fps=%.1f allocs_per_frame=%.1f peak_rss_mb=%.1f\n", n, 600 / (l - s), (la - sa) / 600, kb / 1024 }'
done
