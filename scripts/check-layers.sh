#!/usr/bin/env bash
# Include rules of the layers: platform <- core <- server <- home and the feature folders, the
# local server apart from the client, and the window back end only for the app and its own
# tests and benchmarks. Prints each include that breaks a rule as file:line and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

features="home schedule adventure items shop town story"
project="platform core server localserver app $features"

# folder: the project folders its files may include
declare -A allowed=(
  [platform]="platform"
  [core]="platform core"
  [server]="platform core server"
  [localserver]="localserver"
)
for f in $features; do allowed[$f]="platform core server $features"; done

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
    [[ $hit =~ include[[:space:]]*[\"\<]([^/]+)/ ]] && target=${BASH_REMATCH[1]}
    [[ " ${allowed[$folder]} " == *" $target "* ]] || report "$hit" "($folder/ may not include $target/)"
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($project_pattern)/" "$folder" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
  # A relative include would step around the rules above.
  while IFS= read -r hit; do
    if [[ -n $hit ]]; then report "$hit" "(relative include)"; fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' "$folder" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
done

# The window back end: its own folder, the app, its tests and its benchmarks.
sources=$(for d in $project tests bench fuzz tools; do if [[ -d $d ]]; then echo "$d"; fi; done)
while IFS= read -r hit; do
  [[ -n $hit ]] || continue
  case ${hit%%:*} in
    platform/sdl/* | app/* | tests/platform_sdl/* | bench/platform_sdl_*) ;;
    *) report "$hit" "(only the app, its tests and benchmarks use the window back end)" ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]platform/sdl/' $sources \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)

exit $failed
