#!/usr/bin/env bash
# Prints how many compile jobs this machine can take: one per core, but no more than one per
# 2 GB of available memory (one compile of the game takes 1-2 GB), and at least one.
set -euo pipefail
cores=$(nproc)
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
if [[ -z ${avail_kb:-} ]]; then
  echo "$cores"
  exit 0
fi
by_memory=$(( avail_kb / (2 * 1024 * 1024) ))
jobs=$(( cores < by_memory ? cores : by_memory ))
echo $(( jobs < 1 ? 1 : jobs ))
