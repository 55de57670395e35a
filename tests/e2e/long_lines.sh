#!/usr/bin/env bash
# Input lines at the length limit of 1000000000 characters. Slow: each case
# pipes hundreds of megabytes through the program.
#
#   long_lines.sh DILEMMA CASE
#
# CASE is one of:
#   blank_line  400 MB of blanks, then "3" on the same line, at the first menu
#   over_limit  a line of 1000000001 characters at the first menu
set -u
source "$(dirname "$0")/lib.sh"
dilemma=$1 case=$2

blanks() { head -c "$1" /dev/zero | tr '\0' ' '; }

case $case in
  blank_line)
    # Player 1 on tit for tat (opening move 0), player 2 on ALLD.
    { blanks 400000000; printf '3\n0\n1\nn\n'; } |
      "$dilemma" >"$work/stdout" 2>"$work/stderr"
    status=$?
    expect_quiet_success "$work/stderr"
    # Tit for tat opens with cooperation, then copies the defector.
    expected=$(printf ' Player1 Strategy:\r\n %-80s\r\n' 'TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)')
    grep -qaF -- "$expected" "$work/stdout" ||
      fail "player 1 is not on tit for tat"
    for line in ' Player1 score= 0 ( Cooperate), player2 score= 5 ( Defect   ),i= 1' \
                ' Player1 score= 1 ( Defect   ), player2 score= 1 ( Defect   ),i= 10' \
                ' >>>Player1 Total Score=  9'; do
      grep -qaxF -- "$line"$'\r' "$work/stdout" ||
        fail "missing line: $line"
    done
    ;;
  over_limit)
    { head -c 1000000001 /dev/zero | tr '\0' x; printf '\n1\n2\nn\n'; } |
      "$dilemma" >"$work/stdout" 2>"$work/stderr"
    status=$?
    expect_status 2
    mapfile -t lines <"$work/stderr"
    if [ "${#lines[@]}" != 3 ] ||
       ! [[ ${lines[0]} =~ ^At\ line\ [1-9][0-9]*\ of\ file\ driver/[a-z_]+\.cpp\ \(Unit\ 5\)$ ]] ||
       ! [[ ${lines[1]} == "Traceback: not available, "* ]] ||
       [ "${lines[2]}" != "Dilemma runtime error: Reading more data than the record size (RECL)" ]; then
      fail "unexpected report:"
      cat "$work/stderr"
    fi
    if grep -qa 'Please Choose Strategy for player2' "$work/stdout"; then
      fail "the dialogue went on after the over-long line"
    fi
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit $failed
