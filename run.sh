#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it. Arguments are
# handed to the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-dependencies.sh
cmake -S . -B build
cmake --build build -j "$(nproc)" --target pevrixjs
exec build/bin/pevrixjs "$@"
