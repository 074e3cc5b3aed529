#!/usr/bin/env bash
# The bunny benchmark: runs the packaged game (build/bench/bunnies) headless at
# 1024 × 768 for 100 and for 700 frames at each count, and prints the frame
# rate of the 600 frames between as "count=N fps=F". Figures, not checks.
# With --screen-canvas the stage is a screen canvas, which draws straight into
# the screen instead of into a texture the page then shows.
# Usage: bench/run-bunnies.sh [--screen-canvas] [build folder] [counts...]
set -euo pipefail
cd "$(dirname "$0")/.."
screen_canvas=false
if [ "${1:-}" = "--screen-canvas" ]; then
  screen_canvas=true
  shift
fi
build="${1:-build}"
shift || true
counts=("$@")
if [ ${#counts[@]} -eq 0 ]; then
  counts=(1000 5000 10000)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/bench/bunnies" "$work/package"
if $screen_canvas; then
  sed -i 's/<canvas id="stage"/<canvas id="stage" screencanvas="true"/' "$work/package/game/index.html"
  grep -q 'screencanvas="true"' "$work/package/game/index.html" || { echo "no stage canvas to mark" >&2; exit 1; }
fi

seconds() {
  local start end
  start=$(date +%s.%N)
  "$build/bin/pevrixjs" --headless --size 1024x768 --frames "$1" "$work/package" > "$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}

for count in "${counts[@]}"; do
  echo "var BUNNY_COUNT = $count;" > "$work/package/game/count.js"
  short=$(seconds 100)
  long=$(seconds 700)
  awk -v n="$count" -v s="$short" -v l="$long" 'BEGIN { printf "count=%s fps=%.1f\n", n, 600 / (l - s) }'
done
