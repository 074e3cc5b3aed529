#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with Clang, libFuzzer and the address and
# undefined-behaviour sanitizers into build-fuzz/, and runs them.
#   scripts/fuzz.sh list                      the targets
#   scripts/fuzz.sh TARGET [SECONDS] [OPTION...]
#                                             runs TARGET for SECONDS (60 by
#                                             default, 0 for no limit), with
#                                             libFuzzer's OPTIONs (-runs=1000000)
#   scripts/fuzz.sh all [SECONDS] [OPTION...]   every target in turn
# A target starts from its seeds (fuzz/corpus/TARGET/, only read) and the
# inputs its earlier runs kept (build-fuzz/corpus/TARGET/). An input that
# fails is written to build-fuzz/findings/TARGET/ and stops the run with the
# report; `build-fuzz/fuzz/fuzz-TARGET FILE` runs that input again.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

build_dir=build-fuzz
targets=(plist page inline_style css_color css_font image data_uri wav ogg http_response box2d resource_path)

usage() {
  echo "usage: $0 list | TARGET [SECONDS] [LIBFUZZER_OPTION...] | all [SECONDS] [LIBFUZZER_OPTION...]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
case "$1" in
  list)
    printf '%s\n' "${targets[@]}"
    exit 0
    ;;
  all) chosen=("${targets[@]}") ;;
  *)
    [[ " ${targets[*]} " == *" $1 "* ]] || { echo "$0: no target '$1' (see $0 list)" >&2; exit 2; }
    chosen=("$1")
    ;;
esac
seconds=${2:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
shift $(( $# >= 2 ? 2 : 1 ))

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  # Clang and its run times, libFuzzer among them, come with the others.
  ./scripts/install-dependencies.sh
  cmake -S . -B "$build_dir" -G Ninja -DPEVRIXJS_BUILD_FUZZERS=ON -DCMAKE_BUILD_TYPE=Debug \
    -DPEVRIXJS_BUILD_TESTS=OFF -DPEVRIXJS_BUILD_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build_dir" -j "$(nproc)" --target "${chosen[@]/#/fuzz-}"

# As the sanitizer test runs have them (test.sh, tests/CMakeLists.txt): the
# run time's TLS interceptor stays off, and what the uninstrumented libraries
# keep, lose or trip is suppressed. The freed memory kept back to catch late
# uses is 32 MB rather than 256: an input frees far less, and the fresh
# pages that the larger one costs made the inputs three times slower.
export ASAN_OPTIONS=intercept_tls_get_addr=0:quarantine_size_mb=32
cat tests/lsan-webkit-suppressions.txt fuzz/lsan-suppressions.txt > "$build_dir/lsan-suppressions.txt"
export LSAN_OPTIONS="suppressions=$PWD/$build_dir/lsan-suppressions.txt"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan-suppressions.txt"

failed=()
for target in "${chosen[@]}"; do
  mkdir -p "$build_dir/corpus/$target" "$build_dir/findings/$target"
  echo "== fuzz-$target: ${seconds} s"
  options=()
  case "$target" in
    # The Box2D commands answer script arrays, which the script engine frees
    # some inputs later: libFuzzer would take every input for a leak and scan
    # the whole heap after it, ten times the input's own time. Leaks are
    # still looked for when the run ends.
    box2d) options=(-detect_leaks=0) ;;
  esac
  "$build_dir/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${options[@]}" \
    -artifact_prefix="$build_dir/findings/$target/" "$@" "$build_dir/corpus/$target" "fuzz/corpus/$target" ||
    failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]} (inputs in $build_dir/findings/)" >&2
  exit 1
fi
