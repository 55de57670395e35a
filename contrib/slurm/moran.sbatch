#!/bin/bash
#SBATCH --job-name=moran
#SBATCH --array=1-4
#SBATCH --cpus-per-task=8
#SBATCH --time=01:00:00
#SBATCH --output=logs/moran-%a.log
# Shard $SLURM_ARRAY_TASK_ID of the Moran runs, written to the shard folder.
# sbatch hands the submitting shell's variables on, so SHARDS (the array's
# size), SEED, RUNS, POPULATION and SHARD_DIR change the runs.
read -ra population <<<"${POPULATION:-alld*1 tft*9}"
dilemma-evolve moran --seed "${SEED:-1}" --runs "${RUNS:-1000000}" \
    --jobs "$SLURM_CPUS_PER_TASK" \
    --shard "$SLURM_ARRAY_TASK_ID/${SHARDS:-4}" \
    --json "${SHARD_DIR:-shards}/moran-$SLURM_ARRAY_TASK_ID.json" "${population[@]}"
