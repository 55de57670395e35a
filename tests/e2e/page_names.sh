#!/usr/bin/env bash
# The --html page of a run whose result path holds an escape character and
# a byte that is not UTF-8, and whose entries came from standard input: the
# page is valid UTF-8 (Python's strict decoder reads it), its command shows
# the path escaped as the programs' messages show it, in $'...', and lists
# the lines it read; the command, run by bash with those lines, writes the
# same name and the same results. Messages that quote such a name or a huge
# value stay valid UTF-8 and short.
#
#   page_names.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3
tournament=$(realpath "$1")
evolve=$(realpath "$2")

# The name: "r", ESC, "[31m", the byte 0xff, ".html"; the messages show ESC
# and 0xff as \x1b and \xff.
name=$(printf 'r\033[31m\377.html')
shown="\$'r\\x1b[31m\\xff.html'"

# page_text PAGE: the page decoded strictly as UTF-8 (the script fails on a
# byte that is not), the commands and the listed lines unescaped, each
# <pre> block's text after a line "--- pre".
page_text() {
  python3 - "$1" <<'PY'
import html, re, sys
text = open(sys.argv[1], "rb").read().decode("utf-8", errors="strict")
for block in re.findall(r"<pre[^>]*><code>(.*?)</code></pre>", text, re.S):
    print("--- pre")
    print(html.unescape(block), end="" if block.endswith("\n") else "\n")
PY
}

# check PROGRAM WHAT ENTRY_LINES ARG...: a run in $work/WHAT/first reading
# ENTRY_LINES on standard input, writing the page under $name and the JSON
# document; then the page's command run by bash in $work/WHAT/again with the
# lines the page lists, whose page and document must be the same bytes.
check() {
  local program=$1 what=$2 lines=$3
  shift 3
  fail_context=$what
  mkdir -p "$work/$what/first" "$work/$what/again"
  (cd "$work/$what/first" && printf '%s' "$lines" |
    "$program" "$@" --entries - --html "$name" --json run.json >/dev/null 2>"$work/$what.err")
  status=$?
  expect_quiet_success "$work/$what.err" "the first run"
  [ -f "$work/$what/first/$name" ] || { fail "no page under the name"; return; }
  page_text "$work/$what/first/$name" >"$work/$what.blocks" 2>"$work/$what.decode" ||
    { fail "the page is not UTF-8: $(tail -n 1 "$work/$what.decode")"; return; }
  # The first block is the command, the second the lines it reads.
  local command listed
  command=$(awk '/^--- pre$/ {n++; next} n == 1' "$work/$what.blocks")
  listed=$(awk '/^--- pre$/ {n++; next} n == 2' "$work/$what.blocks")
  [[ $command == *" --html $shown "* ]] || fail "the command shows the name otherwise: $command"
  [[ $command == *" --entries - "* ]] || fail "the command reads no standard input: $command"
  [ "$listed" = "${lines%$'\n'}" ] || fail "the page lists '$listed', expected '$lines'"
  grep -q "read --entries - from standard input" "$work/$what/first/$name" ||
    fail "the page does not say its entries came from standard input"
  # The command names the program as installed: the one under test first.
  (cd "$work/$what/again" && printf '%s\n' "$listed" |
    PATH="$(dirname "$program"):$PATH" bash -c "$command" >/dev/null 2>&1)
  status=$?
  expect_status 0 "the page's command"
  cmp -s "$work/$what/first/run.json" "$work/$what/again/run.json" ||
    fail "the page's command gives other results"
  cmp -s "$work/$what/first/$name" "$work/$what/again/$name" ||
    fail "the page's command gives another page"
}

check "$tournament" tournament $'tft\nalld\ngtft\n' --seed 3 --rounds 5 --repetitions 2
check "$evolve" ecology $'tft*9\nalld\n' ecology --seed 3 --generations 5 --repetitions 2
check "$evolve" moran $'tft*4\nalld\n' moran --seed 3 --runs 5 --generations 50

# A run that read no standard input says nothing of it.
fail_context="no standard input"
(cd "$work" && "$tournament" --seed 3 --rounds 5 --repetitions 2 tft alld --html plain.html \
  >/dev/null 2>&1)
grep -q "standard input" "$work/plain.html" && fail "the page speaks of standard input"

# Messages quote the same name escaped, and a huge value cut, in valid
# UTF-8: "unknown strategy" with the name, then 10,000,000 characters.
fail_context="messages"
capture bad_name 60 "$tournament" "$name"
python3 -c 'import sys; open(sys.argv[1], "rb").read().decode("utf-8")' "$work/bad_name.err" ||
  fail "the message is not UTF-8"
grep -qF 'unknown strategy "r\x1b[31m\xff.html"' "$work/bad_name.err" ||
  fail "the message shows the name otherwise: $(head -n 1 "$work/bad_name.err")"
# An argument may hold at most 128 KiB: 100,000 characters, once in the
# message however often the message would name it.
huge=$(head -c 100000 /dev/zero | tr '\0' t)
known=$("$tournament" nosuch 2>&1 | sed -n 's/^.*(known: \(.*\))$/\1/p')
capture huge 60 "$evolve" moran "$huge" alld
expect_usage_error huge dilemma-evolve \
  "unknown strategy \"tttttttttttttttttttttttt…\" (100,000 characters) (known: $known)"
capture huge_value 60 "$evolve" moran "tft:open=$huge" alld
expect_usage_error huge_value dilemma-evolve \
  "bad value \"tttttttttttttttttttttttt…\" (100,000 characters) for open in \"tft:open=ttttttttttttttt…\" (100,009 characters): C, D or random is expected"

exit "$failed"
