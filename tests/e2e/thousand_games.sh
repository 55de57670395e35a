#!/usr/bin/env bash
# Plays 1002 games in one run: 1000 games of ALLD against ALLC fill both
# move histories (10000 rounds), then two more games are played that are no
# longer recorded. Both extra games list the histories first (one line of
# 200001 characters per player) and put one player on Mega Memory, whose
# counts must stay at the full histories' 10000 rounds.
#
#   thousand_games.sh DILEMMA
set -u
source "$(dirname "$0")/lib.sh"
dilemma=$1

# --- input -----------------------------------------------------------------
{
  for ((g = 1; g <= 1000; g++)); do printf '1\n2\ny\n'; done
  printf '10\n9\n1\n'                      # game 1001: Mega Memory vs ALLD
  for ((r = 1; r <= 10; r++)); do printf '0\n'; done
  printf 'y\n'
  printf '10\n1\n9\n'                      # game 1002: ALLD vs Mega Memory
  for ((r = 1; r <= 10; r++)); do printf '1\n'; done
  printf 'n\n'
} >"$work/stdin"

# --- expected standard output ---------------------------------------------
line() { printf ' %s\r\n' "$1"; }
empty() { printf '\r\n'; }
sep32=--------------------------------
sep52=----------------------------------------------------
pad80() { printf ' %-80s\r\n' "$1"; }
ask() {
  line "Please Choose Strategy for player$1"
  line "(1) ALLD(ALL DEFECT)"
  line "(2) ALLC(ALl COOPERATE)"
  line "(3) TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)"
  line "(4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' "
  line "(5) Tf2T(cooperates except if opponent has DEFECTED 2 consecutive times"
  line "(6) Spiteful(Cooprates until opponent has defected,after that,always defects)"
  line "(7) Random Choice(use random number to decide, 50% probability each)"
  line "(8) Stochastic Strategy(y,p,q)"
  line "(9) Make Choice based on opponent's moves in previous games"
  line "(10) Print Player1 and Player2 all the previous choices"
  line "(11) TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)"
  line "$sep32"
}
header() {
  line "$sep52"; empty
  line "Player1 Strategy:"; pad80 "$1"; empty
  line "Player2 Strategy:"; pad80 "$2"; empty
}
report() {
  line ">>>Player1 Total Score=  $1"
  line ">>>Player2 Total Score=  $2"
  line ">>>Sum of Player1 and Player2 Total Score=  $(($1 + $2))"
  line "$sep52"
  line "type 'y' to run again, otherwise type any key to exit"
}
repeat() { # TEXT COUNT
  local s=$1 n=$2 out=
  while ((n > 0)); do
    ((n & 1)) && out+=$s
    s+=$s
    ((n >>= 1))
  done
  printf '%s' "$out"
}
defect_slots=$(repeat 'Defect              ' 10000)
cooperate_slots=$(repeat 'Cooperate           ' 10000)
listing() {
  line "Player1 All the previous Moves"; line "$defect_slots"; empty
  line "Player2 All the previous Moves"; line "$cooperate_slots"; empty
}
mega() { # PLAYER DEFECTED COOPERATED
  empty
  line "Your opponent has Defected:  $2   Cooperated:  $3"
  line "Please select choice for Player$1"
  line "0 --- Cooperate"
  line "1 --- Defect"
  line "3---Play what the opponent has most played"
  line "4---Play opposite to what the opponent has most played"
}
alld=ALLD"(always defect)"
allc=ALLC"(always corporate)"
mm="Mega Memory,make choice based on opponent all previous moves"
{
  for ((g = 1; g <= 1000; g++)); do
    line "$sep32"; ask 1; ask 2; header "$alld" "$allc"
    for ((i = 1; i <= 10; i++)); do
      line "Player1 score= 5 ( Defect   ), player2 score= 0 ( Cooperate),i= $i"
    done
    report 50 0
  done
  line "$sep32"; ask 1; listing; ask 1; ask 2; header "$mm" "$alld"
  for ((i = 1; i <= 10; i++)); do
    mega 1 0 10000
    line "Player1 score= 0 ( Cooperate), player2 score= 5 ( Defect   ),i= $i"
  done
  report 0 50
  line "$sep32"; ask 1; listing; ask 1; ask 2; header "$alld" "$mm"
  for ((i = 1; i <= 10; i++)); do
    mega 2 10000 0
    line "Player1 score= 1 ( Defect   ), player2 score= 1 ( Defect   ),i= $i"
  done
  report 10 10
} >"$work/expected"

# --- run and compare ---------------------------------------------------------
"$dilemma" <"$work/stdin" >"$work/stdout" 2>"$work/stderr"
status=$?
expect_quiet_success "$work/stderr"
if ! cmp -s "$work/stdout" "$work/expected"; then
  fail "standard output differs from the expected 1002-game transcript:"
  cmp "$work/stdout" "$work/expected"
  echo "lines: $(wc -l <"$work/stdout") written, $(wc -l <"$work/expected") expected"
  echo "listing lines (length without CR LF):"
  grep -a -n 'All the previous Moves' -A1 "$work/stdout" | grep -av 'All the previous' |
    awk '{ print "  " length($0) - 1 }' | head -n 4
  diff <(cut -c1-120 "$work/expected") <(cut -c1-120 "$work/stdout") | head -n 20
fi
exit $failed
