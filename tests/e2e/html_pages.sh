#!/usr/bin/env bash
# The --html pages of both research programs opened in a headless Chromium
# (Debian's chromium; skipped without it): a screenshot that is not blank;
# a script run by the browser on a copy of each page (html_page_check.js)
# finds every table and figure and sorts every column both ways; with
# JavaScript off the tables are all there; the page fetches nothing; and
# the command lines a page shows, run again, give the same results (the
# shard commands of a merge give its shard files).
#
#   html_pages.sh TOURNAMENT EVOLVE
#
# With HTML_SHOTS=DIR the screenshots are kept in DIR, to look at.
set -u
source "$(dirname "$0")/lib.sh"
require_tools chromium python3 realpath
tournament=$(realpath "$1")
evolve=$(realpath "$2")
checker=$(realpath "$(dirname "$0")/html_page_check.js")
cd "$work" || exit 1

# browser ARG...: headless Chromium with a profile of its own.
browser() {
  timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run \
    --no-default-browser-check --user-data-dir="$work/profile" --hide-scrollbars "$@" \
    2>>"$work/chromium.log"
}

# commands PAGE: the command lines the page shows, one a line.
commands() {
  python3 - "$1" <<'PY'
import html, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for command in re.findall(r'<pre class="command"><code>(.*?)</code></pre>', text, re.S):
    print(html.unescape(command))
PY
}

# check_page NAME PAGE COMMANDS TABLES... -- FIGURES...: the page in the
# browser with scripts, without, and as a picture.
check_page() {
  local name=$1 page=$2 command_count=$3
  shift 3
  local tables=() figures=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do tables+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  figures=("$@")
  fail_context="$name"
  [ -s "$page" ] || { fail "no page $page"; return; }

  # Nothing to fetch: no URL, no element that loads one.
  grep -Eq 'https?:|src=|<link|@import|url\(["'"'"']?[a-z]' "$page" &&
    fail "the page names something to fetch: $(grep -Eo 'https?:[^ "]*|src=[^ ]*|<link[^>]*|@import[^;]*|url\([^)]*\)' "$page" | head -n 3 | tr '\n' ' ')"

  # The checks run by the browser, on a copy with them appended.
  python3 - "$page" "$checker" "$work/$name.check.html" "$command_count" \
    "${tables[*]:-}" "${figures[*]:-}" <<'PY'
import json, sys
page, checker, out, commands, tables, figures = sys.argv[1:7]
text = open(page, encoding="utf-8").read()
expected = {"tables": tables.split(), "figures": figures.split(), "commands": int(commands)}
script = ("<script>window.pageExpected = " + json.dumps(expected) + ";\n" +
          open(checker, encoding="utf-8").read() + "</script>\n")
at = text.rindex("</body>")
open(out, "w", encoding="utf-8").write(text[:at] + script + text[at:])
PY
  browser --virtual-time-budget=5000 --dump-dom "file://$work/$name.check.html" \
    >"$work/$name.dom"
  python3 - "$work/$name.dom" >"$work/$name.results" <<'PY'
import html, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
found = re.findall(r'<pre id="page-check">([^<]*)</pre>', text)
print(html.unescape(found[-1]).strip() if found else "FAIL the checks left no results")
PY
  grep -q '^PASS ' "$work/$name.results" || fail "no check passed in the browser"
  while IFS= read -r line; do
    fail "$line"
  done < <(grep -v '^PASS ' "$work/$name.results")

  # With JavaScript off: every table and row there, no sort buttons added.
  # Headless Chromium needs scripts itself to dump a page or take its
  # picture (with --blink-settings=scriptEnabled=false both come out
  # empty), so a copy turns the page's own scripts off by its security
  # policy instead, as a browser with JavaScript off leaves them.
  sed 's|<head>|<head><meta http-equiv="Content-Security-Policy" content="script-src '"'none'"'">|' \
    "$page" >"$work/$name.plain.html"
  browser --dump-dom "file://$work/$name.plain.html" >"$work/$name.plain.dom"
  local table rows_page rows_dom
  for table in "${tables[@]}"; do
    grep -q "<table class=\"sortable\" id=\"$table\">" "$work/$name.plain.dom" ||
      fail "without JavaScript there is no table $table"
  done
  rows_page=$(grep -o '<tr>' "$page" | wc -l)
  rows_dom=$(grep -o '<tr>' "$work/$name.plain.dom" | wc -l)
  [ "$rows_page" = "$rows_dom" ] ||
    fail "without JavaScript $rows_dom table rows show, the page has $rows_page"
  grep -q '<button' "$work/$name.plain.dom" && fail "without JavaScript sort buttons appear"

  # A picture with something on it: a blank page compresses to a few KB
  # and its pixels take very few values.
  screenshot "$name" "$page"
  screenshot "$name.plain" "$name.plain.html"
  fail_context=""
}

# screenshot NAME PAGE: a picture of the page, not blank; kept in
# $HTML_SHOTS when set.
screenshot() {
  local name=$1 page=$2
  browser --screenshot="$work/$name.png" --window-size=1280,2000 "file://$work/$page" \
    >/dev/null
  if [ ! -s "$work/$name.png" ]; then
    fail "no screenshot"
  else
    [ "$(stat -c %s "$work/$name.png")" -gt 20000 ] ||
      fail "the screenshot has $(stat -c %s "$work/$name.png") bytes: blank?"
    python3 - "$work/$name.png" <<'PY' || fail "the screenshot is blank"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
at, idat = 8, b""
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        idat += data[at + 8:at + 8 + length]
    at += 12 + length
pixels = zlib.decompress(idat)
# Text, lines and colours give many byte values; a blank page a handful.
sys.exit(0 if len(set(pixels)) > 40 else 1)
PY
    [ -n "${HTML_SHOTS:-}" ] && mkdir -p "$HTML_SHOTS" && cp "$work/$name.png" "$HTML_SHOTS/"
  fi
}

# rerun NAME DIR COMMAND...: runs the page's command lines in DIR, in order.
rerun() {
  local name=$1 dir=$2 line
  mkdir -p "$dir"
  while IFS= read -r line; do
    (cd "$dir" && PATH="$(dirname "$tournament"):$(dirname "$evolve"):$PATH" \
       timeout 120 bash -c "$line" >/dev/null 2>>"$work/$name.rerun.err") ||
      fail "$name: the page's command failed: $line ($(tail -n 2 "$work/$name.rerun.err"))"
  done < <(commands "$work/$name.html")
}

# --- a tournament, its seed drawn, a name to quote in its command ----------
fail_context="tournament"
capture tournament 120 "$tournament" --repetitions 20 --noise 0.05 --json tournament.json \
  --html tournament.html tft alld gtft 'cycler:CCD,name=two(and)one' tft:open=D wsls
expect_status 0
check_page tournament tournament.html 1 ranking pairs -- heatmap boxplot
[ "$(commands tournament.html | wc -l)" = 1 ] || fail "tournament: not one command line"
commands tournament.html | grep -q -- '--seed [0-9]' ||
  fail "tournament: the command does not give the seed: $(commands tournament.html)"
rerun tournament again
cmp -s tournament.json again/tournament.json ||
  fail "tournament: the page's command gives other results"

# --- a tournament merged from two shards -----------------------------------
fail_context="tournament merge"
for k in 1 2; do
  capture shard$k 120 "$tournament" --shard $k/2 --seed 11 --rounds 12 --repetitions 15 \
    --no-self-play --json "shard $k.json" tft alld gtft grim
  expect_status 0
done
# The files in another order: the page lists the shards in theirs.
capture merged 120 "$tournament" --merge --html merged.html "shard 2.json" "shard 1.json"
expect_status 0
check_page merged merged.html 3 ranking pairs -- heatmap boxplot
commands merged.html | sed -n 1p | grep -q -- "--shard 1/2 --json 'shard 1.json'" ||
  fail "tournament merge: the first command is not shard 1's: $(commands merged.html | sed -n 1p)"
rerun merged remade
for k in 1 2; do
  cmp -s "shard $k.json" "remade/shard $k.json" ||
    fail "tournament merge: the page's command for shard $k makes another shard file"
done
cmp -s merged.html remade/merged.html || fail "tournament merge: the page's merge gives another page"

# --- more strategies than the page lists pairs of ---------------------------
fail_context="many strategies"
capture many 120 "$tournament" --seed 1 --rounds 3 --repetitions 2 memone-grid:step=0.5 \
  --html many.html
expect_status 0
grep -q 'id="pairs"' many.html && fail "a page of 81 strategies lists their pairs"
grep -q -- '--csv FILE' many.html || fail "a page of 81 strategies does not point to --csv"

# --- the models of dilemma-evolve ------------------------------------------
fail_context="ecology"
capture ecology 120 "$evolve" ecology --seed 3 --generations 300 --repetitions 10 \
  --html ecology.html --json ecology.json 'tft*3' alld gtft wsls
expect_status 0
check_page ecology ecology.html 1 shares pairs -- trajectory
rerun ecology again
cmp -s ecology.json again/ecology.json || fail "ecology: the page's command gives other results"

fail_context="ecology runs"
capture ecology_runs 120 "$evolve" ecology --seed 3 --generations 300 --repetitions 10 \
  --noise 0.05 --runs 4 --html ecology-runs.html 'tft*3' alld gtft wsls
expect_status 0
check_page ecology_runs ecology-runs.html 1 shares runs pairs -- trajectory
grep -q 'Final share over 4 runs' ecology-runs.html || fail "ecology runs: no table over the runs"

fail_context="moran"
capture moran 120 "$evolve" moran --runs 200 --html moran.html --json moran.json 'tft*5' 'alld*5'
expect_status 0
check_page moran moran.html 1 fixation -- trajectory
commands moran.html | grep -q -- "^dilemma-evolve moran --seed [0-9]* --runs 200" ||
  fail "moran: the seed is not given after the model: $(commands moran.html)"
rerun moran again
cmp -s moran.json again/moran.json || fail "moran: the page's command gives other results"

fail_context="moran with mutation"
capture mutation 120 "$evolve" moran --seed 6 --mutation 0.01 --runs 4 --generations 500 \
  --svg-size 600x500 --html mutation.html 'tft*5' 'alld*5'
expect_status 0
check_page mutation mutation.html 1 shares -- trajectory
grep -q 'id="fixation"' mutation.html && fail "a run with mutation shows a fixation table"
grep -q '<svg width="600" height="500"' mutation.html || fail "the figure is not at --svg-size"

fail_context="moran merge"
for k in 1 2; do
  capture moran_shard$k 120 "$evolve" moran --shard $k/2 --seed 4 --runs 60 --mutation 0 \
    --json "moran $k.json" 'tft*4' 'alld*3' gtft
  expect_status 0
done
capture moran_merged 120 "$evolve" --merge --html moran_merged.html "moran 1.json" "moran 2.json"
expect_status 0
check_page moran_merged moran_merged.html 3 fixation -- trajectory
rerun moran_merged remade
for k in 1 2; do
  cmp -s "moran $k.json" "remade/moran $k.json" ||
    fail "moran merge: the page's command for shard $k makes another shard file"
done

fail_context="spatial"
capture spatial 120 "$evolve" spatial --seed 2 --size 16 --generations 12 --runs 3 \
  --html spatial.html --json spatial.json tft alld
expect_status 0
check_page spatial spatial.html 1 shares runs -- trajectory
rerun spatial again
cmp -s spatial.json again/spatial.json || fail "spatial: the page's command gives other results"

exit $failed
