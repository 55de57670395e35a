#!/usr/bin/env bash
# The game's command line: --help and --version print and end with status
# 0 without reading input, a refused write of them is reported like any
# other, and every other argument is ignored (the game is played byte for
# byte as without arguments).
#
#   command_line.sh DILEMMA VERSION TRANSCRIPTS_DIR
set -u
source "$(dirname "$0")/lib.sh"
dilemma=$1 version=$2 transcripts=$3

# run NAME ARGUMENT...: standard input from /dev/null, so a read ends the
# run with status 2.
run() { capture "$1" 60 "$dilemma" "${@:2}" </dev/null; }
# expect_records NAME: every line is a record of the game: one blank, CR LF.
expect_records() {
  local bad
  bad=$(LC_ALL=C grep -cv $'^ [^\r]*\r$' "$work/$1.out")
  [ "$bad" = 0 ] || fail "$1: $bad lines are not ' text CR LF'"
  [ -z "$(tail -c 1 "$work/$1.out")" ] || fail "$1: the last line has no line end"
}

run help --help
[ "$status" = 0 ] || fail "--help: exit status $status, expected 0"
[ -s "$work/help.err" ] && fail "--help: standard error holds '$(head -n 3 "$work/help.err")'"
expect_records help
tr -d '\r' <"$work/help.out" >"$work/help.txt"
[ "$(head -n 1 "$work/help.txt")" = " Usage: dilemma [--help | --version]" ] ||
  fail "--help: first line '$(head -n 1 "$work/help.txt")'"
# What the usage has to tell: where input comes from, where output goes,
# where the manual is.
joined=$(tr '\n' ' ' <"$work/help.txt" | tr -s ' ')
for phrase in "standard input" "standard output" "man 6 dilemma" "man -l man/dilemma.6"; do
  grep -qF "$phrase" <<<"$joined" || fail "--help does not mention '$phrase'"
done

run version --version
[ "$status" = 0 ] || fail "--version: exit status $status, expected 0"
[ -s "$work/version.err" ] && fail "--version: standard error holds '$(head -n 3 "$work/version.err")'"
expect_records version
[ "$(head -n 1 "$work/version.out")" = " dilemma $version"$'\r' ] ||
  fail "--version: first line '$(head -n 1 "$work/version.out" | tr -d '\r')', expected 'dilemma $version'"
grep -q 'MIT License' "$work/version.out" || fail "--version does not name the licence"

# The first of the two wins, wherever it stands; after "--" neither counts.
run first_help other --help --version
cmp -s "$work/first_help.out" "$work/help.out" || fail "'other --help --version' is not --help"
run first_version --version --help
cmp -s "$work/first_version.out" "$work/version.out" || fail "'--version --help' is not --version"

# Any other argument is ignored: ALLD against ALLC, as its transcript has it.
for arguments in "" "x" "-h" "--verbose 1 2" "-- --help" "--HELP --versions"; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  timeout 60 "$dilemma" $arguments <"$transcripts/alld_vs_allc.stdin" >"$work/game.out" 2>"$work/game.err"
  status=$?
  [ "$status" = 0 ] || fail "arguments '$arguments': exit status $status, expected 0"
  [ -s "$work/game.err" ] && fail "arguments '$arguments': standard error holds '$(head -n 3 "$work/game.err")'"
  cmp -s "$work/game.out" "$transcripts/alld_vs_allc.stdout" ||
    fail "arguments '$arguments': the game differs from alld_vs_allc.stdout"
done

# A refused write of the usage ends like the game's own: status 2 and the
# system's text (no statement to name: the bytes were held until the end).
timeout 60 "$dilemma" --help </dev/null >/dev/full 2>"$work/full.err"
status=$?
[ "$status" = 2 ] || fail "--help on /dev/full: exit status $status, expected 2"
[ "$(tail -n 1 "$work/full.err")" = "Dilemma runtime error: No space left on device" ] ||
  fail "--help on /dev/full: standard error ends '$(tail -n 1 "$work/full.err")'"
exit $failed
