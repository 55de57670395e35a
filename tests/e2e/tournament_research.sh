#!/usr/bin/env bash
# Runs dilemma-tournament's research options as a user would: noise 0 is no
# noise at all, the JSON document parses and holds the settings, the SVG
# figures are well-formed and render, at the size --svg-size asks, a seed
# repeats a noisy run with random lengths whatever the threads, self-play can
# be left out, and payoffs that make no Prisoner's Dilemma earn a note.
#
#   tournament_research.sh DILEMMA_TOURNAMENT
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3 rsvg-convert
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$work" || exit 2

# run NAME ARG...: captured as NAME, in the directory where the files go.
run() { capture "$1" 120 "$program" "${@:2}"; }

# --- noise 0 is the run without noise, byte for byte -------------------------
entries="tft pavlov gtft random stochastic alld"
# shellcheck disable=SC2086
run plain --seed 11 --repetitions 200 --csv plain.csv --json plain.json $entries
# shellcheck disable=SC2086
run zero --seed 11 --repetitions 200 --noise 0 --csv zero.csv --json zero.json $entries
[ "$status" = 0 ] || fail "--noise 0: exit status $status"
cmp -s plain.out zero.out || fail "--noise 0 changes the report: $(diff plain.out zero.out | head -n 4)"
cmp -s plain.csv zero.csv || fail "--noise 0 changes the CSV"
cmp -s plain.json zero.json || fail "--noise 0 changes the JSON"

# --- the JSON document -------------------------------------------------------
run json --seed 5 --repetitions 300 --noise 0.05 --continuation 0.8 --payoffs 4,0,6,1 \
  --json doc.json --svg heat.svg --boxplot box.svg tft gtft:g=0.2 extort2 alld
[ "$status" = 0 ] || fail "--json: exit status $status ($(cat json.err))"
python3 -m json.tool doc.json >/dev/null || fail "doc.json does not parse"
python3 - doc.json <<'EOF' || fail "doc.json: settings or results missing"
import json, sys
doc = json.load(open(sys.argv[1]))
s = doc["settings"]
assert s["seed"] == 5 and s["repetitions"] == 300, s
assert s["noise"] == 0.05, s["noise"]
assert s["length"] == {"continuation": 0.8}, s["length"]
assert s["payoffs"] == {"R": 4, "S": 0, "T": 6, "P": 1}, s["payoffs"]
names = [e["name"] for e in s["strategies"]]
assert names == ["tft", "gtft:g=0.2", "extort2", "alld"], names
assert doc["version"] == "1.0.0"
ranking = doc["ranking"]
assert sorted(r["name"] for r in ranking) == sorted(names)
for r in ranking:
    lo, hi = r["ci_low"], r["ci_high"]
    assert lo <= r["mean"] <= hi, r
    assert 0 <= r["cooperation"] <= 1, r
# A score is the mean of the strategy's matrix row.
matrix = doc["matrix"]["mean_payoff"]
for r in ranking:
    row = matrix[names.index(r["name"])]
    assert abs(sum(row) / len(row) - r["mean"]) < 1e-9, (r, row)
pairs = doc["pairs"]
assert len(pairs) == 10, len(pairs)
for p in pairs:
    assert abs(p["cc"] + p["cd"] + p["dc"] + p["dd"] - 1) < 1e-9, p
# Mean length 1/(1-0.8) = 5: 300 repetitions, sd sqrt(0.8)/0.2 = 4.47.
length = doc["match_length"]
assert abs(length["mean"] - 5) < 4 * 4.47 / 300 ** 0.5, length
EOF

# The document alone on standard output.
run json_out --seed 5 --repetitions 20 --json - tft alld
[ "$status" = 0 ] || fail "--json -: exit status $status"
python3 -m json.tool json_out.out >/dev/null || fail "--json -: standard output is not one JSON document"

# --- the figures are well-formed and render ---------------------------------
for figure in heat.svg box.svg; do
  if [ ! -s "$figure" ]; then
    fail "$figure was not written"
    continue
  fi
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$figure" ||
    fail "$figure is not well-formed XML"
  rsvg-convert -o "${figure%.svg}.png" "$figure" && [ -s "${figure%.svg}.png" ] ||
    fail "$figure does not render"
done

# --- --svg-size: both figures take it, for 81 entries too ---------------------
run sized --seed 3 --repetitions 2 --rounds 3 --svg-size 340x420 --svg sized-heat.svg \
  --boxplot sized-box.svg memone-grid:step=0.5
[ "$status" = 0 ] || fail "--svg-size: exit status $status ($(cat sized.err))"
python3 - sized-heat.svg sized-box.svg <<'EOF' || fail "--svg-size: a figure is not as asked"
import sys, xml.dom.minidom
for name in sys.argv[1:]:
    svg = xml.dom.minidom.parse(name).documentElement
    assert (svg.getAttribute("width"), svg.getAttribute("height")) == ("340", "420"), name
heat = xml.dom.minidom.parse(sys.argv[1])
# 81 entries: no values in the cells; one rect per cell.
assert not [t for t in heat.getElementsByTagName("text") if t.getAttribute("font-size") == "11"]
assert len(heat.getElementsByTagName("rect")) == 81 * 81
box = xml.dom.minidom.parse(sys.argv[2])
rows = [g for g in box.getElementsByTagName("g") if g.getAttribute("class") == "entry"]
assert len(rows) == 81, len(rows)
EOF
for figure in sized-heat.svg sized-box.svg; do
  rsvg-convert -o "${figure%.svg}.png" "$figure" && [ -s "${figure%.svg}.png" ] ||
    fail "$figure does not render"
done
run small --svg-size 199x300 --svg small.svg tft alld
[ "$status" = 2 ] || fail "--svg-size 199x300: exit status $status"
grep -q 'bad value "199x300" for --svg-size' small.err || fail "--svg-size 199x300: $(cat small.err)"
[ -e small.svg ] && fail "--svg-size 199x300: a figure was written"

# --- a seed repeats a noisy run with random lengths, whatever the threads ----
settings="--seed 9 --repetitions 2000 --noise 0.1 --continuation 0.9 tft pavlov gtft random alld"
# shellcheck disable=SC2086
run one --jobs 1 $settings --csv one.csv
# shellcheck disable=SC2086
run two --jobs 2 $settings --csv two.csv
[ "$status" = 0 ] || fail "seeded noisy run: exit status $status"
cmp -s one.out two.out || fail "--jobs 1 and --jobs 2 differ: $(diff one.out two.out | head -n 4)"
cmp -s one.csv two.csv || fail "--jobs 1 and --jobs 2 give different CSV files"

# --- self-play left out -------------------------------------------------------
run solo --seed 1 --repetitions 5 --no-self-play --csv solo.csv alld allc tft
[ "$status" = 0 ] || fail "--no-self-play: exit status $status"
[ "$(wc -l <solo.csv)" = 7 ] || fail "--no-self-play: $(wc -l <solo.csv) CSV lines, expected a header and 6 ordered pairs"
grep -q '^alld,alld,' solo.csv && fail "--no-self-play: alld still meets itself"

# --- payoffs that make no Prisoner's Dilemma --------------------------------
run stag --seed 1 --repetitions 5 --payoffs 5,0,3,1 alld tft
[ "$status" = 0 ] || fail "stag hunt: exit status $status"
[ "$(cat stag.err)" = "dilemma-tournament: note: payoffs R=5 S=0 T=3 P=1 do not make a Prisoner's Dilemma (T > R > P > S and 2R > T + S)" ] ||
  fail "stag hunt: standard error holds '$(cat stag.err)'"
run dilemma --seed 1 --repetitions 5 --payoffs 3,0,5,1 alld tft
[ -s dilemma.err ] && fail "default payoffs: standard error holds '$(cat dilemma.err)'"

# --- refused research options: status 2, one line, nothing played -----------
while IFS='|' read -r arguments message; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run refused $arguments
  fail_context="[$arguments]"
  expect_usage_error refused dilemma-tournament "$message"
  fail_context=""
done <<'EOF'
--noise 2 tft|bad value "2" for --noise: a probability from 0 to 1 is expected
--continuation 1 tft|bad value "1" for --continuation: a probability from 0 to below 1 is expected
--rounds 5 --continuation 0.5 tft|options --rounds and --continuation exclude each other
--payoffs 3,0,5 tft|bad value "3,0,5" for --payoffs: R,S,T,P, four numbers from -1000000 to 1000000, is expected
gtft:g=4/3|bad value "4/3" for g in "gtft:g=4/3": a probability from 0 to 1 is expected
EOF
exit $failed
