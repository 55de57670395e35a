#!/usr/bin/env bash
# Configures and builds the project in a temporary directory as if the
# research programs' package were not installed (CMake told not to find
# nlohmann-json): the configuration says in one line what is left out and
# which package brings it, only the game is built, and it plays a game
# byte for byte as its transcript has it.
#
#   game_only_build.sh CMAKE SOURCE_DIR CXX_COMPILER TRANSCRIPTS_DIR
set -u
source "$(dirname "$0")/lib.sh"
cmake=$1 source=$2 cxx=$3 transcripts=$4

if ! "$cmake" -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
     -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON \
     >"$work/configure.out" 2>"$work/configure.err"; then
  echo "configuring without nlohmann-json failed:"
  cat "$work/configure.out" "$work/configure.err"
  exit 1
fi
# The one line, on standard error, whatever else CMake said.
notice=$(grep -c 'dilemma-tournament' "$work/configure.err")
[ "$notice" = 1 ] || fail "configure: $notice lines name the programs left out, expected 1"
expected="dilemma: building the game only: dilemma-tournament and dilemma-evolve need"
expected+=" nlohmann-json3-dev (apt-get install nlohmann-json3-dev)"
grep -qxF "$expected" "$work/configure.err" ||
  fail "configure: no line '$expected' in: $(cat "$work/configure.err")"

if ! "$cmake" --build "$work/build" -j 2 >"$work/build.log" 2>&1; then
  echo "building without nlohmann-json failed:"
  tail -n 30 "$work/build.log"
  exit 1
fi
[ -x "$work/build/dilemma" ] || fail "the game was not built"
for program in dilemma-tournament dilemma-evolve; do
  [ -e "$work/build/$program" ] && fail "$program was built without its package"
done

capture game 60 "$work/build/dilemma" <"$transcripts/alld_vs_allc.stdin"
expect_quiet_success "$work/game.err" "the game"
cmp -s "$work/game.out" "$transcripts/alld_vs_allc.stdout" ||
  fail "the game differs from alld_vs_allc.stdout"

# Installing it installs the game and its page alone.
"$cmake" --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
installed=$(cd "$work/prefix" && find bin share/man -type f | sort | tr '\n' ' ')
[ "$installed" = "bin/dilemma share/man/man6/dilemma.6 " ] ||
  fail "installed programs and pages: '$installed', expected bin/dilemma and its page"
exit $failed
