#!/usr/bin/env bash
# The packaging benchmark: makes a game folder of N small files (100 bytes,
# 1,000 to a folder) beside a start page, packages it into a new package, then
# again over that package, and prints "files=N new_s=S replace_s=S" (wall
# time; the replacement includes removing the old package). Figures, not
# checks; the game and packages lie in a folder of the temporary folder
# ($TMPDIR, or /tmp), removed at the end.
# Usage: bench/package-bench.sh [build folder] [counts...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
shift || true
counts=("$@")
if [ ${#counts[@]} -eq 0 ]; then
  counts=(8000 100000)
fi
tool="$build/bin/pevrixjs-package"
work="$(mktemp -d "${TMPDIR:-/tmp}/pevrixjs-package-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
for count in "${counts[@]}"; do
  rm -rf "$work/game" "$work/out"
  mkdir -p "$work/game"
  cp tests/fixtures/package/canvas-game/index.html "$work/game/"
  python3 - "$work/game" "$count" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "d%03d" % (i // 1000))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%d.txt" % i), "w") as f:
        f.write("x" * 100)
PY
  new=$(seconds "$tool" "$work/game" "$work/out")
  replace=$(seconds "$tool" "$work/game" "$work/out")
  printf 'files=%d new_s=%.2f replace_s=%.2f\n' "$count" "$new" "$replace"
done
