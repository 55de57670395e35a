#!/usr/bin/env bash
# Draws the README's figures of the research programs, one of each kind,
# into FOLDER (default doc/):
#
#   research_figures.sh [FOLDER] [--bin DIR]
#
# DIR holds dilemma-tournament and dilemma-evolve (default: the release
# build, build/release). Each figure comes from the command printed before
# it, so any of them can be drawn again by hand.
set -euo pipefail

folder=doc
bin=build/release
while (($#)); do
  case $1 in
    --bin) bin=$2; shift 2 ;;
    *) folder=$1; shift ;;
  esac
done
tournament=$bin/dilemma-tournament
evolve=$bin/dilemma-evolve
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {
  printf '+ %s\n' "$*"
  "$@" >/dev/null
}

# The tournament: six strategies under 5% noise, then the 81 memory-one
# strategies whose chances are 0, 0.5 or 1.
run "$tournament" --seed 1 --repetitions 2000 --rounds 100 --noise 0.05 \
  tft pavlov gtft alld allc extort2 \
  --svg "$folder/noise-heatmap.svg" --boxplot "$folder/noise-boxplot.svg"
run "$tournament" --seed 1 --repetitions 20 --rounds 50 --noise 0.01 memone-grid:step=0.5 \
  --svg "$folder/tournament-heatmap-81.svg" --boxplot "$folder/tournament-intervals-81.svg"

# Ecology: one seed, and thirty seeds with noise drawn as a band.
run "$evolve" ecology --seed 1 --generations 200 'tft*9' 'alld*1' 'pavlov*2' \
  --svg "$folder/evolve-ecology.svg"
run "$evolve" ecology --seed 1 --generations 1000 --noise 0.05 --repetitions 20 --runs 30 \
  tft gtft pavlov alld allc --svg "$folder/evolve-ecology-runs.svg"

# Moran: one defector among nine tit-for-tat players, then with mutation.
run "$evolve" moran --seed 1 --runs 10000 'alld*1' 'tft*9' --svg "$folder/evolve-moran.svg"
run "$evolve" moran --seed 1 --runs 200 --generations 20000 --mutation 0.01 \
  'alld*10' 'tft*10' 'pavlov*10' --svg "$folder/evolve-moran-mutation.svg"

# The page of a run with every figure, as a browser shows it.
if command -v chromium >/dev/null; then
  run "$tournament" --seed 1 --repetitions 200 --rounds 100 --noise 0.05 \
    tft pavlov gtft alld allc extort2 --html "$scratch/report.html"
  printf '+ chromium --headless --screenshot %s\n' "$folder/report-page.png"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,1060 \
    --screenshot="$folder/report-page.png" "file://$scratch/report.html" 2>/dev/null
fi
