#!/usr/bin/env bash
# dilemma-evolve as a user runs it: both models, refused command lines,
# the JSON and SVG files, seeds whatever --jobs, result files that survive
# a refused run.
#
#   evolve.sh DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3 rsvg-convert
evolve=$1

# --- both models run -------------------------------------------------------
"$evolve" ecology --seed 1 tft*9 alld >"$work/ecology.txt" 2>"$work/err" ||
  fail "ecology: status $?"
grep -q '^ecology: 2 strategies, 1000 generations' "$work/ecology.txt" || fail "ecology heading"
grep -q '^alld .*generation ' "$work/ecology.txt" || fail "ecology: alld should fall below 0.1%"
"$evolve" moran --seed 1 --runs 50 tft*9 alld >"$work/moran.txt" 2>"$work/err" ||
  fail "moran: status $?"
grep -q '^Fixation over 50 runs' "$work/moran.txt" || fail "moran report"
wide=$(awk 'length($0) > 80' "$work/ecology.txt" "$work/moran.txt")
[ -z "$wide" ] || fail "report lines wider than 80 columns: $wide"

# --- refused command lines: status 2, one line and the hint ----------------
refused=("ecology bogus" "moran tft" "ecology tft*0" "ecology tft*1000001" "moran --runs 0 tft alld"
         "ecology --payoffs 3,-1,5,1" "ecology tft alld tft" "ecology --mutation 0.1" "dance tft")
for line in "${refused[@]}"; do
  # shellcheck disable=SC2086
  "$evolve" $line >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "'$line': status $status, expected 2"
  [ "$(wc -l <"$work/err")" = 2 ] || fail "'$line': not one line and the hint: $(cat "$work/err")"
  [ "$(tail -n 1 "$work/err")" = "Try 'dilemma-evolve --help' for more information." ] ||
    fail "'$line': the last line is '$(tail -n 1 "$work/err")'"
  grep -q '^dilemma-evolve: ' "$work/err" || fail "'$line': message lacks the program name"
  [ -s "$work/out" ] && fail "'$line': wrote to standard output"
done

# --- JSON and SVG -----------------------------------------------------------
for model in "ecology tft*3 alld pavlov" "moran --runs 20 tft*3 alld pavlov"; do
  # shellcheck disable=SC2086
  "$evolve" $model --seed 3 --json "$work/run.json" --svg "$work/run.svg" --csv "$work/run.csv" \
    >/dev/null 2>&1 || fail "$model with result files: status $?"
  python3 -m json.tool "$work/run.json" >/dev/null || fail "$model: JSON not well-formed"
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/run.svg" ||
    fail "$model: SVG not well-formed"
  rsvg-convert "$work/run.svg" -o "$work/run.png" || fail "$model: SVG does not render"
  [ "$(head -n 1 "$work/run.csv" | cut -d, -f2-)" = '"tft","alld","pavlov"' ] ||
    fail "$model: CSV heading $(head -n 1 "$work/run.csv")"
done
"$evolve" ecology --seed 3 --json - tft alld >"$work/stdout.json" 2>/dev/null
python3 -m json.tool "$work/stdout.json" >/dev/null || fail "--json - is not JSON alone"

# --- the same seed, the same bytes, whatever --jobs -------------------------
for model in "ecology --noise 0.05 tft*3 alld random" "moran --runs 40 --noise 0.05 tft*3 alld*2"; do
  for jobs in 1 2; do
    # shellcheck disable=SC2086
    "$evolve" $model --seed 11 --jobs $jobs --json "$work/j$jobs.json" >"$work/j$jobs.txt" 2>&1
  done
  cmp -s "$work/j1.txt" "$work/j2.txt" || fail "$model: report differs with --jobs 1 and 2"
  cmp -s "$work/j1.json" "$work/j2.json" || fail "$model: JSON differs with --jobs 1 and 2"
done

# --- a refused run leaves existing result files as they were ---------------
echo "precious" >"$work/keep.json"
"$evolve" ecology --json "$work/keep.json" bogus >/dev/null 2>&1
[ "$(cat "$work/keep.json")" = precious ] || fail "a refused run changed an existing result file"
[ "$(ls "$work" | grep -c '^\.keep\|tmp')" = 0 ] || fail "a refused run left a temporary file"

exit $failed
