#!/usr/bin/env bash
# Builds and runs every test: the normal build, the address+undefined sanitizer build, the
# thread-sanitizer tests and, when clang is present, short bounded fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/check-layers.sh  # include rules of the layers; fast, so first
python3 scripts/check-coawait.py  # awaited expressions that own a temporary (a GCC 12 fault)
bash scripts/setup.sh

jobs=$(bash scripts/build-jobs.sh)  # cores, and a job per 2 GB of free memory
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
export CTEST_OUTPUT_ON_FAILURE=1
# The compiler cache keys sources by their place in the tree, not on the disk, so a checkout in
# another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

configure() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTAVIX_WERROR=$werror "$@" >/dev/null
}
# On CI a stage's build goes once its tests have passed: the disk there is small.
done_with() {
  if [[ "${CI:-}" == "true" ]]; then rm -rf "$1"; fi
}

echo "== normal build"
configure build
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --timeout 300
done_with build

echo "== address and undefined-behaviour sanitizers"
configure build-asan -DTAVIX_SANITIZE=address -DTAVIX_WINDOW=OFF -DTAVIX_DEV=ON
cmake --build build-asan -j"$jobs"
# Held apart from this stage for time: two of the three whole lives (about three and a half
# minutes each here: one, seed 2, is played).
address_held_apart='^Seeds/WholeLife\.PlaysToAnEndingWithEveryCheckHolding/Seed1|^Seeds/WholeLife\.PlaysToAnEndingWithEveryCheckHolding/Seed9WithFaults'
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -j"$jobs" --timeout 600 -LE nosanitize -E "$address_held_apart"
done_with build-asan

echo "== thread sanitizer (the *_threads_test programs)"
configure build-tsan -DTAVIX_SANITIZE=thread -DTAVIX_WINDOW=OFF
# Only the programs this stage runs (and the sample archive some of them load):
# tests/<folder>/<name>_threads_test.cpp builds <folder>_<name>_threads_test.
tsan_targets=$(cd tests && ls */*_threads_test.cpp | sed 's|/|_|; s|\.cpp$||')
cmake --build build-tsan -j"$jobs" --target $tsan_targets game_data
ctest --test-dir build-tsan -j"$jobs" --timeout 600 -R '^threads:' --no-tests=error
done_with build-tsan

if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzzing (bounded)"
  CC=clang CXX=clang++ configure build-fuzz -DTAVIX_FUZZ=ON -DTAVIX_WINDOW=OFF
  cmake --build build-fuzz -j"$jobs" --target fuzzers
  bash scripts/fuzz.sh build-fuzz 15
else
  echo "== fuzzing skipped: clang is not installed"
fi
echo "all test stages passed"
