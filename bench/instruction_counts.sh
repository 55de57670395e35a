#!/usr/bin/env bash
# Counts the instructions of the research programs' benchmark runs under
# callgrind, which gives the same count for the same binary and input
# however loaded the machine is (wall time here varies by more than the
# few per cent a change should be held to). Each run is a smaller copy of
# a benchmark of tournament_bench and evolve_bench, on one thread.
# Usage: bench/instruction_counts.sh BIN_DIR [OLD_BIN_DIR]
# With OLD_BIN_DIR, prints both counts and the ratio new / old per run,
# and exits 1 when a ratio exceeds 1.03.
set -uo pipefail
new=${1:?usage: instruction_counts.sh BIN_DIR [OLD_BIN_DIR]}
old=${2:-}
command -v valgrind >/dev/null || { echo "instruction_counts.sh: valgrind is needed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

eight="alld allc tft pavlov tf2t spiteful random stochastic"
runs=(
  "tournament 8 x 1000|dilemma-tournament --jobs 1 --seed 1 --rounds 10 --repetitions 1000 $eight"
  "tournament 9, noise 0.05, 200 rounds x 20|dilemma-tournament --jobs 1 --seed 1 --rounds 200 --repetitions 20 --noise 0.05 $eight tft-forgive"
  "tournament memone grid 0.25 x 2|dilemma-tournament --jobs 1 --seed 1 --repetitions 2 memone-grid:step=0.25"
  "ecology 9 x 200, 1000 generations|dilemma-evolve ecology --jobs 1 --seed 1 --repetitions 200"
  "moran tft*13 alld*12, 1000 runs|dilemma-evolve moran --jobs 1 --seed 1 --runs 1000 tft*13 alld*12"
  "moran mutation 0.01, 100000 steps|dilemma-evolve moran --jobs 1 --seed 1 --mutation 0.01 --generations 100000 tft*13 alld*12"
)

# count BIN_DIR COMMAND: the instructions of the whole run.
count() {
  local dir=$1 command=$2 program args
  program=${command%% *}
  args=${command#* }
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
     "$dir/$program" $args >/dev/null 2>"$work/log") || { echo "failed: $command" >&2; return 1; }
  grep -m1 '^summary:' "$work/cg.out" | awk '{print $2}'
}

status=0
for entry in "${runs[@]}"; do
  name=${entry%%|*}
  command=${entry#*|}
  after=$(count "$new" "$command") || { status=1; continue; }
  if [ -n "$old" ]; then
    before=$(count "$old" "$command") || { status=1; continue; }
    ratio=$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.4f", a / b }')
    printf '%-40s %15s %15s  %s\n' "$name" "$before" "$after" "$ratio"
    awk -v r="$ratio" 'BEGIN { exit !(r > 1.03) }' && status=1
  else
    printf '%-40s %15s\n' "$name" "$after"
  fi
done
exit $status
