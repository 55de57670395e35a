#!/usr/bin/env bash
# Entries from files and memory-one grids as a user gives them to both
# research programs: --entries in its place among the other entries, from a
# file or standard input, with comments, blank lines and CR LF line ends;
# memone-grid expanded in its order; the payoffs of grid members worked by
# hand; refusals naming the file and the line, with status 2 and the hint,
# leaving existing result files as they were.
#
#   entries.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
tournament=$1
evolve=$2

# run PROGRAM NAME ARG...: captured as NAME; standard input as given.
run() { capture "$2" 120 "$1" "${@:3}"; }

# refused NAME MESSAGE: the run NAME was refused with the message and the
# hint, in the name of the program that wrote it.
refused() {
  local program
  program=$(head -c 40 "$work/$1.err" | sed -n '1s/:.*//p')
  expect_usage_error "$1" "$program" "$2"
}

# The sixteen members of memone-grid:step=1 in their order: cc slowest, dd
# fastest, each from 0 to 1.
grid_names=()
for cc in 0 1; do for cd in 0 1; do for dc in 0 1; do for dd in 0 1; do
  grid_names+=("memone:cc=$cc,cd=$cd,dc=$dc,dd=$dd")
done; done; done; done

# --- the tournament: a grid through a file, in its place --------------------
printf '# a sweep of the deterministic memory-one strategies\r\n\r\n' >"$work/grid.txt"
printf '  memone-grid:step=1   # sixteen members\r\n' >>"$work/grid.txt"
printf 'tft\r\n#alld\r\n' >>"$work/grid.txt"
run "$tournament" file --seed 5 --repetitions 3 alld --entries "$work/grid.txt" pavlov \
  --csv "$work/grid.csv" --json "$work/grid.json"
[ "$status" = 0 ] || fail "--entries grid.txt: exit status $status: $(cat "$work/file.err")"
[ "$(head -n 1 "$work/file.out")" = "19 strategies, 10 rounds, 3 repetitions, seed 5" ] ||
  fail "--entries grid.txt: first line is '$(head -n 1 "$work/file.out")'"
[ -s "$work/file.err" ] && fail "--entries grid.txt: standard error holds $(cat "$work/file.err")"
expected_names=$(printf '%s\n' alld "${grid_names[@]}" tft pavlov)
names=$(python3 -c 'import json, sys
for s in json.load(open(sys.argv[1]))["settings"]["strategies"]: print(s["name"])' "$work/grid.json")
[ "$names" = "$expected_names" ] || fail "the entries in order are: $(echo $names)"
# 19 entries, every ordered pair and each against itself once: 361 rows
# and the header.
[ "$(wc -l <"$work/grid.csv")" = 362 ] || fail "grid.csv: $(wc -l <"$work/grid.csv") lines"
# Worked by hand from the payoffs 3,0,5,1, ten rounds, three repetitions
# (30 rounds per pair), each row from its first entry's side, its move
# first in the shares:
#   alld against cc=0,cd=0,dc=0,dd=0 (opens C, then defects): 5 then nine
#   times 1 for alld, 0 then nine times 1 for the member: 1.4 and 0.9.
#   cc=1,cd=1,dc=1,dd=1 (always C) against alld: 0 and 5 every round.
#   cc=1,cd=0,dc=0,dd=1 (Pavlov's rule) against pavlov: 3 each round.
#   cc=0,cd=1,dc=0,dd=1 (the opposite of the opponent's last move) against
#   cc=1,cd=0,dc=1,dd=0 (tit for tat's rule): CC, then DC, DD, CD, CC, ...
#   over and over; in ten rounds CC and DC three times each, DD and CD twice:
#   3*3 + 3*5 + 2*1 + 2*0 = 26 and 3*3 + 3*0 + 2*1 + 2*5 = 21.
#   cc=0,cd=0,dc=1,dd=1 (the opposite of its own last move) against itself:
#   CC, DD, CC, DD, ...: 2 each.
settings=",5,10,,0,3,0,5,1,3,true"
for row in \
  'alld,"memone:cc=0,cd=0,dc=0,dd=0",1.4,0,0,0.1,0.9,30,3,0,0' \
  '"memone:cc=0,cd=0,dc=0,dd=0",alld,0.9,0,0.1,0,0.9,30,0,0,3' \
  'alld,"memone:cc=1,cd=1,dc=1,dd=1",5,0,0,1,0,30,3,0,0' \
  '"memone:cc=1,cd=1,dc=1,dd=1",alld,0,0,1,0,0,30,0,0,3' \
  '"memone:cc=1,cd=0,dc=0,dd=1",pavlov,3,1,0,0,0,30,0,3,0' \
  'pavlov,"memone:cc=1,cd=0,dc=0,dd=1",3,1,0,0,0,30,0,3,0' \
  '"memone:cc=0,cd=1,dc=0,dd=1","memone:cc=1,cd=0,dc=1,dd=0",2.6,0.3,0.2,0.3,0.2,30,3,0,0' \
  '"memone:cc=1,cd=0,dc=1,dd=0","memone:cc=0,cd=1,dc=0,dd=1",2.1,0.3,0.3,0.2,0.2,30,0,0,3' \
  '"memone:cc=0,cd=0,dc=1,dd=1","memone:cc=0,cd=0,dc=1,dd=1",2,0.5,0,0,0.5,30,0,3,0'; do
  grep -qxF "$row$settings" "$work/grid.csv" || fail "grid.csv lacks the row $row$settings"
done

# The same entries from standard input, or typed on the command line, give
# the same bytes.
run "$tournament" stdin --seed 5 --repetitions 3 alld --entries - pavlov <"$work/grid.txt"
[ "$status" = 0 ] || fail "--entries -: exit status $status: $(cat "$work/stdin.err")"
cmp -s "$work/file.out" "$work/stdin.out" || fail "--entries - differs from --entries FILE"
run "$tournament" typed --seed 5 --repetitions 3 alld memone-grid:step=1 tft pavlov
cmp -s "$work/file.out" "$work/typed.out" || fail "the grid typed differs from the grid in a file"
run "$tournament" spelt --seed 5 --repetitions 3 alld "${grid_names[@]}" tft pavlov
cmp -s "$work/file.out" "$work/spelt.out" || fail "the members spelt out differ from the grid"

# step=0.25: 5^4 = 625 strategies.
run "$tournament" quarter --seed 1 --rounds 1 --repetitions 1 --json - memone-grid:step=0.25
[ "$status" = 0 ] || fail "step=0.25: exit status $status: $(cat "$work/quarter.err")"
count=$(python3 -c 'import json, sys
print(len(json.load(open(sys.argv[1]))["settings"]["strategies"]))' "$work/quarter.out")
[ "$count" = 625 ] || fail "step=0.25: $count strategies, expected 625"

# --- refusals: the file and the line named, nothing played or written -------
echo precious >"$work/keep.csv"
printf 'tft\r\n\r\n# comment\r\nbogus # no such strategy\r\n' >"$work/bogus.txt"
run "$tournament" bogus --csv "$work/keep.csv" --entries "$work/bogus.txt"
refused bogus "$work/bogus.txt:4: unknown strategy \"bogus\" (known: alld, allc, tft, pavlov, tf2t, spiteful, random, stochastic, tft-forgive, memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)"
[ "$(cat "$work/keep.csv")" = precious ] || fail "a refused run changed an existing result file"
printf 'tft\nmemone-grid:step=0.3\n' >"$work/step.txt"
run "$tournament" step --entries "$work/step.txt"
refused step "$work/step.txt:2: bad value \"0.3\" for step in \"memone-grid:step=0.3\": 1/m for a whole number m from 1 to 20 (0.25, 1/3, ...) is expected"
printf 'tft\npav\0lov\n' >"$work/nul.txt"
run "$tournament" nul --entries "$work/nul.txt"
refused nul "$work/nul.txt:2: NUL byte (not a text file)"
run "$tournament" missing tft --entries "$work/missing.txt"
refused missing "cannot read \"$work/missing.txt\": No such file or directory"
run "$tournament" directory --entries "$work"
refused directory "cannot read \"$work\": Is a directory"
printf '# nothing but a comment\n\n' >"$work/empty.txt"
run "$tournament" empty tft alld --entries "$work/empty.txt"
refused empty "\"$work/empty.txt\" holds no entries"
run "$tournament" stdin_twice --entries - --entries - <"$work/grid.txt"
refused stdin_twice "option --entries reads standard input only once"
run "$tournament" repeated tft --entries "$work/grid.txt"
refused repeated 'entry "tft" given twice'
run "$tournament" alike memone --entries "$work/grid.txt"
refused alike 'entries "memone" and "memone:cc=1,cd=0,dc=1,dd=0" are the same strategy'
run "$tournament" no_step memone-grid:open=D
refused no_step 'missing parameter "step" in "memone-grid:open=D" (memone-grid takes step,open)'
# At most 1000000 entries, from the command line or a file: five grids of
# 194481 fit, a sixth does not.
grids=()
for k in 1 2 3 4 5 6; do grids+=("memone-grid:step=1/20"); done
run "$tournament" too_many "${grids[@]}"
refused too_many "too many entries: a run takes at most 1000000"
printf '%s\n' "${grids[@]}" >"$work/grids.txt"
run "$tournament" too_many_in_file --entries "$work/grids.txt"
refused too_many_in_file "$work/grids.txt:6: too many entries: a run takes at most 1000000"

# --- dilemma-evolve: counts on the lines and on the grid --------------------
printf 'tft*9   # residents\r\nalld    # one invader\r\n' >"$work/moran.txt"
run "$evolve" moran_file moran --seed 1 --runs 200 --entries "$work/moran.txt"
[ "$status" = 0 ] || fail "evolve --entries: exit status $status: $(cat "$work/moran_file.err")"
run "$evolve" moran_typed moran --seed 1 --runs 200 'tft*9' alld
cmp -s "$work/moran_file.out" "$work/moran_typed.out" ||
  fail "evolve: the entries of a file differ from the same typed"
head -n 1 "$work/moran_file.out" | grep -qx 'moran: population 10 of 2 strategies, 200 runs of at most 100000 steps' ||
  fail "evolve --entries: first line is '$(head -n 1 "$work/moran_file.out")'"

printf 'memone-grid:step=1*2\n' | run "$evolve" grid_moran moran --seed 2 --runs 5 --entries - --json "$work/grid_moran.json"
[ "$status" = 0 ] || fail "evolve grid: exit status $status: $(cat "$work/grid_moran.err")"
head -n 1 "$work/grid_moran.out" | grep -qx 'moran: population 32 of 16 strategies, 5 runs of at most 100000 steps' ||
  fail "evolve grid: first line is '$(head -n 1 "$work/grid_moran.out")'"
python3 -m json.tool "$work/grid_moran.json" >/dev/null || fail "evolve grid: JSON not well-formed"

run "$evolve" grid_ecology ecology --seed 2 --repetitions 2 --generations 5 'memone-grid:step=1/2*3'
[ "$status" = 0 ] || fail "evolve ecology grid: exit status $status: $(cat "$work/grid_ecology.err")"
head -n 1 "$work/grid_ecology.out" | grep -q '^ecology: 81 strategies, 5 generations' ||
  fail "evolve ecology grid: first line is '$(head -n 1 "$work/grid_ecology.out")'"

printf 'tft*9\nalld*0\n' >"$work/count.txt"
run "$evolve" bad_count moran --entries "$work/count.txt"
refused bad_count "$work/count.txt:2: bad count \"0\" in \"alld*0\": a whole number from 1 to 1000000 is expected"
run "$evolve" evolve_step ecology 'memone-grid:step=1.5*2'
refused evolve_step 'bad value "1.5" for step in "memone-grid:step=1.5": 1/m for a whole number m from 1 to 20 (0.25, 1/3, ...) is expected'
run "$evolve" evolve_missing ecology --entries "$work/missing.txt"
refused evolve_missing "cannot read \"$work/missing.txt\": No such file or directory"

exit $failed
