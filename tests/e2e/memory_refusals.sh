#!/bin/bash
# Runs whose tables cannot fit into the memory the process can have are
# refused before anything is spent: status 1, "out of memory: " and the
# table too large with its size, what the process could have and why;
# nothing written, no temporary file left.
#   memory_refusals.sh DILEMMA-TOURNAMENT DILEMMA-EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
tournament=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
evolve=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$work" || exit 2

# A million distinct entries: generous tit for tat forgiving with every
# chance of six decimals below 1.
awk 'BEGIN { for (k = 0; k < 1000000; k++) printf "gtft:g=0.%06d\n", k }' >million.txt

# refused NAME COMMAND ARG...: runs COMMAND with 1,000,000 kB of address
# space in $work/NAME.{out,err} (status in $status), with a --json result
# file that must not appear.
refused() {
  local name=$1
  shift
  capture "$name" 120 bash -c 'ulimit -v 1000000 && exec "$@"' refusal "$@" --json "$name.json"
}

# expect_refusal NAME PROGRAM TABLE SIZE: the run NAME ended with status 1
# and one line naming TABLE and its SIZE, the limit bounding it, nothing
# else written.
expect_refusal() {
  local name=$1 program=$2 table=$3 size=$4 line
  fail_context=$name
  expect_status 1
  line=$(cat "$work/$name.err")
  [[ $line == "$program: out of memory: $table needs $size"* ]] ||
    fail "standard error holds '$line', expected the table '$table' of $size"
  [[ $line == *"; this process can have at most "*" (its address-space limit)" ]] ||
    fail "standard error holds '$line', without the address-space limit"
  [ "$(wc -l <"$work/$name.err")" = 1 ] || fail "more than one line on standard error"
  [ -s "$work/$name.out" ] && fail "standard output holds '$(head -c 200 "$work/$name.out")'"
  [ -e "$name.json" ] && fail "$name.json was written"
  compgen -G ".$name.json.*" >/dev/null && fail "a temporary file was left: $(ls -A)"
  fail_context=""
}

# Moran, a million entries of one individual each: the table of the
# entries' matches, 10^12 pairs of 33 bytes.
refused moran "$evolve" moran --seed 1 --entries million.txt
expect_refusal moran dilemma-evolve "the table of matches of 1000000 x 1000000 entries" "33 TB"

# The same run in shards refuses alike.
refused moran_shard "$evolve" moran --seed 1 --shard 1/4 --entries million.txt
expect_refusal moran_shard dilemma-evolve "the table of matches of 1000000 x 1000000 entries" "33 TB"

# A tournament of the memory-one grid of step 0.05, 194481 entries: each
# of its 18911526921 pairs kept twice, 72 bytes each.
refused tournament "$tournament" --seed 1 memone-grid:step=0.05
expect_refusal tournament dilemma-tournament \
  "the table of 18911526921 pairs of 194481 entries" "2.7 TB"

# Ecology and the spatial model play the round robin of 14641 entries
# first: 107186761 pairs.
refused ecology "$evolve" ecology --seed 1 memone-grid:step=0.1
expect_refusal ecology dilemma-evolve "the table of 107186761 pairs of 14641 entries" "15 GB"
refused spatial "$evolve" spatial --seed 1 memone-grid:step=0.1
expect_refusal spatial dilemma-evolve "the table of 107186761 pairs of 14641 entries" "15 GB"

exit $failed
