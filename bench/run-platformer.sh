#!/usr/bin/env bash
# The platformer scene: runs the packaged game (build/bench/platformer) headless
# at 1280 × 720 for 60 and for 360 frames, and prints the mean frame time and
# frame rate of the 300 frames between as "frame_ms=M fps=F" (the difference of
# the two runs' wall times over the difference of their frames, so the start
# and the building of the level's canvases fall out), with the peak resident
# memory of the longer run ("peak_rss_mb"). Figures, not checks.
# Usage: bench/run-platformer.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
short_frames=60
long_frames=360
[ -d "$build/bench/platformer" ] || { echo "no package: build the target platformer_package" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/bench/platformer" "$work/package"

# Runs the game for $1 frames; sets seconds and peak_kb.
run() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" \
    "$build/bin/pevrixjs" --headless --size 1280x720 --frames "$1" "$work/package" > "$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
  end=$EPOCHREALTIME
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
  peak_kb=$(tail -n 1 "$work/rss")
}

run $short_frames
short=$seconds
run $long_frames
awk -v n=$((long_frames - short_frames)) -v s="$short" -v l="$seconds" -v kb="$peak_kb" \
  'BEGIN { printf "frame_ms=%.2f fps=%.1f peak_rss_mb=%.1f\n", 1000 * (l - s) / n, n / (l - s), kb / 1024 }'
