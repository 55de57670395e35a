#!/usr/bin/env bash
# The research programs' tables as an analyst reads them with Python's csv
# and json modules: the tournament's long CSV pivots to the report's matrix
# exactly, its self-play rows are the mean of both seats, the ranking and
# scores tables agree with the JSON document and with each other, a field
# of deterministic strategies gives the tables worked out by hand,
# cooperation rates weigh every opponent once, a median that is a short
# decimal is written so, every JSON key is an identifier and each
# parameter key has one type; dilemma-evolve's fixation table holds the
# report's statistics at full precision.
#
#   tidy_tables.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
tournament=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
evolve=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$work" || exit 2

# --- a noisy field: the tables against each other and the report -------------
for self_play in "" "--no-self-play"; do
  fail_context="noisy field ${self_play:-with self-play}"
  # shellcheck disable=SC2086
  capture noisy 120 "$tournament" --seed 3 --repetitions 40 --noise 0.05 $self_play \
    --csv long.csv --ranking-csv ranking.csv --scores-csv scores.csv --json doc.json \
    tft pavlov gtft alld random extort2
  expect_quiet_success "$work/noisy.err"
  python3 - long.csv ranking.csv scores.csv doc.json noisy.out "$self_play" <<'PY' ||
import csv, json, sys
long_rows = list(csv.DictReader(open(sys.argv[1], newline="")))
ranking = list(csv.DictReader(open(sys.argv[2], newline="")))
scores = list(csv.DictReader(open(sys.argv[3], newline="")))
doc = json.load(open(sys.argv[4]))
report = open(sys.argv[5]).read().splitlines()
self_play = sys.argv[6] == ""
names = doc["matrix"]["strategies"]
matrix = doc["matrix"]["mean_payoff"]
problems = []

def number(text):
    return None if text == "" else float(text)

# Every ordered pair once, the diagonal with self-play only.
cells = {(r["focal"], r["opponent"]): r for r in long_rows}
if len(cells) != len(long_rows):
    problems.append("an ordered pair appears twice")
expected = {(a, b) for a in names for b in names if self_play or a != b}
if set(cells) != expected:
    problems.append(f"pairs {sorted(set(cells) ^ expected)} differ")

# The pivot is the JSON matrix, double for double.
for i, a in enumerate(names):
    for j, b in enumerate(names):
        if (a, b) in cells and float(cells[a, b]["mean"]) != matrix[i][j]:
            problems.append(f"{a} against {b}: {cells[a, b]['mean']} != {matrix[i][j]!r}")

# The pivot is the report's matrix: rows and columns by rank, 3 decimals.
order = [r["name"] for r in ranking]
start = report.index("mean payoff per round, row against column; both keyed by rank")
shown = [line.split() for line in report[start + 3:start + 3 + len(names)]]
for k, a in enumerate(order):
    row = shown[k]
    if row[0] != str(k + 1):
        problems.append(f"report row {k + 1} is {row}")
        continue
    for m, b in enumerate(order):
        text = "%.3f" % float(cells[a, b]["mean"]) if (a, b) in cells else "-"
        if row[m + 1] != text:
            problems.append(f"report cell {a}, {b}: {row[m + 1]} != {text}")

# Against another entry, each side of the JSON pair; against itself the
# mean of both seats, CD and DC alike, wins equal to losses.
pairs = {(p["row"], p["column"]): p for p in doc["pairs"]}
for (a, b), r in cells.items():
    if a == b:
        p = pairs[a, a]
        if float(r["mean"]) != (p["row_mean"] + p["column_mean"]) / 2:
            problems.append(f"{a} against itself is not the mean of both seats")
        if r["cd"] != r["dc"] or r["wins"] != r["losses"]:
            problems.append(f"{a} against itself: the seats differ: {r}")
        if float(r["wins"]) != (p["row_wins"] + p["column_wins"]) / 2:
            problems.append(f"{a} against itself: wins {r['wins']}")
        continue
    p, mine = (pairs[a, b], "row") if (a, b) in pairs else (pairs[b, a], "column")
    theirs = "column" if mine == "row" else "row"
    shares = [p["cc"], p["cd"], p["dc"], p["dd"]]
    if mine == "column":
        shares = [p["cc"], p["dc"], p["cd"], p["dd"]]
    got = [float(r["mean"]), float(r["cc"]), float(r["cd"]), float(r["dc"]), float(r["dd"]),
           float(r["wins"]), float(r["draws"]), float(r["losses"])]
    want = [p[mine + "_mean"]] + shares + [p[mine + "_wins"], p["draws"], p[theirs + "_wins"]]
    if got != want:
        problems.append(f"{a} against {b}: {got} != {want}")
    if int(r["rounds_played"]) != 40 * 10:
        problems.append(f"{a} against {b}: {r['rounds_played']} rounds")

# The ranking table is the JSON ranking, and its wins, draws and losses
# are the long table's rows against the others, summed.
keys = ["mean", "ci_low", "ci_high", "median", "sd", "cooperation"]
for r, j in zip(ranking, doc["ranking"]):
    if (int(r["rank"]), r["name"]) != (j["rank"], j["name"]):
        problems.append(f"rank {r['rank']}: {r['name']} != {j['name']}")
    if [number(r[k]) for k in keys] != [j[k] for k in keys]:
        problems.append(f"{r['name']}: {[r[k] for k in keys]} != {[j[k] for k in keys]}")
    for k in ("wins", "draws", "losses"):
        total = sum(float(c[k]) for c in long_rows if c["focal"] == r["name"] and c["opponent"] != r["name"])
        if int(r[k]) != j[k] or total != j[k]:
            problems.append(f"{r['name']}: {k} {r[k]}, {total} != {j[k]}")
settings = {"seed": "3", "rounds": "10", "continuation": "", "noise": "0.05", "R": "3", "S": "0",
            "T": "5", "P": "1", "repetitions": "40", "self_play": "true" if self_play else "false"}
for r in ranking + long_rows:
    if {k: r[k] for k in settings} != settings:
        problems.append(f"settings columns: {r}")
        break

# The scores are the sample behind the median and the deviation; their
# mean is the score.
for r in ranking:
    sample = [float(s["score"]) for s in scores if s["name"] == r["name"]]
    reps = [int(s["repetition"]) for s in scores if s["name"] == r["name"]]
    if reps != list(range(1, 41)):
        problems.append(f"{r['name']}: repetitions {reps}")
        continue
    x = sorted(sample)
    median = x[19] + 0.5 * (x[20] - x[19])
    mean = sum(sample) / 40
    sd = (sum((v - mean) ** 2 for v in sample) / 39) ** 0.5
    if median != float(r["median"]):
        problems.append(f"{r['name']}: median {median!r} != {r['median']}")
    if abs(mean - float(r["mean"])) > 1e-12 or abs(sd - float(r["sd"])) > 1e-12:
        problems.append(f"{r['name']}: mean {mean}, sd {sd} != {r['mean']}, {r['sd']}")
for problem in problems[:10]:
    print(problem)
sys.exit(1 if problems else 0)
PY
    fail "the tables disagree (above)"
  fail_context=""
done

# --- a deterministic field worked by hand -----------------------------------
# ALLD, ALLC and tit for tat, 8 rounds, 2 repetitions, no self-play, from
# the move rules:
#   alld-allc  DC x 8           5 and 0, ALLD wins both games
#   alld-tft   DC, then DD x 7  (5 + 7) / 8 = 1.5 and 7 / 8 = 0.875, ALLD wins
#   allc-tft   CC x 8           3 and 3, draws
# Scores alld (5 + 1.5) / 2 = 3.25, tft (0.875 + 3) / 2 = 1.9375, allc
# (0 + 3) / 2 = 1.5 in either repetition (sd 0, an interval of no width);
# tit for tat cooperates in 1 of 8 moves against ALLD and in all against
# ALLC: (1/8 + 1) / 2 = 0.5625.
fail_context="hand-worked field"
capture hand 60 "$tournament" --seed 7 --rounds 8 --repetitions 2 --no-self-play \
  --csv hand-long.csv --ranking-csv hand-ranking.csv --scores-csv hand-scores.csv alld allc tft
expect_quiet_success "$work/hand.err"
settings=",7,8,,0,3,0,5,1,2,false"
expect_lines hand-long.csv \
  "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play" \
  "alld,allc,5,0,0,1,0,16,2,0,0$settings" \
  "alld,tft,1.5,0,0,0.125,0.875,16,2,0,0$settings" \
  "allc,alld,0,0,1,0,0,16,0,0,2$settings" \
  "allc,tft,3,1,0,0,0,16,0,2,0$settings" \
  "tft,alld,0.875,0,0.125,0,0.875,16,0,0,2$settings" \
  "tft,allc,3,1,0,0,0,16,0,2,0$settings"
expect_lines hand-ranking.csv \
  "rank,name,mean,ci_low,ci_high,median,sd,cooperation,wins,draws,losses,seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play" \
  "1,alld,3.25,3.25,3.25,3.25,0,0,4,0,0$settings" \
  "2,tft,1.9375,1.9375,1.9375,1.9375,0,0.5625,0,2,2$settings" \
  "3,allc,1.5,1.5,1.5,1.5,0,1,0,2,2$settings"
expect_lines hand-scores.csv "name,repetition,score" \
  "alld,1,3.25" "alld,2,3.25" "allc,1,1.5" "allc,2,1.5" "tft,1,1.9375" "tft,2,1.9375"
# "-" puts a table on standard output instead of the report.
capture hand-stdout 60 "$tournament" --seed 7 --rounds 8 --repetitions 2 --no-self-play \
  --ranking-csv - alld allc tft
cmp -s hand-ranking.csv hand-stdout.out || fail "--ranking-csv - differs from the file"
capture hand-scores-stdout 60 "$tournament" --seed 7 --rounds 8 --repetitions 2 --no-self-play \
  --scores-csv /dev/stdout alld allc tft
cmp -s hand-scores.csv hand-scores-stdout.out || fail "--scores-csv /dev/stdout differs from the file"
capture two-stdout 60 "$tournament" --seed 7 --csv - --ranking-csv - alld allc tft
expect_usage_error two-stdout dilemma-tournament \
  "options --csv and --ranking-csv cannot both write to standard output"

# --- cooperation: every opponent weighs once, itself included ----------------
# Ten rounds: tit for tat cooperates in 1 of 10 moves against ALLD and in
# every move against ALLC and itself: (0.1 + 1 + 1) / 3 = 0.7, shown as
# 70.0% (counting both seats of its games against itself gave 77.5%);
# without self-play (0.1 + 1) / 2 = 0.55.
fail_context="cooperation"
for case in "|tft,0.7|alld,0|allc,1|70.0%" "--no-self-play|tft,0.55|alld,0|allc,1|55.0%"; do
  IFS='|' read -r option tft alld allc percent <<<"$case"
  # shellcheck disable=SC2086
  capture coop 60 "$tournament" --seed 1 --repetitions 4 $option --ranking-csv coop.csv tft alld allc
  expect_quiet_success "$work/coop.err"
  for expected in "$tft" "$alld" "$allc"; do
    name=${expected%,*} rate=${expected#*,}
    got=$(python3 -c 'import csv, sys
print(next(r["cooperation"] for r in csv.DictReader(open(sys.argv[1])) if r["name"] == sys.argv[2]))' \
      coop.csv "$name")
    [ "$got" = "$rate" ] || fail "${option:-self-play}: $name cooperates at $got, expected $rate"
  done
  capture coop-report 60 "$tournament" --seed 1 --repetitions 4 $option tft alld allc
  grep -Eq "^ +[0-9]+  tft .* $percent " coop-report.out ||
    fail "${option:-self-play}: the report does not show tft at $percent: $(grep ' tft ' coop-report.out)"
done

# --- a median that is a short decimal is written so --------------------------
# ALLD against ALLC and tit for tat in ten rounds, no self-play: (5 + 1.4)
# / 2 = 3.2 in every repetition, its median 3.2 exactly, not the 3.2000000476837158
# of single precision; tit for tat's (0.9 + 3) / 2 = 1.95.
fail_context="median"
capture median 60 "$tournament" --seed 1 --repetitions 3 --no-self-play --json - alld allc tft
expect_quiet_success "$work/median.err"
grep -q '"median": 3.2,$' median.out || fail "alld's median is not written 3.2: $(grep median median.out)"
grep -q '"median": 1.95,$' median.out || fail "tft's median is not written 1.95"
grep -q '"ci_low": 3.2,$' median.out || fail "alld's interval is not [3.2, 3.2]"
grep -q '3\.200000' median.out && fail "a float's digits: $(grep -m 1 '3\.200000' median.out)"

# --- JSON keys are identifiers; each parameter key has one type -------------
fail_context="JSON keys"
capture keys 60 "$tournament" --seed 2 --repetitions 3 --json keys.json tft tft:open=D \
  pavlov:open=random 'memone:cc=1,cd=0,dc=1,dd=0,open=0.5' gtft stochastic tft-forgive \
  'fsm:1C1C,1D1D' cycler:CCD 'lookup:b=1,table=CD' alld
expect_quiet_success "$work/keys.err"
capture ecology-keys 60 "$evolve" ecology --seed 2 --generations 20 --json ecology.json \
  'tft*3' alld pavlov
capture moran-keys 60 "$evolve" moran --seed 2 --runs 20 --json moran.json 'tft*3' alld
python3 - keys.json ecology.json moran.json <<'PY' || fail "a key is not an identifier, or a parameter has two types"
import json, re, sys
bad = []
def walk(value, where):
    if isinstance(value, dict):
        for key, item in value.items():
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", key):
                bad.append(f"{where}: {key!r}")
            walk(item, where)
    elif isinstance(value, list):
        for item in value:
            walk(item, where)
documents = [json.load(open(path)) for path in sys.argv[1:]]
for path, doc in zip(sys.argv[1:], documents):
    walk(doc, path)
types = {}
for entry in documents[0]["settings"]["strategies"]:
    for key, value in entry["parameters"].items():
        kind = "number" if isinstance(value, (int, float)) and not isinstance(value, bool) else type(value).__name__
        if types.setdefault(key, kind) != kind:
            bad.append(f"parameter {key} is a {kind} in {entry['name']} and a {types[key]} before")
strategies = {e["name"]: e["parameters"] for e in documents[0]["settings"]["strategies"]}
assert strategies["tft:open=D"]["open"] == "D", strategies["tft:open=D"]
assert strategies["pavlov:open=random"]["open"] == "random"
assert strategies["memone:cc=1,cd=0,dc=1,dd=0,open=0.5"]["open_chance"] == 0.5
assert "below_0_1_percent_at" in documents[1]["results"]["strategies"][0]
moran = documents[2]["results"]["strategies"][0]
assert moran["ci_low"] <= moran["fixation_probability"] <= moran["ci_high"], moran
for problem in bad:
    print(problem)
sys.exit(1 if bad else 0)
PY

# --- dilemma-evolve moran: the fixation table -------------------------------
# alld*1 against allc*1: ALLC earns nothing, so ALLD always reproduces and
# its offspring replaces ALLC half the time: ALLD fixes in every run, its
# probability 1 with the Wilson interval [50 / (50 + z^2), 1], ALLC's 0
# with [0, z^2 / (50 + z^2)], z = 1.959963984540054.
fail_context="fixation table"
capture fixation 60 "$evolve" moran --seed 4 --runs 50 --summary-csv fixation.csv \
  --json fixation.json 'alld*1' 'allc*1'
expect_quiet_success "$work/fixation.err"
python3 - fixation.csv fixation.json fixation.out <<'PY' || fail "the fixation table (above)"
import csv, json, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
doc = json.load(open(sys.argv[2]))
report = open(sys.argv[3]).read()
z2 = 1.959963984540054 ** 2
results = doc["results"]
problems = []
assert [r["name"] for r in rows] == ["alld", "allc"], rows
alld, allc = rows
hand = {"initial_count": "1", "fixations": "50", "fixation_probability": "1", "ci_high": "1",
        "unfixed_runs": "0", "runs": "50", "max_steps": "100000", "mutation": "0",
        "population": "2", "rounds": "10", "continuation": "", "noise": "0", "R": "3",
        "S": "0", "T": "5", "P": "1", "seed": "4"}
for key, value in hand.items():
    if alld[key] != value:
        problems.append(f"alld {key}: {alld[key]!r} != {value!r}")
for key, value in {"fixations": "0", "fixation_probability": "0", "ci_low": "0"}.items():
    if allc[key] != value:
        problems.append(f"allc {key}: {allc[key]!r} != {value!r}")
if abs(float(alld["ci_low"]) - 50 / (50 + z2)) > 1e-12 or abs(float(allc["ci_high"]) - z2 / (50 + z2)) > 1e-12:
    problems.append(f"Wilson bounds {alld['ci_low']}, {allc['ci_high']}")
# Every column as the JSON document holds it, double for double.
for row, entry in zip(rows, results["strategies"]):
    pairs = [("fixations", entry["fixations"]), ("fixation_probability", entry["fixation_probability"]),
             ("ci_low", entry["ci_low"]), ("ci_high", entry["ci_high"]), ("mean_share", entry["mean_share"]),
             ("mean_steps", results["steps_to_fixation"]["mean"]),
             ("median_steps", results["steps_to_fixation"]["median"])]
    for key, value in pairs:
        if float(row[key]) != value:
            problems.append(f"{row['name']} {key}: {row[key]} != {value!r}")
# The report's table rounds the same numbers.
line = "Steps to fixation: mean %.1f, median %.1f" % (float(alld["mean_steps"]), float(alld["median_steps"]))
if line not in report:
    problems.append(f"the report lacks '{line}'")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
PY
capture fixation-stdout 60 "$evolve" moran --seed 4 --runs 50 --summary-csv - 'alld*1' 'allc*1'
cmp -s fixation.csv fixation-stdout.out || fail "--summary-csv - differs from the file"
capture ecology-summary 60 "$evolve" ecology --summary-csv e.csv tft alld
expect_usage_error ecology-summary dilemma-evolve "option --summary-csv is for the moran and spatial models only"
[ -e e.csv ] && fail "a refused run created its --summary-csv file"
exit $failed
