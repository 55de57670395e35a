#!/usr/bin/env bash
# Runs the program while the operating system refuses it something, and
# checks the report on standard error and the exit status.
#
#   fault_injection.sh DILEMMA CASE
#
# CASE is one of:
#   stdout_full      standard output on /dev/full
#   stdout_closed    standard output closed
#   stdin_closed     standard input closed
#   reader_gone      standard output a pipe whose reader stops after 100 bytes
#   file_too_large   standard output a file at its size limit (ulimit -f)
#   memory_exhausted a line too long for the address space (ulimit -v)
set -u
source "$(dirname "$0")/lib.sh"
dilemma=$1 case=$2
fail_context=$case

locus_in='^At line [1-9][0-9]* of file [a-z_]+/[a-z_]+\.cpp \(Unit 5\)$'
locus_out='^At line [1-9][0-9]* of file [a-z_]+/[a-z_]+\.cpp \(Unit 6\)$'
traceback='^Traceback: not available, '

# Enough games that the refused output outgrows the 16384 bytes the program
# may hold back: the failure then strikes inside a write statement.
for ((g = 1; g <= 40; g++)); do printf '1\n2\ny\n'; done >"$work/many_games"
printf '1\n2\nn\n' >"$work/one_game"

# expect_report PATTERN...: one extended regular expression per stderr line.
expect_report() {
  mapfile -t lines <"$work/stderr"
  [ "${#lines[@]}" = "$#" ] || fail "standard error has ${#lines[@]} lines, expected $#"
  local k=0
  for pattern in "$@"; do
    [[ "${lines[k]-}" =~ $pattern ]] ||
      fail "stderr line $((k + 1)) is '${lines[k]-}', expected /$pattern/"
    k=$((k + 1))
  done
  if [ "$failed" != 0 ]; then
    echo "standard error:"
    cat "$work/stderr"
  fi
}
# Standard output must hold complete records only.
expect_whole_records() {
  if [ -s "$1" ] && [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" != '\r\n' ]; then
    fail "standard output ends inside a record"
  fi
}

case $case in
  stdout_full)
    "$dilemma" <"$work/many_games" >/dev/full 2>"$work/stderr"
    status=$?
    expect_status 2
    expect_report "$locus_out" "$traceback" '^Dilemma runtime error: No space left on device$'
    # A short session whose output the system never took: the normal end
    # must not pass for a success.
    "$dilemma" <"$work/one_game" >/dev/full 2>"$work/stderr"
    status=$?
    expect_status 2
    expect_report "$traceback" '^Dilemma runtime error: No space left on device$'
    ;;
  stdout_closed)
    "$dilemma" <"$work/many_games" >&- 2>"$work/stderr"
    status=$?
    expect_status 2
    expect_report "$locus_out" "$traceback" '^Dilemma runtime error: Bad file descriptor$'
    ;;
  stdin_closed)
    "$dilemma" <&- >"$work/stdout" 2>"$work/stderr"
    status=$?
    expect_status 2
    expect_report "$locus_in" "$traceback" '^Dilemma runtime error: Bad file descriptor$'
    # The menu was written before the read failed.
    grep -q 'Please Choose Strategy for player1' "$work/stdout" ||
      fail "the menu is missing from standard output"
    expect_whole_records "$work/stdout"
    ;;
  reader_gone)
    # The program ignores SIGPIPE itself, so the closed pipe is a refused
    # write (EPIPE) whatever the shell's own setting.
    "$dilemma" <"$work/many_games" 2>"$work/stderr" | head -c 100 >"$work/stdout"
    status=${PIPESTATUS[0]}
    expect_status 2
    expect_report "$locus_out" "$traceback" '^Dilemma runtime error: Broken pipe$'
    ;;
  file_too_large)
    # The program ignores SIGXFSZ, so writing past the limit is a refused
    # write (EFBIG) instead of a death by signal.
    (ulimit -f 1 && exec "$dilemma") <"$work/many_games" >"$work/stdout" 2>"$work/stderr"
    status=$?
    expect_status 2
    expect_report "$locus_out" "$traceback" '^Dilemma runtime error: File too large$'
    ;;
  memory_exhausted)
    # A 300 MB line cannot be held in 64 MB of address space.
    head -c 300000000 /dev/zero | tr '\0' 7 >"$work/long_line"
    printf '\n' >>"$work/long_line"
    (ulimit -v 65536 && exec "$dilemma") <"$work/long_line" >"$work/stdout" 2>"$work/stderr"
    status=$?
    expect_status 1
    expect_report "$locus_in" "$traceback" '^Operating system error: Cannot allocate memory$' \
      '^Memory allocation failed$'
    expect_whole_records "$work/stdout"
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit $failed
