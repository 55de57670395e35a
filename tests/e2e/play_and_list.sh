#!/usr/bin/env bash
# dilemma-tournament --list-strategies and --play as a user runs them: the
# list names exactly the strategies of --help, alike as a table and as
# JSON; a match played by --play shows the moves and payoffs worked out by
# hand, and with --seed it is the very match that the tournament counts in
# the pair's cell; what the two cannot take is refused.
#
#   play_and_list.sh DILEMMA_TOURNAMENT
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$work" || exit 2

# run NAME ARG...: captured as NAME.
run() { capture "$1" 60 "$program" "${@:2}"; }

# --- --list-strategies ---------------------------------------------------------
run list --list-strategies
fail_context="--list-strategies"
# A run that plays nothing draws no seed and notes nothing.
expect_quiet_success "$work/list.err"
run help --help
# The names of --help's strategy section: its lines of two blanks and a
# name, up to the name's parameters. memone-grid stands for many memone
# entries and is no strategy of its own.
sed -n '/^Strategies (/,/^Probabilities are/p' "$work/help.out" |
  sed -n 's/^  \([^ :[][^ :[]*\).*/\1/p' | grep -vx 'memone-grid' >"$work/help_names"
[ -s "$work/help_names" ] || fail "no strategy found in --help"
# The table's first column, below its header.
header=$(head -n 1 "$work/list.out")
[ "$(echo "$header" | tr -s ' ')" = "name family memory draws description" ] ||
  fail "the table's header is '$header'"
tail -n +2 "$work/list.out" | cut -d ' ' -f 1 >"$work/list_names"
cmp -s "$work/help_names" "$work/list_names" ||
  fail "names differ from --help's: $(diff "$work/help_names" "$work/list_names" | head -n 6)"

# The JSON names the same strategies in the same order, and says of each
# what the table's columns say.
run list_json --list-strategies --json -
fail_context="--list-strategies --json -"
expect_quiet_success "$work/list_json.err"
run list_file --list-strategies --json "$work/list.json"
fail_context="--list-strategies --json FILE"
expect_quiet_success "$work/list_file.err"
cmp -s "$work/list_file.out" "$work/list.out" || fail "standard output is not the table"
cmp -s "$work/list.json" "$work/list_json.out" || fail "the file is not what --json - writes"
fail_context="--list-strategies --json"
problems=$(python3 - "$work/list_json.out" "$work/list.out" <<'EOF'
import json, sys
with open(sys.argv[1]) as f:
    listed = json.load(f)
with open(sys.argv[2]) as f:
    lines = f.read().splitlines()
# The table's columns start where its header's words do.
header = lines[0]
starts = [header.index(word) for word in ("name", "family", "memory", "draws", "description")]
table = []
for line in lines[1:]:
    cells = [line[a:b].strip() for a, b in zip(starts, starts[1:] + [len(line)])]
    table.append(cells)
problems = []
keys = ["name", "family", "alias_of", "memory_depth", "memory", "draws", "parameters",
        "description"]
if not isinstance(listed, list) or len(listed) != len(table):
    problems.append("not one object per line of the table")
    listed = []
names = [s.get("name") for s in listed]
for s, cells in zip(listed, table):
    if list(s.keys()) != keys:
        problems.append("%s: keys %s" % (s.get("name"), list(s.keys())))
        continue
    if [s["name"], s["family"], s["memory"], s["draws"], s["description"]] != cells:
        problems.append("%s: JSON %s, table %s" % (s["name"], s, cells))
    depth = s["memory_depth"]
    if depth is None:
        if s["memory"] not in ("unbounded", "by table"):
            problems.append("%s: memory_depth null, memory %s" % (s["name"], s["memory"]))
    elif not isinstance(depth, int) or s["memory"] != str(depth):
        problems.append("%s: memory_depth %s, memory %s" % (s["name"], depth, s["memory"]))
    if s["draws"] not in ("no", "yes", "can"):
        problems.append("%s: draws %s" % (s["name"], s["draws"]))
    if s["alias_of"] is not None and s["alias_of"] not in names:
        problems.append("%s: alias of an unknown %s" % (s["name"], s["alias_of"]))
    if "\n" in s["description"] or not s["description"]:
        problems.append("%s: description %r" % (s["name"], s["description"]))
# What the move rules say of some of them.
by_name = {s["name"]: s for s in listed}
expected = {
    "alld": {"family": "game", "memory_depth": 0, "draws": "no", "parameters": []},
    "tft": {"family": "game", "memory_depth": 1, "draws": "can", "parameters": ["open"]},
    "random": {"memory_depth": 0, "draws": "yes"},
    "spiteful": {"memory_depth": None, "memory": "unbounded", "draws": "no"},
    "memone": {"family": "memory-one", "memory_depth": 1, "draws": "can"},
    "gtft": {"draws": "yes", "parameters": ["g"]},
    "2tft": {"family": "classic", "memory_depth": 2, "draws": "no"},
    "hard-tft": {"memory_depth": 3},
    "lookup": {"family": "lookup", "memory_depth": None, "memory": "by table"},
    "cycler": {"family": "cycler", "memory_depth": 0, "draws": "no"},
    "fsm": {"family": "fsm", "memory": "unbounded"},
    "grim": {"alias_of": "spiteful", "description": "same as spiteful"},
    "wsls": {"alias_of": "pavlov", "description": "same as pavlov"},
}
for name, fields in expected.items():
    for key, value in fields.items():
        got = by_name.get(name, {}).get(key, "(missing)")
        if got != value:
            problems.append("%s: %s is %r, expected %r" % (name, key, got, value))
print("\n".join(problems))
EOF
)
[ -n "$problems" ] && fail "$problems"
fail_context=""

# --- --play: a match worked by hand ------------------------------------------
# played NAME: the round lines of a --play run's text, blanks squeezed:
# "ROUND MOVE1 MOVE2 PAYOFF1 PAYOFF2 TOTAL1 TOTAL2".
played() { grep -E '^ *[0-9]+ +[CD] +[CD] ' "$work/$1.out" | tr -s ' ' | sed 's/^ //'; }
# summed NAME: its closing lines, blanks squeezed.
summed() { grep -E '^(total|per round) ' "$work/$1.out" | tr -s ' '; }

# Tit for tat opens C, then copies alld's D; alld always defects. By the
# default payoffs (R=3 S=0 T=5 P=1) the rounds pay 0 and 5, then 1 and 1.
run tft_alld --play tft alld --rounds 5 --seed 1
fail_context="--play tft alld"
expect_quiet_success "$work/tft_alld.err"
[ "$(head -n 4 "$work/tft_alld.out")" = "player 1: tft
player 2: alld
5 rounds, seed 1
payoffs R=3 S=0 T=5 P=1, noise 0" ] || fail "heading: $(head -n 4 "$work/tft_alld.out")"
[ "$(played tft_alld)" = "1 C D 0 5 0 5
2 D D 1 1 1 6
3 D D 1 1 2 7
4 D D 1 1 3 8
5 D D 1 1 4 9" ] || fail "rounds: $(played tft_alld)"
[ "$(summed tft_alld)" = "total 4 9
per round 0.800 1.800" ] || fail "totals: $(summed tft_alld)"

# The same moves by R=4 S=0 T=7 P=2: 0 and 7, then 2 and 2; totals 8 and 15
# over five rounds, 1.6 and 3 per round.
run tft_alld_payoffs --play tft alld --rounds 5 --seed 1 --payoffs 4,0,7,2
fail_context="--play tft alld --payoffs 4,0,7,2"
expect_quiet_success "$work/tft_alld_payoffs.err"
[ "$(sed -n 4p "$work/tft_alld_payoffs.out")" = "payoffs R=4 S=0 T=7 P=2, noise 0" ] ||
  fail "heading: $(sed -n 4p "$work/tft_alld_payoffs.out")"
[ "$(played tft_alld_payoffs)" = "1 C D 0 7 0 7
2 D D 2 2 2 9
3 D D 2 2 4 11
4 D D 2 2 6 13
5 D D 2 2 8 15" ] || fail "rounds: $(played tft_alld_payoffs)"
[ "$(summed tft_alld_payoffs)" = "total 8 15
per round 1.600 3.000" ] || fail "totals: $(summed tft_alld_payoffs)"

# The same match as JSON, to standard output instead of the text.
run tft_alld_json --play tft alld --rounds 5 --seed 1 --payoffs 4,0,7,2 --json -
fail_context="--play tft alld --json -"
expect_quiet_success "$work/tft_alld_json.err"
problems=$(python3 - "$work/tft_alld_json.out" <<'EOF'
import json, sys
with open(sys.argv[1]) as f:
    doc = json.load(f)
problems = []
def expect(what, got, wanted):
    if got != wanted:
        problems.append("%s is %r, expected %r" % (what, got, wanted))
settings = doc.get("settings", {})
expect("strategies", [s.get("name") for s in settings.get("strategies", [])], ["tft", "alld"])
expect("length", settings.get("length"), {"rounds": 5})
expect("seed", settings.get("seed"), 1)
expect("noise", settings.get("noise"), 0)
expect("payoffs", settings.get("payoffs"), {"R": 4, "S": 0, "T": 7, "P": 2})
expect("self_play", doc.get("self_play"), False)
expect("match_length", doc.get("match_length"), 5)
expect("totals", doc.get("totals"), [8, 15])
expect("means", doc.get("means"), [1.6, 3.0])
rounds = doc.get("rounds", [])
expect("round numbers", [r.get("round") for r in rounds], [1, 2, 3, 4, 5])
expect("moves", [r.get("moves") for r in rounds], [["C", "D"]] + [["D", "D"]] * 4)
expect("payoffs", [r.get("payoffs") for r in rounds], [[0, 7]] + [[2, 2]] * 4)
expect("running totals", [r.get("totals") for r in rounds],
       [[0, 7], [2, 9], [4, 11], [6, 13], [8, 15]])
print("\n".join(problems))
EOF
)
[ -n "$problems" ] && fail "$problems"

# --json FILE writes the document there and the text to standard output.
run json_file --play tft alld --rounds 5 --seed 1 --payoffs 4,0,7,2 --json "$work/match.json"
fail_context="--play --json FILE"
expect_quiet_success "$work/json_file.err"
cmp -s "$work/match.json" "$work/tft_alld_json.out" || fail "the file is not what --json - writes"
cmp -s "$work/json_file.out" "$work/tft_alld_payoffs.out" || fail "standard output is not the text"
fail_context=""

# --- --play with --seed is the tournament's cell -------------------------------
# check_cell SETTINGS -- A B: plays A against B with --play and the same
# pair in a tournament with one repetition, and compares the pair's CSV
# lines (both mean payoffs and the outcome frequencies, A's move first)
# with what the --play rounds give, counted here by the default payoffs.
# The same entry twice is the tournament's match of that entry against
# itself, whose one line is the mean of both seats.
check_cell() {
  local settings=() a b
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  a=$2 b=$3
  fail_context="--play $a $b ${settings[*]}"
  run cell_play --play "$a" "$b" "${settings[@]}"
  expect_quiet_success "$work/cell_play.err"
  played cell_play >"$work/cell_rounds"
  local pair=("$a" "$b")
  [ "$a" = "$b" ] && pair=("$a")
  run cell_tournament --repetitions 1 --csv - "${settings[@]}" "${pair[@]}"
  expect_quiet_success "$work/cell_tournament.err"
  # A's line and B's (one line against itself): focal, opponent, mean,
  # cc, cd, dc, dd, ...
  local compared
  compared=$(awk -F, -v a="$a" -v b="$b" '
    NR > 1 && $1 == a && $2 == b { found = 1; mean_a = $3; cc = $4; cd = $5; dc = $6; dd = $7 }
    NR > 1 && $1 == b && $2 == a { mean_b = $3 }
    END {
      if (!found) { print "no CSV line for " a "," b; exit }
      printf "%s,%s,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f\n", a, b, mean_a, mean_b, cc, cd, dc, dd
    }' "$work/cell_tournament.out")
  # The rounds' own payoffs and running totals must follow from their moves.
  local counted
  counted=$(awk -v a="$a" -v b="$b" '
    function pay(own, other) {
      return own == "C" ? (other == "C" ? 3 : 0) : (other == "C" ? 5 : 1)
    }
    {
      n++
      count[$2 $3]++
      p1 = pay($2, $3); p2 = pay($3, $2); t1 += p1; t2 += p2
      if ($1 != n || $4 != p1 || $5 != p2 || $6 != t1 || $7 != t2) {
        print "round line " n " is \"" $0 "\", expected payoffs " p1 " " p2 " totals " t1 " " t2
        exit
      }
    }
    END {
      if (n == 0) { print "no rounds"; exit }
      if (a == b) {
        # Both seats are the entry: their mean.
        mean = (t1 + t2) / (2 * n); mixed = (count["CD"] + count["DC"]) / (2 * n)
        printf "%s,%s,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f\n", a, b, mean, mean,
               count["CC"] / n, mixed, mixed, count["DD"] / n
      } else {
        printf "%s,%s,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f\n", a, b, t1 / n, t2 / n,
               count["CC"] / n, count["CD"] / n, count["DC"] / n, count["DD"] / n
      }
    }' "$work/cell_rounds")
  [ "$compared" = "$counted" ] ||
    fail "the tournament's cell is '$compared', the match played gives '$counted'"
  fail_context=""
}
noisy=(--seed 20260101 --noise 0.1 --rounds 50)
check_cell "${noisy[@]}" -- tft pavlov
check_cell "${noisy[@]}" -- random gtft
check_cell "${noisy[@]}" -- tft-forgive stochastic
check_cell "${noisy[@]}" -- gradual prober
check_cell "${noisy[@]}" -- alld tft:open=random
check_cell "${noisy[@]}" -- pavlov pavlov
check_cell --seed 7 --noise 0.1 --rounds 50 -- stochastic tft
# Random lengths: the tournament's first repetition has the match's length.
check_cell --seed 11 --noise 0.05 --continuation 0.95 -- tft random
# No noise, deterministic: the tournament plays such a pair once for all
# repetitions.
check_cell --seed 3 --rounds 50 -- prober tft

# --- seeds and notes ----------------------------------------------------------
# Without --seed a seed is drawn, announced and shown; it repeats the match.
run drawn --play random stochastic --rounds 20
fail_context="--play without --seed"
expect_status 0
seed=$(sed -n 's/^dilemma-tournament: seed \([0-9][0-9]*\) (drawn from the clock; --seed repeats the run)$/\1/p' \
  "$work/drawn.err")
if [ -z "$seed" ]; then
  fail "no seed announced: $(cat "$work/drawn.err")"
else
  [ "$(sed -n 3p "$work/drawn.out")" = "20 rounds, seed $seed" ] ||
    fail "heading: $(sed -n 3p "$work/drawn.out")"
  run repeated --play random stochastic --rounds 20 --seed "$seed"
  cmp -s "$work/drawn.out" "$work/repeated.out" || fail "--seed $seed does not repeat the match"
fi
# Payoffs that make no Prisoner's Dilemma are noted, as for a tournament.
run stag --play tft alld --rounds 3 --seed 1 --payoffs 5,0,3,1
fail_context="--play --payoffs 5,0,3,1"
expect_status 0
grep -q "^dilemma-tournament: note: payoffs R=5 S=0 T=3 P=1 do not make a Prisoner's Dilemma" \
  "$work/stag.err" || fail "no note: $(cat "$work/stag.err")"
# The same strategy twice is its match against itself, not a repeated entry.
run self --play grim spiteful --rounds 3 --seed 1
fail_context="--play grim spiteful"
expect_quiet_success "$work/self.err"
[ "$(played self)" = "1 C C 3 3 3 3
2 C C 3 3 6 6
3 C C 3 3 9 9" ] || fail "rounds: $(played self)"
# Entries from a file count as entries.
printf 'tft\nalld\n' >"$work/pair.txt"
run from_file --play --entries "$work/pair.txt" --rounds 5 --seed 1
fail_context="--play --entries"
expect_quiet_success "$work/from_file.err"
cmp -s "$work/from_file.out" "$work/tft_alld.out" || fail "not the match of tft and alld"
fail_context=""

# --- refusals -----------------------------------------------------------------
while IFS='|' read -r arguments message; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run refused $arguments
  fail_context="[$arguments]"
  expect_usage_error refused dilemma-tournament "$message"
  fail_context=""
done <<EOF2
--play|option --play takes two strategies, player 1's and player 2's: 0 given
--play tft|option --play takes two strategies, player 1's and player 2's: 1 given
tft --play alld pavlov|option --play takes two strategies, player 1's and player 2's: 3 given
--play memone-grid:step=1|option --play takes two strategies, player 1's and player 2's: 16 given
--play --csv out.csv tft alld|option --csv cannot be given with --play, which plays one match
--play tft alld --svg out.svg|option --svg cannot be given with --play, which plays one match
--play tft alld --boxplot out.svg|option --boxplot cannot be given with --play, which plays one match
--play tft alld --repetitions 3|option --repetitions cannot be given with --play, which plays one match
--play tft alld --no-self-play|option --no-self-play cannot be given with --play, which plays one match
--play --seed 1 --json s.json --shard 1/2 tft alld|option --shard cannot be given with --play, which plays one match
--play --merge a.json b.json|option --merge cannot be given with --play, which plays one match
--play --rounds 5 --continuation 0.5 tft alld|options --rounds and --continuation exclude each other
--play cycler:CD,name=same cycler:C,name=same|entries "cycler:CD,name=same" and "cycler:C,name=same" are both named "same"
--play --list-strategies tft alld|options --play and --list-strategies exclude each other
--list-strategies --play|options --play and --list-strategies exclude each other
--list-strategies tft|option --list-strategies takes no strategies
--list-strategies --rounds 5|option --rounds cannot be given with --list-strategies, which plays nothing
--list-strategies --seed 1|option --seed cannot be given with --list-strategies, which plays nothing
--list-strategies --csv out.csv|option --csv cannot be given with --list-strategies, which plays nothing
--list-strategies --jobs 2|option --jobs cannot be given with --list-strategies, which plays nothing
--merge --list-strategies a.json|option --merge cannot be given with --list-strategies, which plays nothing
EOF2
# Nothing was written by the refused runs.
for file in out.csv out.svg s.json; do
  [ -e "$work/$file" ] && fail "a refused run wrote $file"
done

exit $failed
