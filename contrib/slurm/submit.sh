#!/bin/bash
# Submits a recipe's shards as a job array and its merge as a job that runs
# once every one of them has succeeded, from the folder the results go to.
# Prints the array's job id, then the merge's.
#
#   submit.sh tournament|moran [TASKS]
#
# TASKS (say 3, or 3,7) submits only those shards again, for a shard that
# failed: its merge never runs, so scancel that first.
set -eu
recipes=$(dirname "$0")
shards=${SHARD_DIR:-shards}
case ${1:-} in
  tournament)
    merge="dilemma-tournament --merge $shards/shard-*.json"
    merge+=" --csv grid.csv --json grid.json --svg grid.svg >grid.txt" ;;
  moran)
    merge="dilemma-evolve --merge $shards/moran-*.json --json moran.json"
    merge+=" --csv moran.csv --svg moran.svg --summary-csv fixation.csv >moran.txt" ;;
  *)
    echo "usage: submit.sh tournament|moran [TASKS]" >&2
    exit 2 ;;
esac
mkdir -p logs "$shards"
array=$(sbatch --parsable ${2:+"--array=$2"} "$recipes/$1.sbatch")
echo "$array"
sbatch --parsable --dependency="afterok:$array" --job-name="$1-merge" \
    --output="logs/$1-merge-%j.log" --wrap "$merge"
