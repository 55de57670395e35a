#!/usr/bin/env bash
# Every strategy of the table is shown to its users: each row on the game's
# menu in the game's manual page, each row the research programs can enter
# in both programs' --help and both of their manual pages.
# Usage: strategy_lists.sh STRATEGY_ROWS TOURNAMENT EVOLVE MAN_DIR
set -uo pipefail
rows_program=${1:?} tournament=${2:?} evolve=${3:?} man_dir=${4:?}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rows_program" >"$work/rows" || { echo "the row listing failed"; exit 1; }
"$tournament" --help >"$work/tournament_help" || { echo "dilemma-tournament --help failed"; exit 1; }
"$evolve" --help >"$work/evolve_help" || { echo "dilemma-evolve --help failed"; exit 1; }
[ -s "$work/rows" ] || { echo "the table has no rows"; exit 1; }

# has_line FILE PREFIX: some line of FILE is PREFIX alone or PREFIX followed
# by a blank or an opening bracket.
has_line() {
  # The prefix goes through the environment: -v would read its backslashes.
  prefix=$2 awk '
    BEGIN { prefix = ENVIRON["prefix"] }
    index($0, prefix) == 1 {
      next_char = substr($0, length(prefix) + 1, 1)
      if (next_char == "" || next_char == " " || next_char == "[") found = 1
    }
    END { exit !found }' "$1"
}

failed=0
while read -r code menu name; do
  if [ "$menu" = menu ] && ! has_line "$man_dir/dilemma.6" ".B $code \\(en"; then
    echo "dilemma.6 lacks menu code $code"
    failed=1
  fi
  [ -n "$name" ] || continue
  for help in tournament_help evolve_help; do
    # Two blanks and the name, then its parameters or its description.
    if ! has_line "$work/$help" "  $name"; then
      echo "the --help of dilemma-${help%_help} lacks $name"
      failed=1
    fi
  done
  spelt=${name//-/\\-}  # hyphens as a manual page spells them
  for page in dilemma-tournament.6 dilemma-evolve.6; do
    if ! has_line "$man_dir/$page" ".B $spelt" && ! has_line "$man_dir/$page" ".BR $spelt"; then
      echo "$page lacks $name"
      failed=1
    fi
  done
done <"$work/rows"
exit $failed
