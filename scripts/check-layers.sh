#!/usr/bin/env bash
# The include rules of the layers. The game's folders stand in one order, lowest first:
#
#   platform < core < server < items < shop < schedule < story < town < adventure < home < app
#
# A folder includes only itself and the folders below it; where a lower screen must call a
# higher one (give the menu back, pass a day, start a battle, show the ending), the call goes
# through a small interface in the lower folder that the higher one fills (server/ScreenListeners.h,
# items/HomeLinks.h, schedule/HomeSceneLink.h). The local server stands apart from the client;
# tests, benchmarks and fuzz targets may include anything; the window back end is only for the
# app, its own tests and benchmarks and the play's pictures. Prints each include that breaks a
# rule as file:line and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

order="platform core server items shop schedule story town adventure home app"
project="$order localserver"

# Upward includes that cannot go through an interface: "file include  reason", one a line.
allow_list=(
)

# folder: the project folders its files may include
declare -A allowed=([localserver]="localserver")
below=""
for f in $order; do
  below="$below $f"
  allowed[$f]="$below"
done

allowed_upward() {  # file, included path
  local entry
  for entry in "${allow_list[@]}"; do
    read -r file target _ <<<"$entry"
    [[ $file == "$1" && $target == "$2" ]] && return 0
  done
  return 1
}

failed=0
report() {  # grep hit (file:line:text), rule
  local file=${1%%:*} rest=${1#*:}
  local line=${rest%%:*} text=${rest#*:}
  echo "$file:$line: ${text#"${text%%[![:space:]]*}"}  $2"
  failed=1
}

project_pattern=$(echo "$project" | tr ' ' '|')
for folder in $(printf '%s\n' "${!allowed[@]}" | sort); do
  [[ -d $folder ]] || continue
  while IFS= read -r hit; do
    [[ -n $hit ]] || continue
    [[ $hit =~ include[[:space:]]*[\"\<](([^/]+)/[^\">]*) ]] && path=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    allowed_upward "${hit%%:*}" "$path" || report "$hit" "($folder/ may not include $target/)"
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($project_pattern)/" "$folder" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
  # A relative include would step around the rules above.
  while IFS= read -r hit; do
    if [[ -n $hit ]]; then report "$hit" "(relative include)"; fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' "$folder" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
done

# The window back end: its own folder, the app, its tests and its benchmarks, and the pictures
# the whole-life play takes of what it meets.
sources=$(for d in $project tests bench fuzz tools; do if [[ -d $d ]]; then echo "$d"; fi; done)
while IFS= read -r hit; do
  [[ -n $hit ]] || continue
  case ${hit%%:*} in
    platform/sdl/* | app/* | tests/platform_sdl/* | bench/platform_sdl_* | tests/play/support/Shots.cpp) ;;
    *) report "$hit" "(only the app, its tests and benchmarks use the window back end)" ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]platform/sdl/' $sources \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)

exit $failed
