#!/usr/bin/env bash
# Runs a tournament in four shards as separate processes, as machines of a
# batch system would, merges their files and compares every output with
# the same tournament run at once, byte for byte (the report, the CSV,
# ranking, scores, JSON and SVG files); then every merge that
# must be refused: a missing shard, one given twice, a shard of another
# seed or other settings, a damaged file, a file that is not a shard.
#
#   tournament_shards.sh DILEMMA_TOURNAMENT
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$work" || exit 2

# run NAME ARG...: captured as NAME, in the directory where the files go.
run() { capture "$1" 120 "$program" "${@:2}"; }

# expect_refused NAME STATUS MESSAGE ARG...: the run fails with STATUS and
# the one line MESSAGE, and leaves the result file it was given untouched.
expect_refused() {
  local name=$1 expected_status=$2 message=$3
  shift 3
  echo "kept" >kept.txt
  run "$name" "$@" --csv kept.txt
  expect_status "$expected_status" "$name"
  [ "$(cat "$name.err")" = "dilemma-tournament: $message" ] ||
    fail "$name: standard error is '$(cat "$name.err")', not 'dilemma-tournament: $message'"
  [ ! -s "$name.out" ] || fail "$name: wrote standard output"
  [ "$(cat kept.txt)" = "kept" ] || fail "$name: the result file was touched"
  ls -a | grep -q '^\.kept\.txt\.' && fail "$name: a temporary file is left"
}

# --- four shards merged are the single run -----------------------------------
for settings in "--noise 0.02 --repetitions 40" \
                "--continuation 0.9 --repetitions 30 --no-self-play" \
                "--repetitions 20 --payoffs 4,0,7,1"; do
  entries="alld allc tft tft:open=D pavlov tf2t spiteful random stochastic gtft extort2"
  # shellcheck disable=SC2086
  run single --seed 1234 $settings --csv single.csv --json single.json \
    --svg single.svg --boxplot single-box.svg --ranking-csv single-ranking.csv \
    --scores-csv single-scores.csv $entries
  [ "$status" = 0 ] || fail "$settings: the single run's exit status is $status"
  pids=()
  for k in 1 2 3 4; do
    # shellcheck disable=SC2086
    timeout 120 "$program" --seed 1234 $settings --jobs 1 --shard "$k/4" --json "shard$k.json" \
      $entries >"shard$k.out" 2>"shard$k.err" &
    pids+=($!)
  done
  for k in 1 2 3 4; do
    wait "${pids[$((k - 1))]}" || fail "$settings: shard $k failed: $(cat "shard$k.err")"
    grep -Eq "^shard $k of 4: [0-9]+ of (66|55) pairs, [0-9]+ matches$" "shard$k.out" ||
      fail "$settings: shard $k says '$(cat "shard$k.out")'"
  done
  # The shards in any order, on another number of threads.
  run merged --merge shard3.json shard1.json shard4.json shard2.json --jobs 3 \
    --csv merged.csv --json merged.json --svg merged.svg --boxplot merged-box.svg \
    --ranking-csv merged-ranking.csv --scores-csv merged-scores.csv
  [ "$status" = 0 ] || fail "$settings: merge exit status $status ($(cat merged.err))"
  for pair in "single.out merged.out" "single.csv merged.csv" "single.json merged.json" \
              "single.svg merged.svg" "single-box.svg merged-box.svg" \
              "single-ranking.csv merged-ranking.csv" "single-scores.csv merged-scores.csv"; do
    # shellcheck disable=SC2086
    cmp -s $pair || fail "$settings: $pair differ"
  done
  # The scores table on standard output instead of the report, as merged.
  run merged-scores --merge shard1.json shard2.json shard3.json shard4.json --scores-csv -
  cmp -s single-scores.csv merged-scores.out || fail "$settings: --merge --scores-csv - differs"
  # "--json -" puts a shard file on standard output instead, for ssh.
  # shellcheck disable=SC2086
  timeout 120 "$program" --seed 1234 $settings --shard 2/4 --json - $entries >piped.json
  cmp -s shard2.json piped.json || fail "$settings: --json - gives another shard file"
done

# The pair list split in more shards than it has pairs: empty shards are fine.
for k in 1 2 3 4 5 6 7 8; do
  run "tiny$k" --seed 3 --repetitions 5 --shard "$k/8" --json "tiny$k.json" tft alld
  [ "$status" = 0 ] || fail "shard $k of 8 of 3 pairs: exit status $status"
done
run tiny --seed 3 --repetitions 5 tft alld
run tiny-merged --merge tiny?.json
cmp -s tiny.out tiny-merged.out || fail "eight shards of three pairs do not merge into the run"

# --- refused merges ----------------------------------------------------------
expect_refused missing 1 'shard 3 of 4 is missing' --merge shard1.json shard2.json shard4.json
cp shard2.json again.json
expect_refused twice 1 '"shard2.json" and "again.json" are both shard 2 of 4' \
  --merge shard1.json shard2.json again.json shard3.json shard4.json
run other-seed --seed 1235 --repetitions 20 --payoffs 4,0,7,1 --shard 3/4 --json seed3.json \
  alld allc tft tft:open=D pavlov tf2t spiteful random stochastic gtft extort2
expect_refused other-seed 1 '"seed3.json" is a shard of another run than "shard1.json": "seed" differs' \
  --merge shard1.json shard2.json seed3.json shard4.json
run other-run --seed 1234 --repetitions 21 --payoffs 4,0,7,1 --shard 3/4 --json reps3.json \
  alld allc tft tft:open=D pavlov tf2t spiteful random stochastic gtft extort2
expect_refused other-settings 1 '"reps3.json" is a shard of another run than "shard1.json": "repetitions" differs' \
  --merge shard1.json shard2.json reps3.json shard4.json
run other-count --seed 1234 --repetitions 20 --payoffs 4,0,7,1 --shard 3/5 --json five3.json \
  alld allc tft tft:open=D pavlov tf2t spiteful random stochastic gtft extort2
expect_refused other-count 1 '"five3.json" is shard 3 of 5, "shard1.json" one of 4: not the same run' \
  --merge shard1.json shard2.json five3.json shard4.json
head -c 2000 shard3.json >cut3.json
expect_refused truncated 1 '"cut3.json": damaged shard file: not JSON' \
  --merge shard1.json shard2.json cut3.json shard4.json
# One count changed, the file still valid JSON: the checksum catches it.
python3 - shard3.json flipped3.json <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.index('"tallies":[') + len('"tallies":[')
digit = text[at]
text = text[:at] + ('1' if digit != '1' else '2') + text[at + 1:]
open(sys.argv[2], 'w').write(text)
PY
expect_refused flipped 1 '"flipped3.json": damaged shard file: the checksum does not match its content' \
  --merge shard1.json shard2.json flipped3.json shard4.json
expect_refused report 1 '"single.json": not a shard file of dilemma-tournament' \
  --merge shard1.json single.json
expect_refused unreadable 1 '"nowhere.json": cannot be read: No such file or directory' \
  --merge shard1.json nowhere.json
expect_refused no-files 2 "option --merge needs the shard files
Try 'dilemma-tournament --help' for more information." --merge
expect_refused settings-given 2 "option --seed cannot be given with --merge: the shard files hold the settings
Try 'dilemma-tournament --help' for more information." --merge --seed 4 shard1.json
expect_refused no-seed 2 "option --shard needs --seed, so that every shard plays the same tournament
Try 'dilemma-tournament --help' for more information." --shard 1/4 --json s.json
expect_refused bad-shard 2 "bad value \"5/4\" for --shard: K/N, shard K from 1 to N of N from 1 to 1000000, is expected
Try 'dilemma-tournament --help' for more information." --shard 5/4 --seed 1 --json s.json

exit $failed
