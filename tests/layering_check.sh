#!/usr/bin/env bash
# Refuses includes that point up or sideways between the source folders.
# Usage: layering_check.sh ROOT
#
# Each folder may include its own headers and those of the folders listed
# for it, which all lie below it:
#
#   driver, tournament -> strategies -> game -> console
#   tournament, evolve -> research (what the research programs share; below
#                 them, above strategies)
#
# The library targets of CMakeLists.txt link the same way. A folder of
# sources at ROOT that the table does not know is refused too, so that a new
# one has to take its place in the table.
set -euo pipefail
root=${1:?usage: layering_check.sh ROOT}

declare -A allowed=(
  [console]=""
  [game]="console"
  [strategies]="game console"
  [driver]="strategies game console"
  [research]="strategies game console"
  [tournament]="research strategies game console"
  [evolve]="research strategies game console"
)
# Folders with sources that are not layers of the programs.
not_layers=" bench tests build "

status=0
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [[ $not_layers == *" $folder "* ]] && continue
  [[ -n ${allowed[$folder]+set} ]] && continue
  if compgen -G "$dir*.cpp" >/dev/null || compgen -G "$dir*.h" >/dev/null; then
    echo "$folder/: a source folder missing from the layering table"
    status=1
  fi
done

for folder in "${!allowed[@]}"; do
  [[ -d $root/$folder ]] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
    [[ $target == "$folder" ]] && continue
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    echo "${file#"$root"/}:$line: $folder/ may not include $target/: $text"
    status=1
  done < <(grep -n '#[[:space:]]*include' "$root/$folder"/*.h "$root/$folder"/*.cpp 2>/dev/null || true)
done
exit $status
