#!/usr/bin/env bash
# Installs what is missing, builds the program, the packaging tool and the
# sample package, and runs the sample headless for 270 frames (four and a half
# seconds), its paddle moved by the finger of samples/sample-touches.txt,
# writing the last frame to sample.png and the sound to sample.wav (the program
# says where each went). The best score is kept for the next run. Arguments,
# when given, replace that run's arguments.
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
cmake --build build -j "$(nproc)" --target pevrixjs pevrixjs-package sample_package
if [ $# -eq 0 ]; then
  set -- --headless --frames 270 --touches samples/sample-touches.txt --audio-out sample.wav \
    --screenshot sample.png build/samples/sample
fi
# What the game says and what went wrong, without the debugging lines (unless
# the environment asks for another level).
export PEVRIXJS_LOG_LEVEL="${PEVRIXJS_LOG_LEVEL:-info}"
exec build/bin/pevrixjs "$@"
