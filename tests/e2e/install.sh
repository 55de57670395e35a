#!/usr/bin/env bash
# Installs the build into a temporary prefix, plays one game of ALLD against
# ALLC with the installed program found on the PATH, runs the installed
# dilemma-tournament, and checks that both installed manual pages render
# without warnings and fit 80 columns. Where the Python module is built,
# its installed package is checked too: every file of python/dilemma and
# the extension, under the prefix and staged under DESTDIR, and PYTHON
# playing with the installed package from outside the trees.
#
#   install.sh CMAKE BUILD_DIR [PYTHON SOURCE_DIR]
set -u
source "$(dirname "$0")/lib.sh"
checker=$(cd "$(dirname "$0")" && pwd)/installed_module.py
require_tools groff
cmake=$1 build=$2 python=${3:-} source_dir=${4:-}
prefix=$work/prefix

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  echo "cmake --install failed:"
  cat "$work/install.log"
  exit 1
fi
page=$prefix/share/man/man6/dilemma.6
tournament_page=$prefix/share/man/man6/dilemma-tournament.6
for file in "$prefix/bin/dilemma" "$page" "$prefix/bin/dilemma-tournament" "$tournament_page"; do
  [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
[ -x "$prefix/bin/dilemma" ] || { echo "bin/dilemma is not executable"; exit 1; }
[ -x "$prefix/bin/dilemma-tournament" ] || { echo "bin/dilemma-tournament is not executable"; exit 1; }

# --- the installed program plays a scripted game -------------------------
# Player 1 always defects, player 2 always cooperates, then "n" ends the run.
line() { printf ' %s\r\n' "$1"; }
{
  for ((i = 1; i <= 10; i++)); do
    line "Player1 score= 5 ( Defect   ), player2 score= 0 ( Cooperate),i= $i"
  done
  line ">>>Player1 Total Score=  50"
  line ">>>Player2 Total Score=  0"
  line ">>>Sum of Player1 and Player2 Total Score=  50"
  line "----------------------------------------------------"
  line "type 'y' to run again, otherwise type any key to exit"
} >"$work/expected_tail"

(cd "$work" && printf '1\n2\nn\n' | PATH="$prefix/bin:$PATH" timeout 60 dilemma \
  >"$work/stdout" 2>"$work/stderr")
status=$?
expect_quiet_success "$work/stderr" "installed dilemma"
first=$(head -n 1 "$work/stdout")
if [ "$first" != $' --------------------------------\r' ]; then
  fail "installed dilemma: first line is '$first', expected the 32-hyphen separator"
fi
tail -n 15 "$work/stdout" >"$work/stdout_tail"
if ! cmp -s "$work/stdout_tail" "$work/expected_tail"; then
  fail "installed dilemma: the rounds and totals differ from the expected ones:"
  diff <(cat -A "$work/expected_tail") <(cat -A "$work/stdout_tail") | head -n 20
fi

# --- the installed tournament program runs from the PATH -------------------
version=$(cd "$work" && PATH="$prefix/bin:$PATH" timeout 60 dilemma-tournament --version 2>&1)
if [ "$(head -n 1 <<<"$version")" != "dilemma-tournament 1.0.0" ] ||
   ! grep -q 'MIT License' <<<"$version"; then
  fail "installed dilemma-tournament --version prints '$version'"
fi
(cd "$work" && PATH="$prefix/bin:$PATH" timeout 60 dilemma-tournament --seed 1 --repetitions 1 \
  alld allc >"$work/tournament.out" 2>&1)
status=$?
if [ "$status" != 0 ] || ! grep -q '^   1  alld ' "$work/tournament.out"; then
  fail "installed dilemma-tournament: exit status $status, output:"
  head -n 5 "$work/tournament.out"
fi

# --- the installed evolution program, once the Moran engine is built --------
if [ -f "$prefix/bin/dilemma-evolve" ]; then
  version=$(cd "$work" && PATH="$prefix/bin:$PATH" timeout 60 dilemma-evolve --version 2>&1)
  if [ "$(head -n 1 <<<"$version")" != "dilemma-evolve 1.0.0" ] || ! grep -q "MIT License" <<<"$version"; then
    fail "installed dilemma-evolve --version prints '$version'"
  fi
fi

# --- the installed Python package ------------------------------------------
# check_package DIR WHAT: DIR holds the extension and every file of the
# package in the source tree.
check_package() {
  local dir=$1 what=$2 file
  compgen -G "$dir/_dilemma*.so" >/dev/null || fail "$what: no extension _dilemma*.so in $dir"
  for file in "$source_dir"/python/dilemma/*.py "$source_dir"/python/dilemma/*.pyi \
              "$source_dir"/python/dilemma/py.typed; do
    [ -e "$file" ] || continue
    cmp -s "$file" "$dir/$(basename "$file")" || fail "$what: $(basename "$file") not installed in $dir"
  done
}
if [ -n "$python" ]; then
  packages=$prefix/lib/python3/dist-packages
  check_package "$packages/dilemma" "cmake --install"
  # A staged install: the package under DESTDIR.
  if DESTDIR=$work/stage "$cmake" --install "$build" --prefix /opt/dilemma >"$work/stage.log" 2>&1; then
    check_package "$work/stage/opt/dilemma/lib/python3/dist-packages/dilemma" "DESTDIR install"
  else
    fail "cmake --install with DESTDIR failed: $(tail -n 5 "$work/stage.log")"
  fi
  # A clean environment, in a folder of neither tree: only the installed
  # package can be imported.
  (cd "$work" && env -i PATH=/usr/bin:/bin PYTHONPATH="$packages" timeout 300 \
    "$python" -B - "$packages" "$prefix/bin/dilemma-tournament" \
    <"$checker" >"$work/python.out" 2>&1) ||
    fail "the installed Python module: $(cat "$work/python.out")"
fi

# --- the installed manual pages render cleanly ---------------------------
# check_page PAGE NAME_LINE: no warnings, the NAME line, at most 80 columns.
check_page() {
  local page=$1 name_line=$2 base
  base=$(basename "$page")
  if ! groff -man -Tutf8 -ww -z "$page" 2>"$work/warnings" || [ -s "$work/warnings" ]; then
    fail "groff warns about $base:"
    cat "$work/warnings"
  fi
  LC_ALL=C groff -man -Tascii -P-cbou "$page" >"$work/page.txt" 2>/dev/null
  grep -qx "       $name_line" "$work/page.txt" ||
    fail "the rendered $base lacks its NAME line"
  wide=$(LC_ALL=C awk 'length($0) > 80' "$work/page.txt")
  if [ -n "$wide" ]; then
    fail "rendered $base lines wider than 80 columns:"
    printf '%s\n' "$wide"
  fi
}
check_page "$page" "dilemma - play the iterated Prisoner's Dilemma between two strategies"
check_page "$tournament_page" \
  "dilemma-tournament - round robin of the strategies of the dilemma game"
check_page "$prefix/share/man/man6/dilemma-evolve.6" \
  "dilemma-evolve - evolution of the strategies of the dilemma game"
exit $failed
