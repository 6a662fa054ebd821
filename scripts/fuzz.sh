#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each: scripts/fuzz.sh BUILD_DIR SECONDS
# A target fails on a crash, a slow input, a leak or any sanitizer report; the script runs the
# others all the same and then exits non-zero, naming the failed ones.
set -euo pipefail
dir=$(cd "$1" && pwd)
seconds=${2:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
# The builds abort on the first report (-fno-sanitize-recover); these keep it so if a library
# was built otherwise, and give the stack in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
shopt -s nullglob
found=0
failed=()
for target in "$dir"/fuzz/fuzz_*; do
  [[ -x $target && -f $target ]] || continue
  found=1
  name=$(basename "$target")
  corpus="$dir/fuzz/corpus-$name"
  log="$dir/fuzz/$name.log"
  mkdir -p "$corpus"
  inputs=("$corpus")
  [[ -d $root/fuzz/seeds/$name ]] && inputs+=("$root/fuzz/seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$dir/fuzz/$name-" "${inputs[@]}" 2>"$log" || status=$?
  # A report that did not end the run still fails it.
  report='runtime error:|(ERROR|WARNING|SUMMARY): [A-Za-z]+Sanitizer'
  if ((status != 0)) || grep -qE "$report" "$log"; then
    echo "fuzz: $name FAILED (exit status $status); the end of $log:"
    tail -50 "$log"
    failed+=("$name")
  fi
done
if ((found == 0)); then echo "fuzz: no targets built"; fi
if ((${#failed[@]} > 0)); then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
