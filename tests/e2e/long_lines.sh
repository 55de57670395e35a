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
dilemma=$1 case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

blanks() { head -c "$1" /dev/zero | tr '\0' ' '; }
failed=0

case $case in
  blank_line)
    # Player 1 on tit for tat (opening move 0), player 2 on ALLD.
    { blanks 400000000; printf '3\n0\n1\nn\n'; } |
      "$dilemma" >"$work/stdout" 2>"$work/stderr"
    status=$?
    if [ "$status" != 0 ]; then
      echo "exit status $status, expected 0"
      failed=1
    fi
    if [ -s "$work/stderr" ]; then
      echo "standard error should be empty but holds:"
      head -n 5 "$work/stderr"
      failed=1
    fi
    # Tit for tat opens with cooperation, then copies the defector.
    expected=$(printf ' Player1 Strategy:\r\n %-80s\r\n' 'TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)')
    if ! grep -qaF -- "$expected" "$work/stdout"; then
      echo "player 1 is not on tit for tat"
      failed=1
    fi
    for line in ' Player1 score= 0 ( Cooperate), player2 score= 5 ( Defect   ),i= 1' \
                ' Player1 score= 1 ( Defect   ), player2 score= 1 ( Defect   ),i= 10' \
                ' >>>Player1 Total Score=  9'; do
      if ! grep -qaxF -- "$line"$'\r' "$work/stdout"; then
        echo "missing line: $line"
        failed=1
      fi
    done
    ;;
  over_limit)
    { head -c 1000000001 /dev/zero | tr '\0' x; printf '\n1\n2\nn\n'; } |
      "$dilemma" >"$work/stdout" 2>"$work/stderr"
    status=$?
    if [ "$status" != 2 ]; then
      echo "exit status $status, expected 2"
      failed=1
    fi
    mapfile -t lines <"$work/stderr"
    if [ "${#lines[@]}" != 3 ] ||
       ! [[ ${lines[0]} =~ ^At\ line\ [1-9][0-9]*\ of\ file\ driver/[a-z_]+\.cpp\ \(Unit\ 5\)$ ]] ||
       ! [[ ${lines[1]} == "Traceback: not available, "* ]] ||
       [ "${lines[2]}" != "Dilemma runtime error: Reading more data than the record size (RECL)" ]; then
      echo "unexpected report:"
      cat "$work/stderr"
      failed=1
    fi
    if grep -qa 'Please Choose Strategy for player2' "$work/stdout"; then
      echo "the dialogue went on after the over-long line"
      failed=1
    fi
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit $failed
