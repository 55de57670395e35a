#!/usr/bin/env bash
# The result files of a research program when their targets are odd: names
# of standard output or standard error, inputs of the run, a target that
# cannot be replaced, system limits, paths with control characters. Each
# case checks the exit status, the message, that every file which existed
# before is byte for byte as it was (a file that standard output or error
# appends to keeps its old bytes first) and that no temporary or backup
# file stays in any directory involved.
#
#   result_safety.sh PROGRAM CASE
#
# PROGRAM is dilemma-tournament or dilemma-evolve. CASE is one of:
#   stdout_names  a result named by any name of standard output's file
#   stderr_names  a result named by any name of standard error's file
#   inputs        a result that is an entries file or a shard file
#   all_or_none   a target that cannot be replaced at commit: none is
#   statuses      ulimit -f, ulimit -n, --help to a failing standard output
#   late_signal   SIGTERM before the renames and at the last one (strace)
#   messages      control characters in a runtime message, "-" for figures
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$program")
case=$2
fail_context="$name $case"
saved=$(mktemp -d)  # the old bytes of files, outside the directories checked
mounted=()
# shellcheck disable=SC2317  # lib.sh calls it at exit
on_exit() {
  local point
  for point in "${mounted[@]}"; do umount "$point"; done
  chattr -R -i "$work" 2>/dev/null
  rm -rf "$saved"
}
cd "$work" || exit 2

case $name in
  dilemma-tournament)
    model=()
    entries=(alld allc tft)
    figures=(--svg --boxplot)
    shard_settings=(--seed 3 --repetitions 20)
    shard_entries=(alld allc tft)
    ;;
  dilemma-evolve)
    model=(ecology)
    entries=(alld tft)
    figures=(--svg)
    shard_settings=(moran --seed 3 --runs 20)
    shard_entries=('alld*2' 'tft*3')
    ;;
  *)
    echo "unknown program $name"
    exit 2
    ;;
esac
run=("${model[@]}" --seed 1 "${entries[@]}")
hint="Try '$name --help' for more information."

# What the run writes when nothing is odd: the report and every result.
"$program" "${run[@]}" >"$saved/report" 2>"$saved/report.err" || fail "plain run: status $?"
for format in csv json; do
  "$program" "${run[@]}" "--$format" - >"$saved/$format" 2>/dev/null ||
    fail "--$format -: status $?"
done
"$program" "${run[@]}" --svg "$saved/svg" >/dev/null 2>&1 || fail "--svg: status $?"
[ -s "$saved/report.err" ] && fail "plain run wrote to standard error: $(cat "$saved/report.err")"

# keep FILE...: remembers the bytes of each file.
keep() {
  local file
  for file in "$@"; do cp "$file" "$saved/kept.${file//\//%}"; done
}
# expect_kept FILE...: each file still holds the bytes keep() remembered.
expect_kept() {
  local file
  for file in "$@"; do
    cmp -s "$file" "$saved/kept.${file//\//%}" || fail "$file changed: '$(head -c 200 "$file")'"
  done
}
# expect_stderr LINE...: standard error (the file err) holds exactly these lines.
expect_stderr() { expect_lines err "$@"; }
# expect_only DIR NAME...: DIR holds exactly these names, hidden ones included.
expect_only() {
  local dir=$1 expected actual
  shift
  expected=$(printf '%s\n' "$@" | sort)
  [ $# = 0 ] && expected=""
  actual=$(ls -A "$dir" | sort)
  [ "$actual" = "$expected" ] || fail "$dir holds '$(echo $actual)', expected '$(echo $expected)'"
}
# expect_bytes FILE PART...: FILE is the concatenation of the files PART...
expect_bytes() {
  local file=$1
  shift
  cmp -s "$file" <(cat "$@") || fail "$file is not $* ($(wc -c <"$file") bytes)"
}

# with_descriptors N COMMAND...: runs COMMAND with descriptors 0 to 2 only
# (those the test runner passes on closed) and at most N of them.
with_descriptors() {
  local limit=$1 fd
  shift
  (
    for fd in $(ls /proc/$BASHPID/fd); do
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    ulimit -n "$limit" && exec "$@"
  )
}

case $case in
  stdout_names)
    # Every name of the file standard output appends to means "-": the
    # result follows the old bytes and the report is left out.
    printf 'earlier line\n' >earlier
    printf 'earlier line\n' >log
    ln -s log log.link
    ln log log.hard
    for path in /dev/stdout /dev/fd/1 /proc/self/fd/1 log log.link log.hard "$work/log"; do
      cp earlier log
      "$program" "${run[@]}" --json "$path" >>log 2>err
      status=$?
      expect_status 0 "--json $path"
      expect_stderr
      expect_bytes log earlier "$saved/json"
      expect_only . earlier log log.link log.hard err
    done
    # Through a pipe, and for the CSV.
    "$program" "${run[@]}" --csv /dev/stdout 2>err | cat >piped
    status=${PIPESTATUS[0]}
    expect_status 0 "--csv /dev/stdout to a pipe"
    expect_bytes piped "$saved/csv"
    # Standard output is taken once: a second name of it is refused.
    cp earlier log
    "$program" "${run[@]}" --csv - --json /dev/stdout >>log 2>err
    status=$?
    expect_status 2
    expect_stderr "$name: options --csv and --json cannot both write to standard output" "$hint"
    expect_bytes log earlier
    # A shard's file on standard output under another name.
    cp earlier log
    "$program" "${shard_settings[@]}" "${shard_entries[@]}" --shard 1/2 --json /dev/stdout \
      >>log 2>err
    status=$?
    expect_status 0 "--shard --json /dev/stdout"
    "$program" "${shard_settings[@]}" "${shard_entries[@]}" --shard 1/2 --json - >shard.json \
      2>/dev/null
    expect_bytes log earlier shard.json
    expect_only . earlier log log.link log.hard err piped shard.json
    ;;
  stderr_names)
    # The result follows the old bytes and the run's messages (a note on
    # the payoffs); the report stays on standard output.
    noted=("${run[@]}" --payoffs 2,0,5,1)
    "$program" "${noted[@]}" --json - >json 2>note
    [ "$(wc -l <note)" = 1 ] || fail "no note on the payoffs: '$(cat note)'"
    "$program" "${noted[@]}" >report 2>/dev/null
    printf 'earlier line\n' >earlier
    for path in /dev/stderr /dev/fd/2 /proc/self/fd/2 err.log; do
      cp earlier err.log
      "$program" "${noted[@]}" --json "$path" >out 2>>err.log
      status=$?
      expect_status 0 "--json $path"
      expect_bytes err.log earlier note json
      expect_bytes out report
      expect_only . earlier err.log json note out report
    done
    ;;
  inputs)
    # A result that is an entries file, under any name: refused before
    # anything runs.
    printf '%s\n' "${entries[@]}" >list
    ln list list.hard
    ln -s list list.link
    keep list
    while IFS='|' read -r option path; do
      "$program" "${model[@]}" --seed 1 --entries list "$option" "$path" >out 2>err
      status=$?
      expect_status 2 "$option $path"
      expect_stderr "$name: $option \"$path\" would overwrite the entries file \"list\""
      [ -s out ] && fail "$option $path: standard output is not empty"
      expect_kept list
      expect_only . list list.hard list.link out err
    done <<EOF
--csv|list
--json|list.hard
--svg|list.link
--json|./list
EOF
    "$program" "${model[@]}" --seed 1 --entries - --csv list <list >out 2>err
    status=$?
    expect_status 2 "--entries -"
    expect_stderr "$name: --csv \"list\" would overwrite the entries file \"-\""
    expect_kept list
    # A shard's own file.
    "$program" "${shard_settings[@]}" --entries list --shard 1/2 --json list.link >out 2>err
    status=$?
    expect_status 2 "--shard"
    expect_stderr "$name: --json \"list.link\" would overwrite the entries file \"list\""
    expect_kept list
    # The shard files of a merge.
    "$program" "${shard_settings[@]}" "${shard_entries[@]}" --shard 1/2 --json s1.json \
      >/dev/null 2>&1 &&
      "$program" "${shard_settings[@]}" "${shard_entries[@]}" --shard 2/2 --json s2.json \
        >/dev/null 2>&1 ||
      fail "shard files not written"
    ln -s s2.json s2.link
    keep s1.json s2.json
    while IFS='|' read -r option path shard; do
      "$program" --merge s1.json s2.json "$option" "$path" >out 2>err
      status=$?
      expect_status 2 "--merge $option $path"
      expect_stderr "$name: $option \"$path\" would overwrite the shard file \"$shard\""
      [ -s out ] && fail "--merge $option $path: standard output is not empty"
      expect_kept s1.json s2.json
      expect_only . list list.hard list.link out err s1.json s2.json s2.link
    done <<EOF
--json|s1.json|s1.json
--csv|s2.link|s2.json
EOF
    # A new file named through a bind mount of its directory.
    mkdir d1 d2
    if mount --bind d1 d2 2>/dev/null; then
      mounted+=("$work/d2")
      cp list d1/list
      keep d1/list
      "$program" "${run[@]}" --csv d1/new.csv --json d2/new.csv >out 2>err
      status=$?
      expect_status 2 "bind mount"
      expect_stderr "$name: --csv \"d1/new.csv\" and --json \"d2/new.csv\" name the same file"
      "$program" "${model[@]}" --seed 1 --entries d1/list --csv d2/list >out 2>err
      status=$?
      expect_status 2 "bind mount"
      expect_stderr "$name: --csv \"d2/list\" would overwrite the entries file \"d1/list\""
      expect_kept d1/list
      expect_only d1 list
    else
      echo "$name $case: bind mount refused here; that part is not checked"
    fi
    ;;
  all_or_none)
    # An immutable target: the other files are not replaced either. It
    # needs root and a file system that takes the attribute (tmpfs does not).
    [ "$(id -u)" = 0 ] || skip "chattr +i needs root"
    place=$work/attributes
    mkdir "$place"
    touch "$place/probe"
    if ! chattr +i "$place/probe" 2>/dev/null; then
      place=$(mktemp -d /var/tmp/result_safety.XXXXXX)
      trap 'cleanup; chattr -R -i "$place" 2>/dev/null; rm -rf "$place"' EXIT
      touch "$place/probe"
      chattr +i "$place/probe" 2>/dev/null || skip "chattr +i refused in $work and $place"
    fi
    chattr -i "$place/probe"
    rm "$place/probe"
    for immutable in old.csv old.svg; do
      printf 'precious,csv\n' >"$place/old.csv"
      printf '<svg>precious</svg>\n' >"$place/old.svg"
      keep "$place/old.csv" "$place/old.svg"
      chattr +i "$place/$immutable"
      "$program" "${run[@]}" --csv "$place/old.csv" --json "$place/new.json" \
        --svg "$place/old.svg" >out 2>err
      status=$?
      chattr -i "$place/$immutable"
      expect_status 1 "$immutable immutable"
      expect_stderr "$name: cannot replace \"$place/$immutable\": Operation not permitted"
      expect_kept "$place/old.csv" "$place/old.svg"
      expect_only "$place" old.csv old.svg
    done

    # The commit waits for the reader of a FIFO (written in place, first):
    # meanwhile a target's directory is moved away, or a temporary file
    # removed. The replaced files are put back.
    rm -rf out err attributes
    mkfifo fifo
    mkdir sub
    printf 'precious,csv\n' >sub/old.csv
    printf '<svg>precious</svg>\n' >old.svg
    keep old.svg
    cp sub/old.csv "$saved/sub.csv"
    "$program" "${run[@]}" --csv sub/old.csv --json fifo --svg old.svg >out 2>err &
    pid=$!
    wait_for_temporary sub/old.csv || fail "the run never started"
    mv sub moved
    mkdir sub
    cat fifo >json
    wait $pid
    status=$?
    expect_status 1 "directory moved"
    expect_stderr "$name: cannot replace \"sub/old.csv\": its directory was moved or removed"
    expect_kept old.svg
    cmp -s moved/old.csv "$saved/sub.csv" || fail "moved/old.csv changed"
    expect_only moved old.csv
    expect_only sub
    expect_only . fifo sub moved old.svg out err json
    rm -r sub
    mv moved sub

    printf 'precious,csv\n' >old.csv
    keep old.csv
    "$program" "${run[@]}" --csv old.csv --json fifo --svg old.svg >out 2>err &
    pid=$!
    wait_for_temporary old.svg || fail "the run never started"
    rm .old.svg.*
    cat fifo >json
    wait $pid
    status=$?
    expect_status 1 "temporary file removed"
    expect_stderr "$name: cannot replace \"old.svg\": No such file or directory"
    expect_kept old.csv old.svg
    cmp -s sub/old.csv "$saved/sub.csv" || fail "sub/old.csv changed"
    expect_only . fifo sub old.csv old.svg out err json
    expect_only sub old.csv
    ;;
  statuses)
    printf 'precious,csv\n' >old.csv
    printf '<svg>precious</svg>\n' >old.svg
    keep old.csv old.svg
    # A file over `ulimit -f` (in blocks of 1024 bytes) is a write error;
    # the CSV is written first.
    too_large=old.csv
    [ "$(wc -c <"$saved/csv")" -gt 1024 ] || too_large=old.svg
    [ "$(wc -c <"$saved/svg")" -gt 1024 ] || fail "the figure is too small for the limit"
    (ulimit -f 1 && exec "$program" "${run[@]}" --svg old.svg --csv old.csv) >out 2>err
    status=$?
    expect_status 1 "ulimit -f"
    expect_stderr "$name: cannot write \"$too_large\": File too large"
    expect_kept old.csv old.svg
    expect_only . old.csv old.svg out err

    # Descriptors 0 to 2 and two more (one directory each for the CSV and
    # the JSON): the third file cannot be planned.
    with_descriptors 5 "$program" "${run[@]}" --csv old.csv --json new.json --svg old.svg \
      >out 2>err
    status=$?
    expect_status 1 "ulimit -n"
    expect_stderr "$name: cannot create \"old.svg\": Too many open files"
    expect_kept old.csv old.svg
    expect_only . old.csv old.svg out err
    # A path the user can mend stays a refused command line.
    "$program" "${run[@]}" --csv old.csv --svg missing/x.svg >out 2>err
    status=$?
    expect_status 2 "missing directory"
    expect_stderr "$name: cannot create \"missing/x.svg\": No such file or directory"
    expect_kept old.csv old.svg
    expect_only . old.csv old.svg out err

    # --help and --version to a closed or full standard output.
    for option in --help --version; do
      "$program" "$option" >&- 2>err
      status=$?
      expect_status 1 "$option closed"
      expect_stderr "$name: cannot write to standard output: Bad file descriptor"
      "$program" "$option" >/dev/full 2>err
      status=$?
      expect_status 1 "$option full"
      expect_stderr "$name: cannot write to standard output: No space left on device"
    done
    ;;
  late_signal)
    # A signal ends the run with 128 + N until the results are all in
    # place, and with the run's status after.
    require_tools strace
    printf 'precious,csv\n' >old.csv
    printf '<svg>precious</svg>\n' >old.svg
    keep old.csv old.svg
    # SIGTERM while the commit waits for a FIFO's reader: nothing replaced.
    mkfifo fifo
    env --default-signal=TERM "$program" "${run[@]}" --csv old.csv --json fifo --svg old.svg \
      >out 2>err &
    pid=$!
    wait_for_temporary old.svg || fail "the run never started"
    sleep 0.2
    kill -s TERM $pid
    wait $pid
    status=$?
    expect_status 143 "SIGTERM before the renames"
    expect_stderr
    expect_kept old.csv old.svg
    expect_only . old.csv old.svg out err fifo
    rm fifo
    # SIGTERM at the last rename (strace sends it as the system call
    # starts): the results are all in place, so the status is 0.
    strace -qq -o /dev/null true 2>/dev/null || skip "strace cannot trace here"
    renames=rename,renameat,renameat2
    strace -f -qq -o "$saved/trace" -e trace=$renames -e inject=$renames:signal=SIGTERM:when=2 \
      env --default-signal=TERM "$program" "${run[@]}" --csv old.csv --svg old.svg >out 2>err
    status=$?
    grep -q 'SIGTERM' "$saved/trace" || fail "strace sent no SIGTERM: $(cat "$saved/trace")"
    [ "$(grep -c '^[0-9]* *rename' "$saved/trace")" = 2 ] ||
      fail "not two renames: $(cat "$saved/trace")"
    expect_status 0 "SIGTERM at the last rename"
    expect_stderr
    expect_bytes old.csv "$saved/csv"
    expect_bytes old.svg "$saved/svg"
    expect_only . old.csv old.svg out err
    ;;
  messages)
    printf 'precious,csv\n' >old.csv
    keep old.csv
    # A runtime message shows a path's control characters escaped.
    with_descriptors 5 "$program" "${run[@]}" --csv old.csv --json new.json \
      --svg $'new\n\t\x1b.svg' >out 2>err
    status=$?
    expect_status 1 "control characters"
    expect_stderr "$name: cannot create \"new\\n\\t\\x1b.svg\": Too many open files"
    expect_kept old.csv
    expect_only . old.csv out err
    # "-" for a figure is standard output, in place of the report.
    "$program" "${run[@]}" --svg - >out 2>err
    status=$?
    expect_status 0 "--svg -"
    expect_stderr
    expect_bytes out "$saved/svg"
    if [ "${#figures[@]}" = 2 ]; then
      "$program" "${run[@]}" --boxplot boxplot.svg >/dev/null 2>&1
      "$program" "${run[@]}" --boxplot - >out 2>err
      status=$?
      expect_status 0 "--boxplot -"
      expect_bytes out boxplot.svg
      rm boxplot.svg
    fi
    expect_only . old.csv out err
    for figure in "${figures[@]}"; do
      "$program" "${run[@]}" --json - "$figure" - >out 2>err
      status=$?
      expect_status 2 "--json - $figure -"
      expect_stderr "$name: options --json and $figure cannot both write to standard output" "$hint"
      [ -s out ] && fail "--json - $figure -: standard output is not empty"
    done
    expect_only . old.csv out err
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit $failed
