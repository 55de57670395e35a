#!/bin/bash
# Plays the tournament's shards over ssh, one at a time on each host (the
# program installed on every one, no shared file system): --return fetches
# each shard file back here and --cleanup removes it from the host. Then
# merges them here.
#
#   run.sh HOST[,HOST...]        or   HOSTS=alpha,beta run.sh
#
# SHARDS, SEED, ROUNDS, REPETITIONS, JOBS and ENTRIES change the run. On
# the hosts the shards run in the home directory. parallel reaches them
# with the ssh command in PARALLEL_SSH, if set.
set -eu
hosts=${1:-${HOSTS:?usage: run.sh HOST[,HOST...]}}
shards=${SHARDS:-16}
parallel -j 1 --sshlogin "$hosts" --return shard-{}.json --cleanup \
    dilemma-tournament --seed "${SEED:-2026}" --rounds "${ROUNDS:-10}" \
        --repetitions "${REPETITIONS:-100}" --jobs "${JOBS:-8}" \
        --shard "{}/$shards" --json shard-{}.json "${ENTRIES:-memone-grid:step=0.25}" \
    ::: $(seq "$shards")
dilemma-tournament --merge shard-*.json --csv grid.csv --json grid.json >grid.txt
