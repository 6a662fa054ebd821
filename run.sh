#!/usr/bin/env bash
# Builds the game, the sample data and the local server, starts the local server on a free
# port and runs the game against it. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target tavix tavix-localserver game_data

state=$(mktemp -d -t tavix-run-XXXXXX)
server_log="$state/localserver.out"
./build/localserver/tavix-localserver --port 0 --db "$state/localserver.db" >"$server_log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$server_log" | head -1)
  [[ -n $port ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$server_log" >&2; exit 1; }
  sleep 0.05
done
[[ -n $port ]] || { echo "run.sh: the local server did not start" >&2; exit 1; }
echo "run.sh: local server on 127.0.0.1:$port (state in $state)"

./build/app/tavix --server "http://127.0.0.1:$port" --data "$state/game" "$@"
