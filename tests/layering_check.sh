#!/usr/bin/env bash
# Refuses includes that point up or sideways between the source folders.
# Usage: layering_check.sh ROOT
#
# Each folder may include its own headers and those of the folders listed
# for it, which all lie below it:
#
#   driver -> strategies -> game -> console
#   python -> tournament, evolve -> research/cli -> research/simulation,
#                 research/statistics, research/reports -> research/setup
#                 -> strategies
#
# python/ (the Python module) is the top layer: it may include every
# research room and program library below it.
#
# A folder is a layer's directory relative to ROOT (research/ holds rooms of
# its own, one folder each); an include's folder is the directory part of
# its path. The library targets of CMakeLists.txt link the same way. A
# folder of sources that the table does not know is refused too, so that a
# new one has to take its place in the table.
set -euo pipefail
root=${1:?usage: layering_check.sh ROOT}

base="strategies game console"
research_rooms="research/cli research/simulation research/statistics research/reports research/setup"
declare -A allowed=(
  [console]=""
  [game]="console"
  [strategies]="game console"
  [driver]="$base"
  [research/setup]="$base"
  [research/statistics]="console"
  [research/reports]="research/setup $base"
  [research/simulation]="research/setup $base"
  [research/cli]="research/simulation research/statistics research/reports research/setup $base"
  [tournament]="$research_rooms $base"
  [evolve]="$research_rooms $base"
  [python]="tournament evolve $research_rooms $base"
)
# Folders with sources that are not layers of the programs.
not_layers=" bench tests build "
# python/dilemma/ and python/tests/ hold Python, no C++ sources.

has_sources() { compgen -G "$1/*.cpp" >/dev/null || compgen -G "$1/*.h" >/dev/null; }

status=0
for dir in "$root"/*/ "$root"/*/*/; do
  [[ -d $dir ]] || continue
  folder=${dir#"$root"/}
  folder=${folder%/}
  [[ $not_layers == *" ${folder%%/*} "* ]] && continue
  [[ -n ${allowed[$folder]+set} ]] && continue
  if has_sources "$root/$folder"; then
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
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)/[^/\"]+\" ]] || continue
    target=${BASH_REMATCH[1]}
    [[ $target == "$folder" ]] && continue
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    echo "${file#"$root"/}:$line: $folder/ may not include $target/: $text"
    status=1
  done < <(grep -n '#[[:space:]]*include' "$root/$folder"/*.h "$root/$folder"/*.cpp 2>/dev/null || true)
done
exit $status
