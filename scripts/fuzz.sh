#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
dir=$1
seconds=${2:-15}
shopt -s nullglob
found=0
for target in "$dir"/fuzz/fuzz_*; do
  [[ -x $target && -f $target ]] || continue
  found=1
  name=$(basename "$target")
  corpus="$dir/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/$name"
  echo "fuzz: $name for ${seconds}s"
  if [[ -d $seeds ]]; then
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" "$seeds" 2>"$dir/fuzz/$name.log" \
      || { tail -50 "$dir/fuzz/$name.log"; exit 1; }
  else
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" 2>"$dir/fuzz/$name.log" \
      || { tail -50 "$dir/fuzz/$name.log"; exit 1; }
  fi
done
if ((found == 0)); then echo "fuzz: no targets built"; fi
