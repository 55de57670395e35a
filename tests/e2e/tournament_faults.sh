#!/usr/bin/env bash
# Runs dilemma-tournament while it is interrupted or refused something, and
# checks the exit status, the message, that result files which existed
# before are byte for byte as they were, and that no temporary file stays.
#
#   tournament_faults.sh DILEMMA_TOURNAMENT CASE
#
# CASE is one of:
#   interrupted      SIGINT, SIGTERM and SIGHUP while the matches are played
#   interrupted_writing  SIGTERM while the result files are being written
#   stdout_closed    standard output (and standard input) closed
#   stdout_full      standard output on /dev/full
#   reader_gone      standard output a pipe whose reader has gone
#   same_file        --csv and --svg naming one file
#   bad_second_path  a good --csv beside an impossible --svg
#   threads_refused  ulimit -v too small for more threads: the same results
#   memory_exhausted ulimit -v too small for the tournament
set -u
source "$(dirname "$0")/lib.sh"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case=$2
fail_context=$case
cd "$work" || exit 2

# Result files from an earlier run, which a failed run must leave alone.
printf 'precious,csv\n' >old.csv
printf '<svg>precious</svg>\n' >old.svg
cp old.csv old.csv.orig
cp old.svg old.svg.orig

# expect_stderr LINE...: standard error (the file err) holds exactly these lines.
expect_stderr() { expect_lines err "$@"; }
expect_untouched() {
  cmp -s old.csv old.csv.orig || fail "old.csv changed: '$(head -c 200 old.csv)'"
  cmp -s old.svg old.svg.orig || fail "old.svg changed: '$(head -c 200 old.svg)'"
}
expect_no_temporary() {
  local left
  left=$(ls -A | grep -v -x -E 'old\.(csv|svg)(\.orig)?|out|err|[a-z]+\.(csv|svg|out)')
  [ -z "$left" ] || fail "left behind: $left"
}
# A complete CSV of the three entries alld, allc, tft (seed 1, 100 games
# of 10 rounds per pair): the header and 9 ordered pairs, tft against
# itself last.
expect_complete_csv() {
  [ "$(head -n 1 "$1")" = "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play" ] ||
    fail "$1: header is '$(head -n 1 "$1")'"
  grep -qx 'alld,allc,5,0,0,1,0,1000,100,0,0,1,10,,0,3,0,5,1,100,true' "$1" ||
    fail "$1 lacks the alld,allc row"
  [ "$(wc -l <"$1")" = 10 ] &&
    [ "$(tail -n 1 "$1")" = 'tft,tft,3,1,0,0,0,1000,0,100,0,1,10,,0,3,0,5,1,100,true' ] ||
    fail "$1 is not the whole CSV: $(wc -l <"$1") lines, last '$(tail -n 1 "$1")'"
}

case $case in
  interrupted)
    for signal in INT TERM HUP; do
      number=$(kill -l "$signal")
      # Signals ignored by the test's shell are given back their default.
      env --default-signal=INT,TERM,HUP "$program" --seed 1 --repetitions 100000000 \
        --csv old.csv --svg old.svg alld allc tft >out 2>err &
      pid=$!
      wait_for_temporary old.csv || fail "SIG$signal: the run never started"
      kill -s "$signal" $pid
      wait $pid
      status=$?
      expect_status $((128 + number))
      [ -s out ] && fail "SIG$signal: standard output is not empty"
      expect_stderr
      expect_untouched
      expect_no_temporary
    done
    ;;
  interrupted_writing)
    # Hundreds of entries and a single round: writing the files takes most
    # of the run. The signal goes when the temporary CSV file has its first
    # bytes; if the run got through first, it is tried again.
    entries=()
    for ((k = 1; k <= 400; k++)); do entries+=("stochastic:p=0.$(printf '%05d' $k)1"); done
    caught=0
    for ((attempt = 1; attempt <= 10 && caught == 0; attempt++)); do
      env --default-signal=TERM "$program" --seed 1 --repetitions 1 --rounds 1 \
        --csv old.csv --svg old.svg "${entries[@]}" >out 2>err &
      pid=$!
      until [ -n "$(find . -maxdepth 1 -name '.old.csv.*' -size +0c)" ] ||
            ! kill -0 $pid 2>/dev/null; do
        :
      done
      kill -s TERM $pid 2>/dev/null
      wait $pid
      status=$?
      if [ "$status" = 143 ]; then
        caught=1
        expect_stderr
        expect_untouched
        expect_no_temporary
      else
        expect_status 0
        # Finished first: both files are whole, then the next try.
        [ "$(tail -n 1 old.svg)" = "</svg>" ] || fail "finished run: old.svg not whole"
        [ "$(tail -n 1 old.csv | cut -d, -f1)" = "stochastic:p=0.004001" ] ||
          fail "finished run: old.csv not whole"
        expect_no_temporary
        cp old.csv.orig old.csv
        cp old.svg.orig old.svg
      fi
    done
    [ $caught = 1 ] || fail "no attempt was interrupted while writing"
    ;;
  stdout_closed)
    "$program" --seed 1 --csv new.csv alld allc tft <&- >&- 2>err
    status=$?
    expect_status 1
    expect_stderr "dilemma-tournament: cannot write to standard output: Bad file descriptor"
    expect_complete_csv new.csv
    expect_no_temporary
    ;;
  stdout_full)
    "$program" --seed 1 --csv old.csv alld allc tft >/dev/full 2>err
    status=$?
    expect_status 1
    expect_stderr "dilemma-tournament: cannot write to standard output: No space left on device"
    expect_complete_csv old.csv
    cmp -s old.svg old.svg.orig || fail "old.svg changed"
    expect_no_temporary
    ;;
  reader_gone)
    # The reader closes its end at once; the tournament's work takes longer.
    "$program" --seed 1 --repetitions 20000 --csv old.csv alld allc tft 2>err |
      { exec 0<&-; sleep 2; }
    status=${PIPESTATUS[0]}
    expect_status 1
    expect_stderr "dilemma-tournament: cannot write to standard output: Broken pipe"
    [ "$(grep -c . old.csv)" = 10 ] || fail "old.csv is not the whole CSV: a header and 9 ordered pairs"
    expect_no_temporary
    ;;
  same_file)
    while IFS='|' read -r csv svg message; do
      "$program" --seed 1 --csv "$csv" --svg "$svg" alld allc >out 2>err
      status=$?
      expect_status 2
      expect_stderr "dilemma-tournament: $message"
      [ -s out ] && fail "--csv $csv --svg $svg: standard output is not empty"
      expect_untouched
      expect_no_temporary
    done <<EOF
old.csv|old.csv|--csv "old.csv" and --svg "old.csv" name the same file
old.csv|./old.csv|--csv "old.csv" and --svg "./old.csv" name the same file
new.csv|../$(basename $PWD)/new.csv|--csv "new.csv" and --svg "../$(basename $PWD)/new.csv" name the same file
EOF
    ln -s old.csv link.csv
    "$program" --seed 1 --csv old.csv --svg link.csv alld allc >out 2>err
    status=$?
    rm link.csv
    expect_status 2
    expect_stderr 'dilemma-tournament: --csv "old.csv" and --svg "link.csv" name the same file'
    expect_untouched
    ;;
  bad_second_path)
    "$program" --seed 1 --csv old.csv --svg /nonexistent/x.svg alld allc >out 2>err
    status=$?
    expect_status 2
    expect_stderr 'dilemma-tournament: cannot create "/nonexistent/x.svg": No such file or directory'
    [ -s out ] && fail "standard output is not empty"
    expect_untouched
    expect_no_temporary
    ;;
  threads_refused)
    # 12 MB of address space holds the program but not 15 more thread
    # stacks: the threads that start share the work, with the same results.
    "$program" --seed 5 --jobs 1 --repetitions 3000 random stochastic tft >expected.out 2>err
    (ulimit -v 12000 && exec "$program" --seed 5 --jobs 16 --repetitions 3000 \
      --csv old.csv random stochastic tft) >out 2>err
    status=$?
    expect_status 0
    expect_stderr
    cmp -s out expected.out || fail "results differ from the run with one thread"
    [ "$(grep -c . old.csv)" = 10 ] || fail "old.csv is not the whole CSV: a header and 9 ordered pairs"
    expect_no_temporary
    ;;
  memory_exhausted)
    # 3000 entries plan 4.5 million pairs: more than 200 MB can hold.
    entries=()
    for ((k = 1; k <= 3000; k++)); do entries+=("stochastic:p=0.$(printf '%05d' $k)1"); done
    (ulimit -v 200000 && exec "$program" --seed 1 --repetitions 1 --csv old.csv \
      --svg old.svg "${entries[@]}") >out 2>err
    status=$?
    expect_status 1
    # Refused before any match, the table named.
    [[ $(cat err) == "dilemma-tournament: out of memory: the table of 4501500 pairs of 3000 entries needs 648 MB; this process can have at most "*" (its address-space limit)" ]] ||
      fail "standard error holds '$(cat err)'"
    expect_untouched
    expect_no_temporary
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit $failed
