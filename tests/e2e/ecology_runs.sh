#!/usr/bin/env bash
# dilemma-evolve ecology --runs R: one run keeps every output as before,
# run 1 of several is that run, the runs' summary follows from statistics,
# and the bytes do not depend on --jobs.
#
#   ecology_runs.sh DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3 rsvg-convert
evolve=$1

# outputs NAME ARG...: the report, JSON, CSV and SVG of one ecology run.
outputs() {
  local name=$1
  shift
  capture "$name" 120 "$evolve" ecology --json "$work/$name.json" --csv "$work/$name.csv" \
    --svg "$work/$name.svg" "$@"
  expect_quiet_success "$work/$name.err" "$name"
}

noisy=(--seed 17 --noise 0.05 --repetitions 20 --generations 400 tft*3 gtft random alld)

# --- --runs 1 is the model as it ran before --runs -------------------------
fail_context="one run"
outputs plain "${noisy[@]}"
outputs one "${noisy[@]}" --runs 1
for kind in out json csv svg; do
  cmp -s "$work/plain.$kind" "$work/one.$kind" || fail "--runs 1 changes the $kind output"
done
grep -q 'runs\|Final share over' "$work/one.out" && fail "one run reports runs"

# --- run 1 of several is the single run ------------------------------------
fail_context="run 1"
outputs several "${noisy[@]}" --runs 6 --jobs 1
cmp -s "$work/one.csv" "$work/several.csv" || fail "run 1's trajectory is not the single run's"
grep -q '^ecology: 4 strategies, 400 generations, 20 repetitions per pair, 6 runs$' \
  "$work/several.out" || fail "settings line: $(head -n 1 "$work/several.out")"
grep -q '^Shares after [0-9]* generations in run 1' "$work/several.out" || fail "run 1's table"
grep -q '^Final share over 6 runs$' "$work/several.out" || fail "no table over the runs"
grep -q '^Trajectory of run 1$' "$work/several.out" || fail "trajectory not said to be run 1's"
wide=$(awk 'length($0) > 80' "$work/several.out")
[ -z "$wide" ] || fail "report lines wider than 80 columns: $wide"
rsvg-convert "$work/several.svg" -o "$work/several.png" || fail "the SVG does not render"

# The JSON document: run 1 as the single run's, and the summary over the
# runs consistent with itself: the band starts at the initial shares with
# no width and ends at the final shares' summary; each interval holds its
# mean, its half-width t(0.975, 5) SD / sqrt 6 (t = 2.570581835636314).
python3 - "$work/one.json" "$work/several.json" <<'PY' || fail "JSON over the runs"
import json, math, sys
one, several = (json.load(open(path)) for path in sys.argv[1:])
assert several["settings"]["runs"] == 6 and several["results"]["runs"] == 6
assert "runs" not in one["settings"] and "runs" not in one["results"]
assert several["trajectory"] == one["trajectory"]
assert several["results"]["payoff_matrix"] == one["results"]["payoff_matrix"]
band = several["results"]["mean_shares_over_runs"]
start = [s["initial_share"] for s in several["results"]["strategies"]]
assert start == [0.5, 1 / 6, 1 / 6, 1 / 6]
assert band["generations"][0] == 0
assert band["mean"][0] == band["ci_low"][0] == band["ci_high"][0] == start
assert band["generations"] == sorted(set(band["generations"]))
assert band["generations"][-1] <= 400
for e, s in enumerate(several["results"]["strategies"]):
    assert band["mean"][-1][e] == s["runs_mean"]
    assert band["ci_low"][-1][e] == s["ci_low"] and band["ci_high"][-1][e] == s["ci_high"]
    assert s["ci_low"] <= s["runs_mean"] <= s["ci_high"]
    half = 2.570581835636314 * s["runs_sd"] / math.sqrt(6)
    assert math.isclose(s["ci_high"] - s["runs_mean"], half, rel_tol=1e-9, abs_tol=1e-15)
    assert math.isclose(s["runs_mean"] - s["ci_low"], half, rel_tol=1e-9, abs_tol=1e-15)
PY

# --- the same bytes whatever --jobs ------------------------------------------
fail_context="jobs"
outputs three "${noisy[@]}" --runs 6 --jobs 3
for kind in out json csv svg; do
  cmp -s "$work/several.$kind" "$work/three.$kind" || fail "--jobs 1 and 3 differ in $kind"
done

# --- runs that cannot differ -------------------------------------------------
# allc and alld without noise: every round robin gives the matrix 3, 0, 5, 1
# exactly, every run is alike, and the summary is the single run's final
# shares with an SD of 0 and no interval: the report prints the estimate
# alone.
fail_context="alike"
outputs alike --seed 5 --generations 30 --runs 4 allc*9 alld
python3 - "$work/alike.json" "$work/alike.out" <<'PY' || fail "runs alike"
import json, math, sys
document = json.load(open(sys.argv[1]))
report = open(sys.argv[2]).read().splitlines()
rows = report[report.index("Final share over 4 runs") + 2:]
for s in document["results"]["strategies"]:
    assert s["runs_mean"] == s["final_share"] == s["ci_low"] == s["ci_high"], s
    assert s["runs_sd"] == 0, s
    row = next(line.split() for line in rows if line.split()[0] == s["name"])
    # name, the estimate alone, an SD of 0: no interval printed
    assert len(row) == 3 and row[2] == "0" and "[" not in " ".join(row), row
    # six significant digits of the mean
    assert math.isclose(float(row[1]), s["runs_mean"], rel_tol=5e-6, abs_tol=0), row
PY

exit $failed
