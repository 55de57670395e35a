#!/usr/bin/env bash
# Rules written as data and the classics, through both research programs as
# a user runs them: labels in every output, the same strategy spelt two
# ways refused, a labelled run played in shards and merged into the single
# run's bytes, an entries file of machines, and an evolution in which a
# machine that plays tit for tat under tit for tat's name gives tit for
# tat's results.
#
#   written_rules.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
tournament=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
evolve=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$work" || exit 2

tft_machine='fsm:1C1C,1D1D,name=machine'
fortress3='fsm:start=1,open=D,1C1D,1D2D,2C1D,2D3C,3C3C,3D1D'

# --- a label names the entry in the report, CSV, JSON and figure ------------
fail_context="labels"
capture labelled 60 "$tournament" --seed 3 --repetitions 5 --csv labelled.csv \
  --json labelled.json --svg labelled.svg tft "$tft_machine" 'cycler:CCD,name=two-and-one' alld
expect_quiet_success labelled.err
grep -q ' machine ' labelled.out || fail "the report does not show the label"
grep -q 'fsm:' labelled.out && fail "the report shows a labelled entry's spelling"
grep -q '^"\?machine"\?,' labelled.csv || fail "the CSV does not show the label"
grep -q '>machine<' labelled.svg || fail "the heatmap does not show the label"
/usr/bin/python3 - labelled.json <<'PY' || fail "the JSON names the entries wrongly"
import json, sys
strategies = json.load(open(sys.argv[1]))["settings"]["strategies"]
by_name = {s["name"]: s for s in strategies}
machine = by_name["machine"]
assert machine["spelling"] == "fsm:1C1C,1D1D,name=machine", machine
assert machine["strategy"] == "fsm", machine
assert machine["parameters"]["definition"] == "fsm:start=1,open=C,1C1C,1D1D", machine
assert by_name["two-and-one"]["parameters"]["definition"] == "cycler:CCD"
assert "spelling" not in by_name["tft"], by_name["tft"]
PY

# --- what plays alike is one entry, however spelt ---------------------------
fail_context="refusals"
refused() {
  local name=$1 message=$2
  shift 2
  capture "$name" 30 "$tournament" --seed 1 --repetitions 1 "$@"
  expect_usage_error "$name" dilemma-tournament "$message"
}
refused alias 'entries "spiteful" and "grim" are the same strategy' spiteful grim
refused machines 'entries "fsm:1C1C,1D1D" and "fsm:start=2,2C2C,2D2D,1C1D,1D1D" are the same strategy' \
  'fsm:1C1C,1D1D' 'fsm:start=2,2C2C,2D2D,1C1D,1D1D'
refused preset 'entries "memone:cc=1,cd=0,dc=1,dd=2/3,open=C" and "firm-but-fair" are the same strategy' \
  'memone:cc=1,cd=0,dc=1,dd=2/3,open=C' firm-but-fair
refused one_name 'entries "cycler:CD,name=x" and "cycler:CCD,name=x" are both named "x"' \
  'cycler:CD,name=x' 'cycler:CCD,name=x'
refused missing 'state 2 has no transition after D in "fsm:1C1C,1D2D,2C1C"' 'fsm:1C1C,1D2D,2C1C'
# A rule written as data beside the named rule it equals is its own entry.
capture twins 30 "$tournament" --seed 1 --repetitions 1 tft 'fsm:1C1C,1D1D' 'lookup:b=1,table=CD' \
  fortress3 "$fortress3" alternator cycler:CD
expect_quiet_success twins.err "twins"

# --- labelled machines in shards merge into the single run ------------------
fail_context="shards"
entries=(tft "$tft_machine" "$fortress3" 'lookup:a=1,b=2,table=CDCDDDCC,open=CD,name=look'
         gradual prober handshake 2tft hard-tft soft-majority hard-majority bully anti-tft
         'cycler:CCD,name=two-and-one' wsls grudger firm-but-fair zdgtft2 forgiving-tf2t)
capture single 120 "$tournament" --seed 77 --noise 0.05 --repetitions 20 \
  --json single.json --csv single.csv "${entries[@]}"
expect_status 0 "single"
for k in 1 2 3; do
  capture "shard$k" 120 "$tournament" --seed 77 --noise 0.05 --repetitions 20 \
    --shard "$k/3" --json "shard$k.json" "${entries[@]}"
  expect_status 0 "shard $k"
done
capture merged 120 "$tournament" --merge --json merged.json --csv merged.csv \
  shard1.json shard2.json shard3.json
expect_status 0 "merge"
cmp -s single.out merged.out || fail "the merged report differs from the single run's"
cmp -s single.json merged.json || fail "the merged JSON differs from the single run's"
cmp -s single.csv merged.csv || fail "the merged CSV differs from the single run's"

# --- an entries file of machines ---------------------------------------------
fail_context="entries file"
cat >machines.txt <<'TXT'
# three machines and a table
fsm:1C1C,1D1D,name=machine   # tit for tat
fsm:start=1,open=D,1C1D,1D2D,2C1D,2D3D,3C1D,3D4C,4C4C,4D1D,name=f4
lookup:b=2,table=CCCD,name=tf2t-table
cycler:CCCD
TXT
capture from_file 60 "$tournament" --seed 5 --repetitions 2 --entries machines.txt
expect_quiet_success from_file.err
for name in machine f4 tf2t-table cycler:CCCD; do
  grep -q " $name " from_file.out || fail "the report lacks $name"
done

# The largest table and the largest machine fit on a line: a lookup over
# 4 + 4 + 4 moves (4096 moves) and a 256-state machine that counts rounds.
/usr/bin/python3 - >largest.txt <<'PY'
table = "".join("CD"[bin(i).count("1") % 2] for i in range(4096))
print("lookup:a=4,b=4,c=4,table=" + table + ",open=DDDD,name=parity")
print("fsm:start=1,open=D," + ",".join(
    f"{s}{x}{s % 256 + 1}{'D' if s == 256 else 'C'}" for s in range(1, 257) for x in "CD") +
    ",name=counter")
PY
capture largest 60 "$tournament" --seed 5 --repetitions 1 --rounds 300 --csv largest.csv \
  --entries largest.txt alld
expect_quiet_success largest.err "largest entries"
grep -q ' parity ' largest.out && grep -q ' counter ' largest.out ||
  fail "the largest entries are not in the report"
# The counter defects in rounds 1 and 257 only: against alld it earns 1
# twice, alld 5 in the other 298 rounds; against itself 1 twice and 3 in
# the others.
grep -qx 'counter,alld,0.006667,4.973333,0,1,0,0.000000,0.993333,0.000000,0.006667' largest.csv ||
  fail "counter against alld is not 2/300 and 1492/300"
grep -qx 'counter,counter,2.986667,2.986667,0,0,1,0.993333,0.000000,0.000000,0.006667' largest.csv ||
  fail "counter against itself is not 896/300"

# --- evolution: a machine under tft's name gives tft's results --------------
fail_context="evolve"
for model in "ecology --generations 50" "moran --runs 20"; do
  # shellcheck disable=SC2086
  capture named_rule 120 "$evolve" $model --seed 9 --noise 0.02 --rounds 20 \
    tft*6 alld*2 gradual*2
  expect_status 0 "$model, tft"
  mv named_rule.out rule.out
  # shellcheck disable=SC2086
  capture machine 120 "$evolve" $model --seed 9 --noise 0.02 --rounds 20 \
    'fsm:1C1C,1D1D,name=tft*6' alld*2 gradual*2
  expect_status 0 "$model, machine"
  cmp -s rule.out machine.out || fail "$model: the machine named tft and tft differ"
done
exit $failed
