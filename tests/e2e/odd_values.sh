#!/usr/bin/env bash
# Odd values a user may give the research programs: numbers that are in
# range as typed but not once rounded (refused with status 2 and the usage
# message, result files left as they were), settings shown with the digits
# the run used, an entries file that starts with a UTF-8 byte-order mark,
# the statistics of a ranking row with no opponent, and a long Moran run
# whose trajectory is kept at a stride (rows from the stride rule, shards
# merged into the single run's bytes).
#
#   odd_values.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
tournament=$1
evolve=$2

# run PROGRAM NAME ARG...: captured as NAME.
run() { capture "$2" 300 "$1" "${@:3}"; }

# Result files that exist before each refused run, and must stay so.
mkdir "$work/results"
printf 'old report\n' >"$work/results/old.json"
printf 'old,csv\n' >"$work/results/old.csv"
snapshot() { (cd "$work/results" && ls -A && cat -- *); }
before=$(snapshot)

# refused PROGRAM NAME MESSAGE ARG...: status 2, nothing on standard output,
# the message and the hint on standard error, the result files as they were
# and nothing left beside them.
refused() {
  local program=$1 name=$2 message=$3
  shift 3
  run "$program" "$name" "$@" --json "$work/results/old.json" --csv "$work/results/old.csv"
  expect_usage_error "$name" "$(basename "$program")" "$message"
  [ "$(snapshot)" = "$before" ] || fail "$name: the result files changed"
}

# --- in range as typed, out of range once rounded ---------------------------
near_one=0.99999999999999999999
rounds_to_one="bad value \"$near_one\" for --continuation: it rounds to 1 in double precision; a probability from 0 to below 1 is expected"
refused "$tournament" t_continuation "$rounds_to_one" --seed 1 --continuation "$near_one" tft alld
refused "$evolve" ecology_continuation "$rounds_to_one" ecology --seed 1 --continuation "$near_one" tft alld
refused "$evolve" moran_continuation "$rounds_to_one" moran --seed 1 --continuation="$near_one" tft alld
refused "$tournament" t_fraction \
  "bad value \"9999999999999999999/10000000000000000000\" for --continuation: it rounds to 1 in double precision; a probability from 0 to below 1 is expected" \
  --continuation 9999999999999999999/10000000000000000000 tft
refused "$tournament" t_payoffs \
  "bad value \"1000000.0000000001,0,5,1\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, is expected" \
  --payoffs 1000000.0000000001,0,5,1 tft alld
refused "$evolve" e_payoffs \
  "bad value \"3,0,1000000.0000000001,1\" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, is expected" \
  moran --payoffs 3,0,1000000.0000000001,1 tft alld
refused "$evolve" e_mutation \
  "bad value \"1.00000000000000000001\" for --mutation: a probability from 0 to 1 is expected" \
  moran --mutation 1.00000000000000000001 tft alld

# --- settings shown as the run used them ------------------------------------
run "$tournament" t_shown --seed 1 --repetitions 2 --continuation 0.9999999 \
  --payoffs 3.0000001,0,5,1 --noise 1e-9 tft alld
[ "$status" = 0 ] || fail "continuation 0.9999999: status $status: $(cat "$work/t_shown.err")"
head -n 1 "$work/t_shown.out" |
  grep -Eqx '2 strategies, continuation 0\.9999999 \(mean length [0-9]+\.[0-9]{2}\), 2 repetitions, seed 1' ||
  fail "continuation 0.9999999: the heading is '$(head -n 1 "$work/t_shown.out")'"
[ "$(sed -n 2p "$work/t_shown.out")" = "payoffs R=3.0000001 S=0 T=5 P=1, noise 1e-09, self-play included" ] ||
  fail "continuation 0.9999999: the rules line is '$(sed -n 2p "$work/t_shown.out")'"
run "$evolve" e_shown moran --seed 1 --generations 3 --runs 1 --continuation 0.9999999 \
  --mutation 0.12345678 tft alld
[ "$status" = 0 ] || fail "moran, continuation 0.9999999: status $status: $(cat "$work/e_shown.err")"
[ "$(sed -n 2p "$work/e_shown.out")" = "continuation 0.9999999, payoffs R=3 S=0 T=5 P=1, noise 0, mutation 0.12345678" ] ||
  fail "moran, continuation 0.9999999: the settings line is '$(sed -n 2p "$work/e_shown.out")'"

# --- an entries file that starts with a byte-order mark ---------------------
printf '\357\273\277tft\r\nalld\r\n' >"$work/bom.txt"
printf 'tft\nalld\n' >"$work/plain.txt"
for program in "$tournament" "$evolve"; do
  model=()
  [ "$program" = "$evolve" ] && model=(moran --runs 20)
  run "$program" bom "${model[@]}" --seed 3 --entries "$work/bom.txt"
  [ "$status" = 0 ] || fail "$(basename "$program"): BOM: status $status: $(cat "$work/bom.err")"
  run "$program" plain "${model[@]}" --seed 3 --entries "$work/plain.txt"
  cmp -s "$work/bom.out" "$work/plain.out" ||
    fail "$(basename "$program"): the file with a byte-order mark gives other results"
done

# --- the statistics of a row with no opponent -------------------------------
run "$tournament" alone --seed 1 --no-self-play tft --json "$work/alone.json" \
  --boxplot "$work/alone.svg"
[ "$status" = 0 ] || fail "one entry without self-play: status $status: $(cat "$work/alone.err")"
python3 - "$work/alone.json" <<'EOF' || fail "one entry without self-play: the statistics are not all null"
import json, sys
row = json.load(open(sys.argv[1]))["ranking"][0]
sys.exit(0 if all(row[key] is None for key in ("mean", "sd", "ci_low", "ci_high", "median")) else 1)
EOF
grep -q '^   1  tft          -             -     -     0      0       0$' "$work/alone.out" ||
  fail "one entry without self-play: the ranking row is '$(sed -n 5p "$work/alone.out")'"
grep -q 'class="box"' "$work/alone.svg" && fail "one entry without self-play: a box is drawn"

# --- Moran trajectories: every step while short, at a stride when long ------
# steps_column FILE: the CSV's first column, the header left out.
steps_column() { tail -n +2 "$1" | cut -d, -f1; }
trajectory_steps() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(len(d["trajectory"]), "trajectory_steps" in d)
for s in d.get("trajectory_steps", []): print(s)' "$1"
}

# 4095 steps: 4096 states, the grid's size, every one kept.
run "$evolve" short moran --seed 9 --mutation 0.01 --generations 4095 'tft*3' 'alld*3' \
  --csv "$work/short.csv" --json "$work/short.json"
[ "$status" = 0 ] || fail "4095 steps: status $status"
[ "$(steps_column "$work/short.csv")" = "$(seq 0 4095)" ] || fail "4095 steps: the CSV has not every step"
[ "$(trajectory_steps "$work/short.json")" = "4096 False" ] ||
  fail "4095 steps: the JSON trajectory is '$(trajectory_steps "$work/short.json" | head -n 1)'"

# 100001 steps: 100001 / 16 + 1 = 6251 states are too many, 100001 / 32 + 1
# = 3126 are not; the grid's last is step 100000, then the last step.
expected=$(seq 0 32 100000; echo 100001)
run "$evolve" long moran --seed 9 --mutation 0.01 --generations 100001 --runs 3 'tft*3' 'alld*3' \
  --csv "$work/long.csv" --json "$work/long.json" --svg "$work/long.svg"
[ "$status" = 0 ] || fail "100001 steps: status $status"
[ "$(steps_column "$work/long.csv")" = "$expected" ] || fail "100001 steps: the CSV's steps are not the stride's"
[ "$(trajectory_steps "$work/long.json")" = "3127 True
$expected" ] || fail "100001 steps: the JSON's trajectory_steps are not the stride's"
tail -n 2 "$work/long.out" | head -n 1 | grep -Eq '^100001  ' ||
  fail "100001 steps: the report's excerpt does not end at step 100001"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/long.svg" ||
  fail "100001 steps: the SVG is not well-formed"

# The same run in four shards, merged: the single run's bytes.
for k in 1 2 3 4; do
  run "$evolve" "shard$k" moran --seed 9 --mutation 0.01 --generations 100001 --runs 3 \
    'tft*3' 'alld*3' --shard "$k/4" --json "$work/long.$k.json"
  [ "$status" = 0 ] || fail "100001 steps: shard $k: status $status: $(cat "$work/shard$k.err")"
done
run "$evolve" merged --merge "$work"/long.[1234].json --csv "$work/merged.csv" \
  --json "$work/merged.json" --svg "$work/merged.svg"
[ "$status" = 0 ] || fail "100001 steps: merge: status $status: $(cat "$work/merged.err")"
for output in out csv json svg; do
  source_file="$work/long.$output"
  cmp -s "$source_file" "$work/merged.$output" || fail "100001 steps: the merged $output differs"
done

[ "$failed" = 0 ] && echo "odd values: all cases passed"
exit "$failed"
