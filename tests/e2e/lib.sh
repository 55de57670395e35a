# What every end-to-end script shares, sourced first after `set -u`:
#
#   source "$(dirname "$0")/lib.sh"
#
# A scratch directory $work, removed at exit; fail, which notes a failure
# and lets the script go on to its other checks (its status is then
# $failed); skip and require_tools, which end it as skipped (status 77,
# which ctest reports as skipped, never as passed); a program run with its
# outputs captured; and the checks that several scripts make.

work=$(mktemp -d)
# shellcheck disable=SC2034  # the sourcing script's status
failed=0
# Put before every failure and skip line: the case a script checks, say.
fail_context=""

# A script that must undo more than its files (a mount, an installed
# package) defines on_exit, which runs before $work goes.
leave_work() {
  declare -F on_exit >/dev/null && on_exit
  rm -rf "$work"
}
trap leave_work EXIT

fail() {
  echo "FAIL: ${fail_context:+$fail_context: }$*"
  # shellcheck disable=SC2034  # the sourcing script's status
  failed=1
}
skip() {
  echo "${fail_context:+$fail_context: }skipped: $*"
  exit 77
}

# require_tools TOOL...: skips the script when a tool is missing, naming
# each one and the Debian package that brings it (scripts/install-deps
# installs them for `make test`).
require_tools() {
  local -A package=([python3]=python3 [rsvg-convert]=librsvg2-bin [groff]=groff-base
                    [lintian]=lintian [dpkg-buildpackage]=dpkg-dev [apt-get]=apt
                    [strace]=strace [slurmctld]=slurm-wlm [slurmd]=slurm-wlm
                    [sbatch]=slurm-wlm [squeue]=slurm-wlm [scancel]=slurm-wlm [sinfo]=slurm-wlm
                    [munged]=munge [parallel]=parallel [rsync]=rsync [ssh]=openssh-client
                    [ssh-keygen]=openssh-client [/usr/sbin/sshd]=openssh-server
                    [chromium]=chromium)
  local tool missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool (${package[$tool]:-no Debian package known})")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local text
    text=$(printf ', %s' "${missing[@]}")
    skip "missing ${text:2}"
  fi
}

# capture NAME SECONDS COMMAND ARG...: runs COMMAND for at most SECONDS,
# its standard output in $work/NAME.out, its standard error in
# $work/NAME.err, its exit status in $status; standard input is the
# caller's.
capture() {
  local name=$1 seconds=$2
  shift 2
  timeout "$seconds" "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

# expect_status CODE [WHAT]: the last run ended with status CODE.
expect_status() {
  [ "$status" = "$1" ] || fail "${2:+$2: }exit status $status, expected $1"
}

# expect_quiet_success STDERR_FILE [WHAT]: the last run ended with status 0
# and wrote nothing to standard error.
expect_quiet_success() {
  expect_status 0 "${2:-}"
  [ -s "$1" ] && fail "${2:+$2: }standard error should be empty but holds: $(head -n 5 "$1")"
}

# expect_lines FILE LINE...: FILE holds exactly these lines (none: empty).
expect_lines() {
  local file=$1 expected
  shift
  expected=$(printf '%s\n' "$@")
  [ $# = 0 ] && expected=""
  [ "$(cat "$file")" = "$expected" ] || fail "$file holds '$(cat "$file")', expected '$expected'"
}

# expect_usage_error NAME PROGRAM MESSAGE: the run captured as NAME was
# refused as a research program refuses a command line: status 2, nothing
# on standard output, and on standard error "PROGRAM: MESSAGE" and the hint
# to try --help, nothing else.
expect_usage_error() {
  local name=$1 program=$2 message=$3
  expect_status 2 "$name"
  [ -s "$work/$name.out" ] && fail "$name: standard output is not empty"
  local expected="$program: $message
Try '$program --help' for more information."
  [ "$(cat "$work/$name.err")" = "$expected" ] ||
    fail "$name: standard error holds '$(cat "$work/$name.err")', expected '$expected'"
}

# wait_for_temporary TARGET: waits until a temporary file beside TARGET
# exists (the run has checked its command line and planned its files);
# fails after 10 s.
wait_for_temporary() {
  local dir base tries=0
  dir=$(dirname "$1")
  base=$(basename "$1")
  until compgen -G "$dir/.$base.*" >/dev/null; do
    tries=$((tries + 1))
    [ $tries -gt 1000 ] && return 1
    sleep 0.01
  done
}
