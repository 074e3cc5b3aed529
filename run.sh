#!/usr/bin/env bash
# Installs what is missing, builds the program and the sample package, and
# runs the sample headless for 120 frames (two seconds), writing the last frame
# to sample.png. Arguments, when given, replace that run's arguments.
set -euo pipefail
cd "$(dirname "$0")"
# The compiler cache compares files by their place inside this clone, so that
# another clone of the project reuses its compiles.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

./scripts/install-dependencies.sh
# Ninja for a new build folder; one made earlier keeps its generator.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}"
cmake --build build -j "$(nproc)" --target pevrixjs sample_package
if [ $# -eq 0 ]; then
  set -- --headless --frames 120 --screenshot sample.png build/samples/sample
fi
# What the game says and what went wrong, without the debugging lines (unless
# the environment asks for another level).
export PEVRIXJS_LOG_LEVEL="${PEVRIXJS_LOG_LEVEL:-info}"
exec build/bin/pevrixjs "$@"
