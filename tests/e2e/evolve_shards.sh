#!/usr/bin/env bash
# dilemma-evolve moran in shards, as a batch system runs it: four shards as
# separate processes at once, then the merge, whose report, JSON, CSV, SVG
# and fixation table are the single run's byte for byte; merges of the
# wrong files refused with status 1 and one line naming the file, result
# files left as they were; command lines refused with status 2.
#
#   evolve_shards.sh DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
evolve=$1

# --- four shards at once, merged: the single run's bytes ---------------------
# check_merge NAME RUNS OPTION... : the shards' files are $work/NAME.K.json.
check_merge() {
  local name=$1 runs=$2
  shift 2
  "$evolve" moran "$@" --json "$work/one.json" --csv "$work/one.csv" --svg "$work/one.svg" \
    --svg-size 520x420 --summary-csv "$work/one.summary" \
    >"$work/one.txt" 2>"$work/one.err" || fail "$name: the single run's status $?"
  local pids=() k
  for k in 1 2 3 4; do
    "$evolve" moran "$@" --shard "$k/4" --jobs 1 --json "$work/$name.$k.json" \
      >"$work/$name.$k.out" 2>"$work/$name.$k.err" &
    pids+=($!)
  done
  for k in 1 2 3 4; do
    wait "${pids[k - 1]}" || fail "$name: shard $k's status $?"
    [ -s "$work/$name.$k.err" ] && fail "$name: shard $k wrote to standard error: $(cat "$work/$name.$k.err")"
    grep -Eqx "shard $k of 4: [0-9]+ of $runs runs, [0-9]+ steps" "$work/$name.$k.out" ||
      fail "$name: shard $k said '$(cat "$work/$name.$k.out")'"
  done
  # Shards in any order, the model word left out.
  "$evolve" --merge "$work/$name.4.json" "$work/$name.2.json" "$work/$name.1.json" \
    "$work/$name.3.json" --json "$work/merged.json" --csv "$work/merged.csv" \
    --svg "$work/merged.svg" --svg-size 520x420 --summary-csv "$work/merged.summary" \
    >"$work/merged.txt" 2>"$work/merged.err" || fail "$name: merge status $?"
  [ -s "$work/merged.err" ] && fail "$name: the merge wrote to standard error: $(cat "$work/merged.err")"
  local output
  for output in txt json csv svg summary; do
    cmp -s "$work/one.$output" "$work/merged.$output" || fail "$name: the merged $output differs"
  done
  # The mean share over the runs, summed exactly on the grid, came through
  # the shard files: a band in the figure and in the JSON document.
  grep -q '"mean_share_band"' "$work/merged.json" || fail "$name: no band in the merged JSON"
  grep -q 'fill-opacity="0.2"' "$work/merged.svg" || fail "$name: no band in the merged figure"
  grep -q 'width="520" height="420"' "$work/merged.svg" || fail "$name: --svg-size not taken"
  # With the model word, and the JSON document on standard output.
  "$evolve" moran --merge --json - "$work/$name".[1234].json >"$work/merged_stdout.json" 2>/dev/null ||
    fail "$name: merge to standard output: status $?"
  cmp -s "$work/one.json" "$work/merged_stdout.json" || fail "$name: --json - differs"
  "$evolve" --merge --summary-csv - "$work/$name".[1234].json >"$work/merged_stdout.summary" \
    2>/dev/null || fail "$name: merge of the fixation table to standard output: status $?"
  cmp -s "$work/one.summary" "$work/merged_stdout.summary" || fail "$name: --summary-csv - differs"
}

# Counts per entry (every pair cached); every individual with noise and a
# random player; mutation with random lengths (no fixation, run 1 to the end).
check_merge plain 300 --seed 5 --runs 300 'tft*4' 'alld*3' pavlov
check_merge noisy 40 --seed 6 --runs 40 --noise 0.05 --generations 3000 'tft*3' 'alld*2' random
check_merge mutation 9 --seed 7 --runs 9 --mutation 0.02 --generations 400 --continuation 0.9 \
  'tft*3' 'alld*3' 'gtft:g=1/3'

# A shard's file on standard output is the same document.
"$evolve" moran --seed 5 --runs 300 --shard 2/4 --json - 'tft*4' 'alld*3' pavlov \
  >"$work/stdout.json" 2>/dev/null || fail "--shard with --json -: status $?"
cmp -s "$work/plain.2.json" "$work/stdout.json" || fail "--shard with --json - differs from the file"

# --- refused merges: status 1, one line naming the file, files kept ----------
p="$work/plain"
# Shards of other runs: another seed, other runs, four shards against three.
"$evolve" moran --seed 8 --runs 300 --shard 2/4 --json "$work/seed8.json" 'tft*4' 'alld*3' pavlov \
  >/dev/null 2>&1
"$evolve" moran --seed 5 --runs 301 --shard 2/4 --json "$work/runs301.json" 'tft*4' 'alld*3' pavlov \
  >/dev/null 2>&1
"$evolve" moran --seed 5 --runs 300 --shard 1/3 --json "$work/third.json" 'tft*4' 'alld*3' pavlov \
  >/dev/null 2>&1
# Damaged: cut short, a digit changed (the checksum), not a shard file.
head -c 200 "$p.3.json" >"$work/cut.json"
sed 's/"first_run":150/"first_run":151/' "$p.3.json" >"$work/changed.json"
cmp -s "$p.3.json" "$work/changed.json" && fail "the damaged copy is not damaged"

refused=(
  "$p.1.json $p.2.json $p.4.json|shard 3 of 4 is missing"
  "$p.1.json $p.2.json $p.3.json $p.2.json $p.4.json|\"$p.2.json\" and \"$p.2.json\" are both shard 2 of 4"
  "$p.1.json $work/seed8.json $p.3.json $p.4.json|\"$work/seed8.json\" is a shard of another run than \"$p.1.json\": \"seed\" differs"
  "$p.1.json $work/runs301.json $p.3.json $p.4.json|\"$work/runs301.json\" is a shard of another run than \"$p.1.json\": \"runs\" differs"
  "$p.1.json $work/third.json|\"$work/third.json\" is shard 1 of 3, \"$p.1.json\" one of 4: not the same run"
  "$p.1.json $p.2.json $work/cut.json $p.4.json|\"$work/cut.json\": damaged shard file: not JSON"
  "$p.1.json $p.2.json $work/changed.json $p.4.json|\"$work/changed.json\": damaged shard file: the checksum does not match its content"
  "$work/one.json|\"$work/one.json\": not a shard file of dilemma-evolve"
  "$p.1.json $work/absent.json|\"$work/absent.json\": cannot be read: No such file or directory"
)
echo precious >"$work/keep.json"
for case in "${refused[@]}"; do
  files=${case%%|*}
  message="dilemma-evolve: ${case#*|}"
  # shellcheck disable=SC2086
  "$evolve" --merge $files --json "$work/keep.json" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "merge of $files: status $status, expected 1"
  [ "$(cat "$work/err")" = "$message" ] || fail "merge of $files: said '$(cat "$work/err")', expected '$message'"
  [ -s "$work/out" ] && fail "merge of $files: wrote to standard output"
  [ "$(cat "$work/keep.json")" = precious ] || fail "merge of $files: changed an existing result file"
done
leftovers=$(find "$work" -name '*.tmp*' -o -name '.keep*')
[ -z "$leftovers" ] || fail "refused merges left temporary files: $leftovers"

# --- refused command lines: status 2, one line and the hint ------------------
usage=(
  "moran --shard 1/2 --json $work/s.json tft alld|option --shard needs --seed, so that every shard plays the same runs"
  "moran --shard 1/2 --seed 1 tft alld|option --shard needs --json FILE for the shard's results"
  "moran --shard 1/2 --seed 1 --json $work/s.json --csv $work/s.csv tft alld|option --csv cannot be given with --shard: give it to --merge"
  "moran --shard 0/2 --seed 1 --json $work/s.json tft alld|bad value \"0/2\" for --shard: K/N, shard K from 1 to N of N from 1 to 1000000, is expected"
  "ecology --shard 1/2 --seed 1 --json $work/s.json tft alld|option --shard is for the moran model only"
  "ecology --merge $p.1.json|option --merge is for the moran model only"
  "--merge --seed 5 $p.1.json|option --seed cannot be given with --merge: the shard files hold the settings"
  "--merge --runs 300 $p.1.json|option --runs cannot be given with --merge: the shard files hold the settings"
  "--merge|option --merge needs the shard files"
)
for case in "${usage[@]}"; do
  line=${case%%|*}
  # shellcheck disable=SC2086
  "$evolve" $line >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "'$line': status $status, expected 2"
  [ "$(head -n 1 "$work/err")" = "dilemma-evolve: ${case#*|}" ] ||
    fail "'$line': said '$(head -n 1 "$work/err")'"
  [ "$(tail -n 1 "$work/err")" = "Try 'dilemma-evolve --help' for more information." ] ||
    fail "'$line': no hint"
  [ "$(wc -l <"$work/err")" = 2 ] || fail "'$line': not one line and the hint"
  [ -s "$work/out" ] && fail "'$line': wrote to standard output"
done
[ -e "$work/s.json" ] && fail "a refused --shard created its file"

exit $failed
