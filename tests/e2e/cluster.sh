#!/usr/bin/env bash
# The recipes of contrib/ run as README.md shows them, on a private cluster
# of this one machine: a one-node Slurm with its own munge, and GNU parallel
# over ssh to two private sshds on 127.0.0.1. Every merged result is compared
# with the same run in one piece, byte for byte; a failed shard leaves its
# merge pending, and cancelling it, submitting the shard again and a new
# merge give the same bytes. Every daemon started here is stopped at exit,
# and nothing is written outside the scratch directory (but /run/sshd,
# which sshd insists on, made and removed when it is missing).
#
#   cluster.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE SOURCE_DIR
set -u
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" = 0 ] || skip "needs root: slurmd and sshd run the jobs as their user"
PATH=$PATH:/usr/sbin # the daemons, also when root's PATH leaves it out
require_tools slurmctld slurmd munged sbatch squeue scancel sinfo parallel rsync ssh ssh-keygen \
  /usr/sbin/sshd python3
bin=$(cd "$(dirname "$1")" && pwd)
[ "$(cd "$(dirname "$2")" && pwd)" = "$bin" ] || skip "the two programs are not in one directory"
recipes=$3/contrib
export PATH="$bin:$PATH" HOME="$work/home"
mkdir -p "$HOME"

# spare_ports N: N TCP ports nothing listens on now.
spare_ports() {
  python3 - "$1" <<'PY'
import socket, sys
held = []
for _ in range(int(sys.argv[1])):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
print(" ".join(str(s.getsockname()[1]) for s in held))
PY
}
read -r ctld_port slurmd_port alpha_port beta_port <<<"$(spare_ports 4)"

# --- stopping everything, also when a check fails ----------------------------
made_run_sshd=0
# stop PIDFILE: ends the daemon of PIDFILE and waits until it is gone.
stop() {
  local pid
  [ -s "$1" ] || return 0
  pid=$(cat "$1")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
}
on_exit() {
  trap '' INT TERM HUP # a second signal must not cut the stopping short
  if [ -s "$work/slurm/slurmctld.pid" ]; then
    scancel --quiet --user=root 2>/dev/null
    for _ in $(seq 50); do
      [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
      sleep 0.2
    done
  fi
  stop "$work/slurm/slurmd.pid"
  stop "$work/slurm/slurmctld.pid"
  stop "$work/munge/munged.pid"
  stop "$work/ssh/alpha.pid"
  stop "$work/ssh/beta.pid"
  [ $made_run_sshd = 1 ] && rmdir /run/sshd
}
# Stopped from outside (Ctrl-C, ctest), the daemons are stopped all the same.
trap 'exit 1' INT TERM HUP

# --- munge and Slurm ----------------------------------------------------------
mkdir -p "$work/munge" "$work/slurm/state" "$work/slurm/spool"
# munged wants its socket's folders open to all (every user talks to it).
chmod 755 "$work" "$work/munge"
head -c 1024 /dev/urandom >"$work/munge/key"
chmod 400 "$work/munge/key"
munged --socket="$work/munge/socket" --key-file="$work/munge/key" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" \
  --seed-file="$work/munge/seed" || { fail "munged did not start"; exit 1; }

export SLURM_CONF=$work/slurm/slurm.conf
: >"$work/slurm/plugstack.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=dilemma-test
SlurmctldHost=localhost
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/spool
SlurmctldPidFile=$work/slurm/slurmctld.pid
SlurmdPidFile=$work/slurm/slurmd.pid
SlurmctldLogFile=$work/slurm/slurmctld.log
SlurmdLogFile=$work/slurm/slurmd.log
PlugStackConfig=$work/slurm/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
MinJobAge=3600
SchedulerParameters=sched_interval=1
NodeName=localhost CPUs=128 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
slurmctld -f "$SLURM_CONF" || { fail "slurmctld did not start"; exit 1; }
slurmd -f "$SLURM_CONF" -N localhost || { fail "slurmd did not start"; exit 1; }
for _ in $(seq 300); do
  [ "$(sinfo -h -o %T 2>/dev/null)" = idle ] && break
  sleep 0.1
done
[ "$(sinfo -h -o %T 2>/dev/null)" = idle ] ||
  { fail "the node is not idle: $(sinfo 2>&1; tail -n 5 "$work/slurm/slurmd.log")"; exit 1; }

# wait_jobs ID...: waits (at most a minute) until no job or array task of
# the IDs is pending or running.
wait_jobs() {
  local ids
  ids=$(IFS=,; echo "$*")
  for _ in $(seq 600); do
    squeue -h -r -t PENDING,RUNNING,CONFIGURING,COMPLETING -j "$ids" -o %i 2>/dev/null | grep -q . ||
      return 0
    sleep 0.1
  done
  fail "jobs $ids still pending or running: $(squeue -r -j "$ids" 2>&1)"
}
# job_states ID: the states of the job or of the array's tasks, one a line, sorted.
job_states() { squeue -h -r -t all -j "$1" -o %T | sort | uniq -c | sed 's/^ *//'; }

# same_files REFERENCE_DIR RESULT_DIR FILE...: every FILE is byte for byte
# the same in both.
same_files() {
  local file
  for file in "${@:3}"; do
    cmp -s "$1/$file" "$2/$file" || fail "$2/$file differs from the single run's"
  done
}

# The runs in one piece, with the settings the recipes are given below.
tournament=(--seed 2026 --rounds 10 --repetitions 4 memone-grid:step=0.5)
moran=(--seed 1 --runs 4000 'alld*1' 'tft*9')
mkdir -p "$work/single"
(cd "$work/single" &&
  dilemma-tournament "${tournament[@]}" --csv grid.csv --json grid.json --svg grid.svg >grid.txt &&
  dilemma-evolve moran "${moran[@]}" --json moran.json --csv moran.csv --svg moran.svg \
    --summary-csv fixation.csv >moran.txt) || fail "the single runs failed"
export ENTRIES=memone-grid:step=0.5 REPETITIONS=4 RUNS=4000
tournament_files=(grid.txt grid.csv grid.json grid.svg)
moran_files=(moran.txt moran.json moran.csv moran.svg fixation.csv)

# --- the Slurm job arrays and their merges ------------------------------------
for recipe in tournament moran; do
  fail_context="slurm $recipe"
  mkdir -p "$work/$recipe" && cd "$work/$recipe" || exit 2
  read -r -d '' array merge < <("$recipes/slurm/submit.sh" "$recipe")
  [ -n "$merge" ] || { fail "submit.sh gave no job ids"; continue; }
  wait_jobs "$array" "$merge"
  shards=$([ $recipe = tournament ] && echo 16 || echo 4)
  [ "$(job_states "$array")" = "$shards COMPLETED" ] ||
    fail "the array's tasks ended as: $(job_states "$array")"
  [ "$(job_states "$merge")" = "1 COMPLETED" ] ||
    fail "the merge ended as $(job_states "$merge"): $(cat logs/*merge*.log)"
  [ "$(ls shards | wc -l)" = "$shards" ] || fail "shards: $(ls shards)"
  if [ $recipe = tournament ]; then
    same_files "$work/single" . "${tournament_files[@]}"
  else
    same_files "$work/single" . "${moran_files[@]}"
  fi
done

# --- a shard that fails, and the recovery ------------------------------------
# Shard 3's file cannot be written where a directory stands in its way.
fail_context="slurm recovery"
mkdir -p "$work/recovery/shards/shard-3.json" && cd "$work/recovery" || exit 2
read -r -d '' array merge < <("$recipes/slurm/submit.sh" tournament)
wait_jobs "$array"
[ "$(squeue -h -j "${array}_3" -t all -o %T)" = FAILED ] ||
  fail "shard 3 ended as $(squeue -h -j "${array}_3" -t all -o %T)"
[ "$(job_states "$array")" = "15 COMPLETED
1 FAILED" ] || fail "the array's tasks ended as: $(job_states "$array")"
# The scheduler's next passes find that the merge can never start.
for _ in $(seq 100); do
  [ "$(squeue -h -j "$merge" -o %r)" = DependencyNeverSatisfied ] && break
  sleep 0.1
done
[ "$(squeue -h -j "$merge" -o '%T %r')" = "PENDING DependencyNeverSatisfied" ] ||
  fail "the merge is '$(squeue -h -j "$merge" -o '%T %r')', not pending for ever"
[ -e grid.txt ] && fail "the merge ran without shard 3"
rmdir shards/shard-3.json
scancel "$merge"
read -r -d '' again new_merge < <("$recipes/slurm/submit.sh" tournament 3)
wait_jobs "$again" "$new_merge"
[ "$(job_states "$again")" = "1 COMPLETED" ] || fail "shard 3 again: $(job_states "$again")"
[ "$(job_states "$merge")" = "1 CANCELLED" ] || fail "the first merge: $(job_states "$merge")"
[ "$(job_states "$new_merge")" = "1 COMPLETED" ] || fail "the new merge: $(job_states "$new_merge")"
same_files "$work/single" . "${tournament_files[@]}"

# --- GNU parallel over ssh -----------------------------------------------------
# Two hosts, alpha and beta: an sshd each on 127.0.0.1, each with a home
# of its own where the login starts (and none of the real home's start-up
# files), the programs on its PATH.
fail_context="parallel over ssh"
mkdir -p "$work/ssh" "$work/parallel"
[ -d /run/sshd ] || { mkdir -m 755 /run/sshd && made_run_sshd=1; }
ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/client_key"
cp "$work/ssh/client_key.pub" "$work/ssh/authorized_keys"
: >"$work/ssh/config"
for host in alpha beta; do
  port=$([ $host = alpha ] && echo "$alpha_port" || echo "$beta_port")
  mkdir -p "$work/$host"
  echo 'cd "$HOME"' >"$work/$host/.bashrc"
  cat >"$work/ssh/$host.conf" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $work/ssh/host_key
PidFile $work/ssh/$host.pid
AuthorizedKeysFile $work/ssh/authorized_keys
PermitRootLogin yes
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
SetEnv HOME=$work/$host PATH=$bin:/usr/local/bin:/usr/bin:/bin
CONF
  cat >>"$work/ssh/config" <<CONF
Host $host
  HostName 127.0.0.1
  Port $port
CONF
  /usr/sbin/sshd -f "$work/ssh/$host.conf" -E "$work/ssh/$host.log" ||
    { fail "the sshd of $host did not start"; exit 1; }
done
cat >>"$work/ssh/config" <<CONF
Host *
  User root
  IdentityFile $work/ssh/client_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  BatchMode yes
  LogLevel ERROR
CONF
export PARALLEL_SSH="ssh -F $work/ssh/config"
for host in alpha beta; do
  for _ in $(seq 50); do
    $PARALLEL_SSH $host true 2>/dev/null && break
    sleep 0.1
  done
done
cd "$work/parallel" || exit 2
capture run 120 "$recipes/parallel/run.sh" alpha,beta
[ "$status" = 0 ] || fail "run.sh ended with status $status: $(tail -n 5 "$work/run.err")"
[ "$(ls shard-*.json | wc -l)" = 16 ] || fail "returned shard files: $(ls)"
for host in alpha beta; do
  [ "$(grep -c '^Accepted publickey' "$work/ssh/$host.log")" -gt 2 ] || fail "$host ran no shard"
  left=$(find "$work/$host" -name 'shard-*')
  [ -z "$left" ] || fail "left on $host: $left"
done
compgen -G "$(getent passwd root | cut -d: -f6)/shard-*.json" && fail "shard files in root's home"
same_files "$work/single" . grid.txt grid.csv grid.json
exit $failed
