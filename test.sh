#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
#   ./test.sh              the normal build, in build/
#   ./test.sh --sanitize   everything built with AddressSanitizer and
#                          UndefinedBehaviorSanitizer, in build-sanitize/
#   ./test.sh --threads    built with ThreadSanitizer, in build-threads/;
#                          the test programs that start no thread of their
#                          own are neither made nor run. Neither sanitizer
#                          build makes the benchmark programs.
# Both sanitizer builds are compiled with Clang: it compiles code without
# optimisation in half (address) to two thirds (thread) of GCC's time, and
# under the address sanitizer its programs start in about two thirds of the
# time (GCC's describes every undefined-behaviour check's data to
# AddressSanitizer as a global, half a million of them in each test program).
# The normal build uses the system's default compiler.
# Each step's time is printed when it ends.
set -euo pipefail
cd "$(dirname "$0")"
# The compiler cache compares files by their place inside this clone, so that
# another clone of the project reuses its compiles.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# The tests read the log at every level: a user's chosen level would hide lines from them.
unset PEVRIXJS_LOG_LEVEL

build_dir=build
cmake_options=()
case "${1:-}" in
  "") ;;
  --sanitize)
    build_dir=build-sanitize
    cmake_options=(-DPEVRIXJS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DPEVRIXJS_BUILD_BENCHMARKS=OFF
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    # The sanitizer run time takes a thread's dynamic TLS block that
    # happens to start at a certain offset in its page for one with the header
    # of glibc before 2.25, and LeakSanitizer's end-of-run tracer then reads
    # wild memory and dies after the test has passed. Mesa's driver has dynamic
    # TLS, so the crash came and went with the heap's layout: the interceptor
    # stays off. A run in a window sets GTK and WebKit up, which keep some
    # allocations for the life of the process (lsan-webkit-suppressions.txt).
    export ASAN_OPTIONS=intercept_tls_get_addr=0
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-webkit-suppressions.txt"
    ;;
  --threads)
    build_dir=build-threads
    # Programs that start no thread have nothing for ThreadSanitizer to find:
    # the build leaves them out.
    cmake_options=(-DPEVRIXJS_SANITIZE_THREADS=ON -DCMAKE_BUILD_TYPE=Debug -DPEVRIXJS_BUILD_BENCHMARKS=OFF
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    # The script engine's collector stops the main thread with a signal and
    # waits for it to answer. The sanitizer's run time holds a signal back
    # until the thread reaches a call it watches, and one held back just
    # before the thread waits for the collector is never handled: both wait
    # for good (it happened to a test that builds 20,000 nodes). Under this
    # sanitizer the collector runs on the main thread instead.
    export JSC_useConcurrentGC=0
    ;;
  *)
    echo "usage: $0 [--sanitize | --threads]" >&2
    exit 2
    ;;
esac

# Runs a step and says how long it took.
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "== $name ($build_dir): $((SECONDS - start)) s"
}

./scripts/install-dependencies.sh
# Ninja for a new build folder; one made earlier keeps its generator.
[ -f "$build_dir/CMakeCache.txt" ] || cmake_options+=(-G Ninja)
timed configure cmake -S . -B "$build_dir" "${cmake_options[@]}"
timed build cmake --build "$build_dir" -j "$(nproc)"
timed tests ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
