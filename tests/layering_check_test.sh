#!/usr/bin/env bash
# Checks layering_check.sh on small made-up trees: includes down the layers
# pass; an include up, one sideways and an unknown source folder are refused
# with a line naming the file.
set -uo pipefail
check=${1:?usage: layering_check_test.sh LAYERING_CHECK}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree whose every folder includes the one below it.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{console,game,strategies,driver,tournament,tests}
  echo '#include <cstdint>' >"$work/tree/console/a.h"
  echo '#include "console/a.h"' >"$work/tree/game/b.h"
  printf '#include "game/b.h"\n#include "console/a.h"\n' >"$work/tree/strategies/c.cpp"
  printf '#include "strategies/c.h"\n#include "driver/d.h"\n' >"$work/tree/driver/d.cpp"
  echo '#include "strategies/c.h"' >"$work/tree/tournament/e.cpp"
  echo '#include "driver/d.h"' >"$work/tree/tests/t.cpp"
}

# expect NAME STATUS PATTERN: the check's status and a line of its output.
expect() {
  local name=$1 want=$2 pattern=$3 output got
  output=$(bash "$check" "$work/tree" 2>&1)
  got=$?
  if [ "$got" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$output"; then
    echo "FAIL $name: status $got, output: $output"
    failures=$((failures + 1))
  fi
}

make_tree
expect "layers downward" 0 '^$'

make_tree
echo '#include "driver/game_loop.h"' >>"$work/tree/console/a.h"
expect "console includes driver" 1 '^console/a\.h:2: console/ may not include driver/'

make_tree
echo '  #  include "strategies/c.h"' >"$work/tree/game/g.cpp"
expect "game includes strategies" 1 '^game/g\.cpp:1: game/ may not include strategies/'

make_tree
echo '#include "driver/d.h"' >>"$work/tree/tournament/e.cpp"
expect "tournament includes driver" 1 '^tournament/e\.cpp:2: tournament/ may not include driver/'

make_tree
echo '#include "tests/t.h"' >>"$work/tree/strategies/c.cpp"
expect "strategies includes tests" 1 'strategies/ may not include tests/'

make_tree
mkdir "$work/tree/evolve"
echo '#include "research/cli/r.h"' >"$work/tree/evolve/f.cpp"
expect "evolve includes research" 0 '^$'
echo '#include "tournament/e.h"' >>"$work/tree/evolve/f.cpp"
expect "evolve includes tournament" 1 '^evolve/f\.cpp:2: evolve/ may not include tournament/'

# The research rooms: down from the command line to the setup, never up.
make_tree
mkdir -p "$work/tree/research"/{setup,simulation,cli}
echo '#include "strategies/c.h"' >"$work/tree/research/setup/s.h"
echo '#include "research/setup/s.h"' >"$work/tree/research/simulation/m.h"
echo '#include "research/simulation/m.h"' >"$work/tree/research/cli/o.h"
expect "research rooms downward" 0 '^$'
echo '#include "research/cli/o.h"' >>"$work/tree/research/simulation/m.h"
expect "simulation includes cli" 1 '^research/simulation/m\.h:2: research/simulation/ may not include research/cli/'
make_tree
mkdir -p "$work/tree/research/setup"
echo '#include "tournament/e.h"' >"$work/tree/research/setup/s.h"
expect "setup includes tournament" 1 'research/setup/ may not include tournament/'
make_tree
mkdir -p "$work/tree/research/plotting"
echo '#include "game/b.h"' >"$work/tree/research/plotting/p.h"
expect "unknown room" 1 '^research/plotting/: a source folder missing from the layering table'

make_tree
mkdir "$work/tree/plugins"
echo '#include "game/b.h"' >"$work/tree/plugins/f.cpp"
expect "unknown folder" 1 '^plugins/: a source folder missing from the layering table'

[ "$failures" -eq 0 ] && echo "layering check: all cases passed"
exit $((failures > 0))
