#!/usr/bin/env bash
# Builds and runs the game on the shipped sample data.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target tavix
exec ./build/app/tavix "$@"
