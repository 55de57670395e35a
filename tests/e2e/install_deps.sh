#!/usr/bin/env bash
# scripts/install-deps against a made-up dpkg database and a stand-in
# apt-get (and sudo) that only note how they were called: what it reports,
# what it would install and how, and what it says without apt-get.
#
#   install_deps.sh SOURCE_DIR
set -u
source "$(dirname "$0")/lib.sh"
script=$1/scripts/install-deps

# database DIR PACKAGE...: a dpkg database in which exactly PACKAGEs are
# installed; g++, when not among them, is there but removed, which counts
# as missing.
database() {
  local dir=$1 package
  shift
  mkdir -p "$dir/updates" "$dir/info"
  : >"$dir/status"
  for package in "$@"; do
    printf 'Package: %s\nStatus: install ok installed\nVersion: 1\nArchitecture: all\n\n' \
      "$package" >>"$dir/status"
  done
  [[ " $* " == *" g++ "* ]] ||
    printf 'Package: g++\nStatus: deinstall ok config-files\nVersion: 1\nArchitecture: all\n' \
      >>"$dir/status"
}
database "$work/game_tools" cmake make
database "$work/everything" cmake make g++ nlohmann-json3-dev libcli11-dev libboost-math-dev \
  libpng-dev libgif-dev \
  pybind11-dev python3-dev

# Stand-ins that note their arguments, one call a line; apt-get fails when
# asked to through FAIL_APT.
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'STAND_IN'
#!/usr/bin/env bash
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$CALLS"
[ -z "${FAIL_APT:-}" ]
STAND_IN
cat >"$work/bin/sudo" <<'STAND_IN'
#!/usr/bin/env bash
echo "sudo" >>"$CALLS"
exec "$@"
STAND_IN
chmod +x "$work/bin/apt-get" "$work/bin/sudo"

# run NAME ADMINDIR GROUP... [with VAR=VALUE in the environment before]
run() {
  local name=$1 admindir=$2
  shift 2
  : >"$work/$name.calls"
  CALLS="$work/$name.calls" DILEMMA_DPKG_ADMINDIR=$admindir PATH="$work/bin:$PATH" \
    capture "$name" 60 "$script" "$@"
}
# expect NAME STATUS STDERR: the status, nothing on standard output, and
# standard error as given (empty: nothing).
expect() {
  expect_status "$2" "$1"
  [ -s "$work/$1.out" ] && fail "$1: standard output holds '$(head -n 3 "$work/$1.out")'"
  [ "$(cat "$work/$1.err")" = "$3" ] || fail "$1: standard error '$(cat "$work/$1.err")', expected '$3'"
}
expect_calls() {
  [ "$(cat "$work/$1.calls")" = "$2" ] ||
    fail "$1: the stand-ins were called as '$(cat "$work/$1.calls")', expected '$2'"
}

# Report only: the absent package named, nothing installed, status 0.
DILEMMA_NO_INSTALL=1 run report "$work/game_tools" run
expect report 0 "install-deps: missing g++ (not installed: DILEMMA_NO_INSTALL=1)"
expect_calls report ""
DILEMMA_NO_INSTALL=1 run report_build "$work/game_tools" build
expect report_build 0 "install-deps: missing g++ nlohmann-json3-dev libcli11-dev libboost-math-dev libpng-dev libgif-dev pybind11-dev python3-dev (not installed: DILEMMA_NO_INSTALL=1)"

# The browser tests' group, on its own and within test-all but not test.
DILEMMA_NO_INSTALL=1 run report_browser "$work/everything" browser
expect report_browser 0 "install-deps: missing chromium fonts-dejavu-core (not installed: DILEMMA_NO_INSTALL=1)"
DILEMMA_NO_INSTALL=1 run report_test_all "$work/everything" test-all
grep -q ' chromium fonts-dejavu-core ' "$work/report_test_all.err" ||
  fail "test-all does not bring the browser: $(cat "$work/report_test_all.err")"
DILEMMA_NO_INSTALL=1 run report_test "$work/everything" test
grep -q 'chromium' "$work/report_test.err" && fail "test brings the browser"

# Everything present: nothing said, nothing done, whatever the groups.
run present "$work/everything" run build
expect present 0 ""
expect_calls present ""

# Installing: the missing packages, named first, and only those; the
# package lists brought up to date before. Not as root, through sudo.
run install "$work/game_tools" build run
expect install 0 "install-deps: installing g++ nlohmann-json3-dev libcli11-dev libboost-math-dev libpng-dev libgif-dev pybind11-dev python3-dev"
apt_calls="apt-get update -qq (DEBIAN_FRONTEND=noninteractive)
apt-get install -y -qq --no-install-recommends g++ nlohmann-json3-dev libcli11-dev libboost-math-dev libpng-dev libgif-dev pybind11-dev python3-dev (DEBIAN_FRONTEND=noninteractive)"
if [ "$(id -u)" = 0 ]; then
  expect_calls install "$apt_calls"
else
  expect_calls install "sudo
${apt_calls%%$'\n'*}
sudo
${apt_calls#*$'\n'}"
fi

# apt-get refuses: one line, status 1.
FAIL_APT=1 run refused "$work/game_tools" run
expect refused 1 "install-deps: installing g++
install-deps: apt-get could not install g++"

# No apt-get and no dpkg: what is missing is found by its command, named
# in one line, status 1; with the commands there, nothing to say.
mkdir -p "$work/bare" "$work/tools"
for tool in cmake make g++; do
  printf '#!/bin/sh\n' >"$work/tools/$tool"
  chmod +x "$work/tools/$tool"
done
PATH="$work/bare" "$BASH" "$script" run >"$work/no_apt.out" 2>"$work/no_apt.err"
status=$?
expect no_apt 1 "install-deps: no apt-get here; install by hand (Debian names): cmake make g++"
PATH="$work/tools" "$BASH" "$script" run >"$work/no_apt_present.out" 2>"$work/no_apt_present.err"
status=$?
expect no_apt_present 0 ""

# Usage: no group, or an unknown one.
run no_group "$work/everything"
expect no_group 2 "usage: install-deps GROUP... (groups: run build test package cluster browser test-all sanitize bench doc ci all)"
run unknown "$work/everything" run tests
expect unknown 2 "install-deps: unknown group 'tests' (groups: run build test package cluster browser test-all sanitize bench doc ci all)"
exit $failed
