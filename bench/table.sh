#!/usr/bin/env bash
# The whole comparison in one run, from a build folder's programs: the bunny
# game's frame rates at 1,000, 5,000 and 10,000 bunnies drawn with the 2D
# context and with WebGL (bench/run-bunnies.sh, with allocations per steady
# frame and peak resident memory), the same bunnies drawn by a plain GL
# program (pevrixjs-bench-raw-gl, one draw call and glFinish a frame) with its
# peak memory, and the start of a one-canvas page, headless and in a window
# (on a virtual display where there is none): seconds from exec to its first
# frame shown, and from the last frame to the process gone
# (bench/first-frame.sh), and beside them the platformer scene's frame time,
# frame rate and peak memory (bench/run-platformer.sh). Figures, not checks. Pin it to one core for steady figures (taskset -c N bench/table.sh).
# Usage: bench/table.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "count=N fps=F ..." lines, by count, to one field.
field() {
  awk -v want="$2" '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] } print v[want] }' "$1"
}

bench/run-bunnies.sh "$build" > "$work/canvas"
bench/run-bunnies.sh --webgl "$build" > "$work/webgl"
/usr/bin/time -f %M -o "$work/raw-rss" "$build/bench/pevrixjs-bench-raw-gl" > "$work/raw"
bench/run-platformer.sh "$build" > "$work/platformer"

# The start of a one-canvas page, headless and in a window (bench/first-frame.sh).
read -r first_frame to_gone < <(bench/first-frame.sh "$build")
read -r window_first_frame window_to_gone < <(bench/first-frame.sh --window "$build")

printf '%-44s %10s %10s %10s\n' "" "1,000" "5,000" "10,000"
row() {
  printf '%-44s %10s %10s %10s\n' "$1" $(field "$2" "$3" | tr '\n' ' ')
}
row "canvas 2D bunnies, this host (fps)" "$work/canvas" fps
row "WebGL bunnies, this host (fps)" "$work/webgl" fps
row "plain GL program, same EGL (fps)" "$work/raw" fps
row "canvas 2D allocations per steady frame" "$work/canvas" allocs_per_frame
row "WebGL allocations per steady frame" "$work/webgl" allocs_per_frame
row "canvas 2D bunnies peak memory (MB)" "$work/canvas" peak_rss_mb
row "WebGL bunnies peak memory (MB)" "$work/webgl" peak_rss_mb
printf '%-44s %10.1f %10s %10s\n' "plain GL program peak memory (MB, 3 counts)" "$(awk '{ print $1 / 1024 }' "$work/raw-rss" | tail -n 1)" "" ""
printf '%-44s %10s\n' "platformer scene, 1280 x 720 (ms a frame)" "$(field "$work/platformer" frame_ms)"
printf '%-44s %10s\n' "platformer scene (fps)" "$(field "$work/platformer" fps)"
printf '%-44s %10s\n' "platformer scene peak memory (MB)" "$(field "$work/platformer" peak_rss_mb)"
printf '%-44s %10s\n' "one-canvas page: exec to first frame shown (s)" "$first_frame"
printf '%-44s %10s\n' "one-canvas page: last frame to exit (s)" "$to_gone"
printf '%-44s %10s\n' "same in a window: exec to first frame (s)" "$window_first_frame"
printf '%-44s %10s\n' "same in a window: last frame to exit (s)" "$window_to_gone"
