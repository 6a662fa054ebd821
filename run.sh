#!/usr/bin/env bash
# Builds the game, the sample data and the local server, starts the local server on a free
# port and runs the game against it. The game's data folder, its settings file and the server's
# database are kept in the per-user data folder ($XDG_DATA_HOME/tavix, else ~/.local/share/tavix),
# so a run goes on from the last one; --fresh moves that state aside first. Other arguments go
# to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"

fresh=0
args=()
for a in "$@"; do
  case $a in
    --fresh) fresh=1 ;;
    --help) echo "run.sh [--fresh] [game options]: --fresh starts over, the old state is moved to <state>.old"
            args+=("$a") ;;
    *) args+=("$a") ;;
  esac
done

bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(bash scripts/build-jobs.sh)" --target tavix tavix-localserver game_data

# A relative XDG_DATA_HOME is invalid and ignored.
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home="$HOME/.local/share"
state="$data_home/tavix"
if (( fresh )) && [[ -e $state ]]; then
  rm -rf "$state.old"
  mv "$state" "$state.old"
  echo "run.sh: starting fresh; the old state is in $state.old"
fi
mkdir -p "$state"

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

# The desktop's stand-in of the cloud console and the build settings: the server addresses (the
# desktop run counts as the editor's and uses the local one), the storage the archive comes
# from, and the editor's fixed device id, drawn once and kept with the state so the same player
# comes back.
device_id_file="$state/editor-device-id"
if [[ ! -s $device_id_file ]]; then
  od -An -N16 -tx1 /dev/urandom | tr -d ' \n' >"$device_id_file"
fi
settings="$state/settings.json"
cat >"$settings" <<EOF
{
  "LocalServerUrl": "http://127.0.0.1:$port",
  "DevServerUrl": "",
  "IosReviewServerUrl": "",
  "ProductionServerUrl": "",
  "StorageBucketUrl": "http://127.0.0.1:$port/storage",
  "StoreProductsPath": "$PWD/data/store/products.json",
  "EditorDeviceId": "$(cat "$device_id_file")"
}
EOF

./build/app/tavix --settings "$settings" --data "$state/game" "${args[@]}"
