#!/usr/bin/env bash
# Runs dilemma-tournament as a user would: refused command lines end with
# status 2 and one line on standard error before any work, followed by the
# hint to try --help; --seed gives the
# same bytes whatever --jobs; a drawn seed is printed and repeats the run;
# --csv and --svg write their files; --help and --version succeed.
#
#   tournament.sh DILEMMA_TOURNAMENT
set -u
source "$(dirname "$0")/lib.sh"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$work" || exit 2

# run NAME ARG...: captured as NAME.
run() { capture "$1" 60 "$program" "${@:2}"; }

# --- refused command lines ---------------------------------------------------
known='(known: alld, allc, tft, pavlov, tf2t, spiteful, random, stochastic, tft-forgive, memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)'
while IFS='|' read -r arguments message; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run refused $arguments
  fail_context="[$arguments]"
  expect_usage_error refused dilemma-tournament "$message"
  [ "$(wc -l <"$work/refused.err")" = 2 ] ||
    fail "standard error holds '$(cat "$work/refused.err")', not two lines"
  fail_context=""
done <<EOF2
alld bogus tft|unknown strategy "bogus" $known
tft:open=X|bad value "X" for open in "tft:open=X": C, D or random is expected
--rounds 0 alld|bad value "0" for --rounds: a whole number from 1 to 100000 is expected
--jobs 257|bad value "257" for --jobs: a whole number from 1 to 256 is expected
--frobnicate|unknown option "--frobnicate"
--seed|option --seed needs a value
EOF2

# A result file that cannot be created stops the run before it starts.
run no_file --seed 1 --csv "$work/missing/t.csv" alld allc
[ "$status" = 2 ] || fail "unwritable --csv: exit status $status, expected 2"
[ -s "$work/no_file.out" ] && fail "unwritable --csv: standard output is not empty"
grep -q '^dilemma-tournament: cannot create ".*/missing/t.csv": No such file or directory$' \
  "$work/no_file.err" || fail "unwritable --csv: standard error holds '$(cat "$work/no_file.err")'"

# --- the same seed, the same bytes, whatever the threads -------------------
entries="random stochastic tft-forgive tft:open=random pavlov:open=random alld tft"
# shellcheck disable=SC2086
run jobs1 --seed 77 --jobs 1 --repetitions 3000 $entries
s1=$status
# shellcheck disable=SC2086
run jobs2 --seed 77 --jobs 2 --repetitions 3000 $entries
[ "$s1" = 0 ] && [ "$status" = 0 ] || fail "seeded runs: exit statuses $s1 and $status"
cmp -s "$work/jobs1.out" "$work/jobs2.out" ||
  fail "--seed 77: --jobs 1 and --jobs 2 differ: $(diff "$work/jobs1.out" "$work/jobs2.out" | head -n 6)"
[ "$(head -n 1 "$work/jobs1.out")" = "7 strategies, 10 rounds, 3000 repetitions, seed 77" ] ||
  fail "seeded run: first line is '$(head -n 1 "$work/jobs1.out")'"
[ -s "$work/jobs1.err" ] && fail "seeded run: standard error is not empty"
# shellcheck disable=SC2086
run other_seed --seed 78 --jobs 2 --repetitions 3000 $entries
cmp -s "$work/jobs1.out" "$work/other_seed.out" && fail "--seed 77 and --seed 78 give the same output"

# Without --seed a seed is drawn and printed; giving it back repeats the run.
run drawn --repetitions 50 random stochastic tft
seed=$(sed -n '1s/^3 strategies, 10 rounds, 50 repetitions, seed \([0-9][0-9]*\)$/\1/p' "$work/drawn.out")
if [ -z "$seed" ]; then
  fail "drawn seed: first line is '$(head -n 1 "$work/drawn.out")'"
else
  run repeated --repetitions 50 --seed "$seed" --jobs 1 random stochastic tft
  cmp -s "$work/drawn.out" "$work/repeated.out" || fail "--seed $seed does not repeat the run"
fi

# --- result files ------------------------------------------------------------
run files --seed 3 --rounds 10 --repetitions 10 --csv t.csv --svg=t.svg alld allc tft
[ "$status" = 0 ] || fail "--csv --svg: exit status $status"
if [ -f "$work/t.csv" ]; then
  [ "$(head -n 1 "$work/t.csv")" = "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play" ] ||
    fail "t.csv: header is '$(head -n 1 "$work/t.csv")'"
  # Every round D C, 100 rounds in all, ALLD winning all 10 games; and
  # the same pair from ALLC's side.
  grep -qx 'alld,allc,5,0,0,1,0,100,10,0,0,3,10,,0,3,0,5,1,10,true' "$work/t.csv" ||
    fail "t.csv lacks the alld,allc row"
  grep -qx 'allc,alld,0,0,1,0,0,100,0,0,10,3,10,,0,3,0,5,1,10,true' "$work/t.csv" ||
    fail "t.csv lacks the allc,alld row"
  # Every ordered pair, each strategy against itself once, and the header.
  [ "$(wc -l <"$work/t.csv")" = 10 ] || fail "t.csv: $(wc -l <"$work/t.csv") lines, expected 10"
else
  fail "--csv t.csv: no file written"
fi
if [ -f "$work/t.svg" ]; then
  [ "$(head -n 1 "$work/t.svg")" = '<?xml version="1.0" encoding="UTF-8"?>' ] ||
    fail "t.svg: first line is '$(head -n 1 "$work/t.svg")'"
  [ "$(tail -n 1 "$work/t.svg")" = '</svg>' ] || fail "t.svg does not end with </svg>"
  [ "$(grep -c '<rect ' "$work/t.svg")" = 9 ] || fail "t.svg: not 9 cells"
else
  fail "--svg=t.svg: no file written"
fi

# --- help and version --------------------------------------------------------
run help --help
[ "$status" = 0 ] || fail "--help: exit status $status"
[ "$(head -n 1 "$work/help.out")" = "Usage: dilemma-tournament [options] [strategy ...]" ] ||
  fail "--help: first line is '$(head -n 1 "$work/help.out")'"
[ -s "$work/help.err" ] && fail "--help: standard error is not empty"
run version --version
[ "$status" = 0 ] || fail "--version: exit status $status"
expected_version='dilemma-tournament 1.0.0
Copyright (c) 2026 The dilemma developers
Free software under the MIT License (see LICENSE); there is NO WARRANTY.'
[ "$(cat "$work/version.out")" = "$expected_version" ] ||
  fail "--version prints '$(cat "$work/version.out")'"
exit $failed
