#!/bin/bash
#SBATCH --job-name=memone-grid
#SBATCH --array=1-16
#SBATCH --cpus-per-task=8
#SBATCH --time=01:00:00
#SBATCH --output=logs/shard-%a.log
# Shard $SLURM_ARRAY_TASK_ID of the tournament, written to the shard folder.
# sbatch hands the submitting shell's variables on, so SHARDS (the array's
# size), SEED, ROUNDS, REPETITIONS, ENTRIES and SHARD_DIR change the run.
read -ra entries <<<"${ENTRIES:-memone-grid:step=0.25}"
dilemma-tournament --seed "${SEED:-2026}" --rounds "${ROUNDS:-10}" \
    --repetitions "${REPETITIONS:-100}" --jobs "$SLURM_CPUS_PER_TASK" \
    --shard "$SLURM_ARRAY_TASK_ID/${SHARDS:-16}" \
    --json "${SHARD_DIR:-shards}/shard-$SLURM_ARRAY_TASK_ID.json" "${entries[@]}"
