#!/usr/bin/env bash
# Plays one scripted session through the built program and compares what it
# wrote with the expected transcript, byte for byte.
#
#   run_transcript.sh DILEMMA CASE_DIR NAME
#
# CASE_DIR/NAME.stdin   bytes fed to standard input
# CASE_DIR/NAME.stdout  exact expected standard output
# CASE_DIR/NAME.stderr  expected standard error (absent: must be empty); a
#                       "#" standing for the line number in an "At line # of
#                       file ..." line matches any number
# CASE_DIR/NAME.status  expected exit status (absent: 0)
set -u
dilemma=$1 dir=$2 name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

timeout 60 "$dilemma" <"$dir/$name.stdin" >"$work/stdout" 2>"$work/stderr"
status=$?

failed=0
expected_status=0
[ -f "$dir/$name.status" ] && expected_status=$(tr -d ' \n\r' <"$dir/$name.status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi

if ! cmp -s "$work/stdout" "$dir/$name.stdout"; then
  echo "standard output differs from $name.stdout:"
  cmp "$work/stdout" "$dir/$name.stdout"
  diff <(cat -A "$dir/$name.stdout") <(cat -A "$work/stdout") | head -n 40
  failed=1
fi

if [ -f "$dir/$name.stderr" ]; then
  sed -E 's/^At line [0-9]+ of file /At line # of file /' "$work/stderr" >"$work/stderr.norm"
  if ! cmp -s "$work/stderr.norm" "$dir/$name.stderr"; then
    echo "standard error differs from $name.stderr:"
    diff "$dir/$name.stderr" "$work/stderr.norm" | head -n 20
    failed=1
  fi
elif [ -s "$work/stderr" ]; then
  echo "standard error should be empty but holds:"
  head -n 5 "$work/stderr"
  failed=1
fi
exit $failed
