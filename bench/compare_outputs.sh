#!/usr/bin/env bash
# Runs a fixed set of command lines of the research programs with two
# builds and compares everything they leave: standard output, standard
# error, the exit status and every file written. For changes that must
# not change what the programs write (moving code, sharing it, renaming).
# Usage: bench/compare_outputs.sh OLD_BIN_DIR NEW_BIN_DIR
# Prints one line per case that differs and exits 1 if any does.
set -uo pipefail
old=${1:?usage: compare_outputs.sh OLD_BIN_DIR NEW_BIN_DIR}
new=${2:?usage: compare_outputs.sh OLD_BIN_DIR NEW_BIN_DIR}
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT; [ -n "${KEEP:-}" ] && echo "work: $work"

all="alld allc tft pavlov tf2t spiteful random stochastic tft-forgive"
files="--csv r.csv --json r.json --svg r.svg"
cases=(
  # The tournament: the default field, parameters, noise, lengths, payoffs.
  "dilemma-tournament --seed 1 --jobs 2 $files --boxplot b.svg"
  "dilemma-tournament --seed 7 --jobs 1 --repetitions 30 $files --boxplot b.svg $all gtft extort2 memone:cc=0.9,cd=0.1,dc=0.8,dd=0.2 tft:open=D pavlov:open=random stochastic:y=1/3,p=0.5,q=0"
  "dilemma-tournament --seed 3 --noise 0.05 --rounds 50 --repetitions 20 $files"
  "dilemma-tournament --seed 3 --continuation 0.9 --repetitions 40 --no-self-play $files tft alld gtft:g=0.2"
  "dilemma-tournament --seed 5 --payoffs 4,0,5,2 --repetitions 10 $files tft alld allc"
  "dilemma-tournament --seed 5 --payoffs 1,2,3,4 --repetitions 10 tft alld"
  "dilemma-tournament --seed 9 --repetitions 2 memone-grid:step=0.5 $files"
  "dilemma-tournament --seed 9 --repetitions 3 --csv - tft alld"
  "dilemma-tournament --seed 9 --repetitions 3 --json - tft alld"
  # Shards and their merge.
  "dilemma-tournament --seed 11 --shard 1/2 --json s1.json --repetitions 7 tft alld random gtft"
  "dilemma-tournament --seed 11 --shard 2/2 --json s2.json --repetitions 7 tft alld random gtft"
  # Refusals: the messages and statuses.
  "dilemma-tournament --rounds 0"
  "dilemma-tournament --rounds"
  "dilemma-tournament --bogus"
  "dilemma-tournament --noise 2"
  "dilemma-tournament --payoffs 1,2,3"
  "dilemma-tournament nosuch"
  "dilemma-tournament tft tft"
  "dilemma-tournament tft:open=X"
  "dilemma-tournament stochastic:y=2"
  "dilemma-tournament --shard 3/2 --seed 1 --json x.json"
  "dilemma-tournament --shard 1/2 --json x.json"
  "dilemma-tournament --merge"
  "dilemma-tournament --merge nofile.json"
  "dilemma-tournament --entries nofile"
  "dilemma-tournament --repetitions 1e3"
  "dilemma-tournament --jobs 0"
  "dilemma-tournament --seed -1"
  "dilemma-tournament --csv /nonexistent/dir/x.csv tft"
  "dilemma-tournament --help"
  "dilemma-tournament --version"
  "dilemma-tournament -h"
  "dilemma-tournament -V"
  # Evolution: both models, their options and refusals.
  "dilemma-evolve ecology --seed 2 --jobs 2 $files"
  "dilemma-evolve ecology --seed 2 --repetitions 20 --generations 200 --noise 0.01 $files tft*3 alld*2 gtft pavlov"
  "dilemma-evolve moran --seed 4 --runs 200 $files tft*5 alld*5"
  "dilemma-evolve moran --seed 4 --runs 100 --generations 500 $files tft*3 alld*3 allc*4"
  "dilemma-evolve moran --seed 4 --mutation 0.01 --generations 3000 $files tft*10 alld*10"
  "dilemma-evolve moran --seed 6 --runs 50 --shard 1/2 --json m1.json tft*4 alld*4"
  "dilemma-evolve moran --seed 6 --runs 50 --shard 2/2 --json m2.json tft*4 alld*4"
  "dilemma-evolve"
  "dilemma-evolve bogus"
  "dilemma-evolve moran --runs 0"
  "dilemma-evolve moran tft*0"
  "dilemma-evolve ecology --mutation 0.1"
  "dilemma-evolve moran --payoffs -1,0,5,1"
  "dilemma-evolve moran --shard 1/2 --json x.json"
  "dilemma-evolve --merge"
  "dilemma-evolve --help"
  "dilemma-evolve --version"
)
# Merges that read the shard files the cases above wrote.
merges=(
  "dilemma-tournament --merge --csv m.csv --json m.json --svg m.svg --boxplot mb.svg ../S/s1.json ../S/s2.json"
  "dilemma-tournament --merge ../S/s1.json"
  "dilemma-evolve --merge --csv m.csv --json m.json --svg m.svg ../S/m1.json ../S/m2.json"
  "dilemma-evolve --merge ../S/m2.json"
)

# run SIDE N COMMAND: runs it in $work/SIDE/N, keeping out, err and status.
run() {
  local side=$1 n=$2 bin=$3
  shift 3
  local dir=$work/$side/$n
  mkdir -p "$dir"
  local program=${bin%% *} args=${bin#* }
  [[ $program == "$bin" ]] && args=""
  local bindir=$old
  [[ $side == new* ]] && bindir=$new
  (cd "$dir" && eval "\"$bindir/$program\" $args" >out 2>err </dev/null; echo $? >status)
  # shard files move to a shared folder for the merges
  mkdir -p "$work/$side/S"
  for f in "$dir"/s?.json "$dir"/m?.json; do [ -f "$f" ] && cp "$f" "$work/$side/S/"; done
  return 0
}

n=0
for c in "${cases[@]}"; do
  n=$((n + 1)); run old $n "$c"; run new $n "$c"
done
for c in "${merges[@]}"; do
  n=$((n + 1)); run old $n "$c"; run new $n "$c"
done

status=0
for i in $(seq 1 $n); do
  if ! diff -r "$work/old/$i" "$work/new/$i" >"$work/diff" 2>&1; then
    if ((i <= ${#cases[@]})); then c=${cases[$((i - 1))]}; else c=${merges[$((i - 1 - ${#cases[@]}))]}; fi
    echo "differs: $c"
    head -c 2000 "$work/diff" | sed 's/^/    /'
    status=1
  fi
done
[ $status -eq 0 ] && echo "all $n cases alike"
exit $status
