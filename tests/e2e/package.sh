#!/usr/bin/env bash
# Builds the Debian packages with `make package`, dilemma and
# python3-dilemma, checks that lintian finds nothing to say about either,
# installs both with apt-get, plays a game with /usr/games/dilemma, runs
# /usr/games/dilemma-tournament --help, plays a tournament with the module
# that /usr/bin/python3 finds in /usr/lib/python3/dist-packages, and removes
# both packages again.
#
#   package.sh SOURCE_DIR
#
# Installing a package needs root, dpkg-buildpackage, lintian and apt-get;
# without them the test is skipped (status 77). A dilemma or python3-dilemma
# package that was installed before the test is left alone: the test is
# skipped then too.
set -u
source "$(dirname "$0")/lib.sh"
checker=$(cd "$(dirname "$0")" && pwd)/installed_module.py
source_dir=$1
[ "$(id -u)" = 0 ] || skip "not root"
require_tools dpkg-buildpackage lintian apt-get
packages=(dilemma python3-dilemma)
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 && skip "a $package package is installed already"
done

installed=0
# shellcheck disable=SC2317  # lib.sh calls it at exit
on_exit() {
  [ $installed = 1 ] && apt-get remove -y -q "${packages[@]}" >/dev/null 2>&1
}

if ! make -C "$source_dir" package BUILD_DIR="$work/build" >"$work/package.log" 2>&1; then
  echo "make package failed:"
  tail -n 30 "$work/package.log"
  exit 1
fi
debs=()
for package in "${packages[@]}"; do
  deb=$(ls "$work"/build/package/"$package"_*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] || { echo "make package left no ${package}_*.deb"; exit 1; }
  debs+=("$deb")
  # lintian: no error, no warning (information tags are not printed).
  lintian_output=$(lintian "$deb" 2>/dev/null)
  [ -z "$lintian_output" ] || fail "lintian reports on $package: $lintian_output"
done

if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${debs[@]}" >"$work/install.log" 2>&1; then
  echo "apt-get install failed:"
  tail -n 20 "$work/install.log"
  exit 1
fi
installed=1

# Player 1 always defects, player 2 always cooperates, then "n" ends the run.
printf '1\n2\nn\n' | timeout 60 /usr/games/dilemma >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" = 0 ] || fail "/usr/games/dilemma: exit status $status"
[ -s "$work/stderr" ] && fail "/usr/games/dilemma: standard error holds '$(head -n 3 "$work/stderr")'"
grep -q '^ >>>Player1 Total Score=  50'$'\r''$' "$work/stdout" ||
  fail "/usr/games/dilemma: no total of 50 for the defector"

timeout 60 /usr/games/dilemma-tournament --help >"$work/help" 2>&1
status=$?
[ "$status" = 0 ] || fail "/usr/games/dilemma-tournament --help: exit status $status"
head -n 1 "$work/help" | grep -q '^Usage: dilemma-tournament' ||
  fail "/usr/games/dilemma-tournament --help: first line '$(head -n 1 "$work/help")'"
[ -f /usr/share/man/man6/dilemma.6.gz ] || fail "the manual page is not installed compressed"

# The module where Debian's interpreter finds it without help: a clean
# environment, no PYTHONPATH, in a folder of neither tree.
module_dir=/usr/lib/python3/dist-packages/dilemma
[ -f $module_dir/__init__.py ] || fail "python3-dilemma: no $module_dir/__init__.py"
dpkg -S $module_dir/__init__.py 2>/dev/null | grep -q '^python3-dilemma:' ||
  fail "$module_dir/__init__.py is not python3-dilemma's"
(cd "$work" && env -i PATH=/usr/bin:/bin timeout 300 /usr/bin/python3 -B - \
  /usr/lib/python3/dist-packages /usr/games/dilemma-tournament \
  <"$checker" >"$work/python.out" 2>&1) ||
  fail "the packaged Python module: $(cat "$work/python.out")"

if DEBIAN_FRONTEND=noninteractive apt-get remove -y -q "${packages[@]}" >"$work/remove.log" 2>&1; then
  installed=0
  [ -e /usr/games/dilemma ] && fail "/usr/games/dilemma is still there after the removal"
  [ -e $module_dir ] && fail "$module_dir is still there after the removal"
else
  fail "apt-get remove failed: $(tail -n 5 "$work/remove.log")"
fi
exit $failed
