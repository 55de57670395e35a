#!/usr/bin/env bash
# Every figure of both research programs, for 2, 9, 30, 100 and 625
# entries, measured by headless Chromium with its own text measurement
# (figure_layout.js): no text runs outside the canvas, no two texts
# overlap, and no figure is wider or taller than 16384 pixels. Hand-made
# figures check the checker: one with two overlapping texts and one
# outside the canvas must fail, a clean one must pass.
#
#   figure_layout.sh DILEMMA_TOURNAMENT DILEMMA_EVOLVE
#
# Each figure's size and text count is printed; a failing figure names the
# texts that overlap or stick out, with their boxes.
set -u
source "$(dirname "$0")/lib.sh"
require_tools chromium
tournament=$1
evolve=$2
checker="$(dirname "$0")/figure_layout.js"
counts=(2 9 30 100 625)

# --- entries ------------------------------------------------------------------
# Distinct entries, long names among them: rules written as data under
# labels of 64 characters (a label takes letters, digits and -_.+/()[],
# so no name can hold an XML special character), the classics, members
# of a memory-one grid with fractions in their names, and cycles of ten
# moves that repeat no shorter cycle.
long_labels=(
  "cycle-of-five[C+C+D+C+D]/with-a-label-as-long-as-a-label-goes(6)"
  "machine_(three.states)+[opens.with.D]/answers-C-with-C-and-D-too"
  "table[b.2]/defects-after-two-defections(in+a+row)-else-cooperate"
)
long_spellings=(
  "cycler:CCDCD,name=${long_labels[0]}"
  "fsm:start=1,open=D,1C2C,1D1D,2C3C,2D1D,3C3C,3D1D,name=${long_labels[1]}"
  "lookup:b=2,table=CCCD,name=${long_labels[2]}"
)
classics=(tft alld allc pavlov tf2t spiteful random stochastic tft-forgive extort2 zdgtft2 2tft
          hard-tft forgiving-tf2t gradual prober alternator soft-majority hard-majority handshake
          anti-tft bully fortress3 fortress4 gtft firm-but-fair)
# The cycles of ten moves (C = 0, D = 1) that are not a shorter cycle
# repeated, in the order of their numbers: 2^10 - 2^5 - 2^2 + 2 = 990.
primitive_cycles() {
  awk 'BEGIN {
    for (n = 0; n < 1024; ++n) {
      bits = ""
      for (k = 9; k >= 0; --k) bits = bits (int(n / 2 ^ k) % 2 ? "D" : "C")
      whole = 1
      for (period = 1; period <= 5; ++period) {
        if (10 % period) continue
        repeated = ""
        for (r = 0; r < 10 / period; ++r) repeated = repeated substr(bits, 1, period)
        if (repeated == bits) whole = 0
      }
      if (whole) print "cycler:" bits
    }
  }'
}
mapfile -t cycles < <(primitive_cycles)

# entries_file COUNT FILE: COUNT distinct entries, one a line. 625 is the
# 256 members of the grid of step 1/3 with the long names, the classics
# (but gtft and firm-but-fair, which are members of that grid) and cycles.
entries_file() {
  local count=$1 file=$2 list=()
  if [ "$count" = 2 ]; then
    list=(tft "${long_spellings[1]}")
  elif [ "$count" = 625 ]; then
    list=(memone-grid:step=1/3 "${long_spellings[@]}" "${classics[@]:0:24}")
    list+=("${cycles[@]:0:$((625 - 256 - ${#long_spellings[@]} - 24))}")
  else
    list=("${long_spellings[@]}" "${classics[@]}" "${cycles[@]}")
    list=("${list[@]:0:count}")
  fi
  printf '%s\n' "${list[@]}" >"$file"
  # The grid's line stands for its 256 members.
  local lines=$(($(sort -u "$file" | wc -l) + 255 * $(grep -c '^memone-grid:step=1/3$' "$file")))
  [ "$lines" = "$count" ] || fail "the list of $count entries holds $lines distinct ones"
}

# --- figures ------------------------------------------------------------------
# produce DIR NAME PROGRAM ARG...: runs PROGRAM, its standard output and
# error in DIR/NAME.out and DIR/NAME.err.
produce() {
  local dir=$1 name=$2
  shift 2
  timeout 120 "$@" >"$dir/$name.out" 2>"$dir/$name.err"
  local status=$?
  [ "$status" = 0 ] ||
    fail "${dir##*/} entries: $name: status $status: $(head -n 3 "$dir/$name.err")"
}

# figures COUNT: every figure for COUNT entries into $work/COUNT/. Tiny
# runs: the layout does not depend on how long the games are.
figures() {
  local count=$1 dir=$work/$1 size
  mkdir -p "$dir"
  entries_file "$count" "$dir/entries"
  local -a common=(--seed 7 --rounds 5 --entries "$dir/entries")
  produce "$dir" tournament "$tournament" --repetitions 1 "${common[@]}" \
    --svg "$dir/heatmap.svg" --boxplot "$dir/boxplot.svg"
  produce "$dir" ecology "$evolve" ecology --repetitions 1 --generations 30 "${common[@]}" \
    --svg "$dir/ecology.svg"
  # Several runs add the fixation panel; with mutation there is none.
  produce "$dir" moran "$evolve" moran --runs 6 --generations 300 "${common[@]}" \
    --svg "$dir/moran.svg"
  produce "$dir" moran-mutation "$evolve" moran --mutation 0.05 --generations 300 "${common[@]}" \
    --svg "$dir/moran-mutation.svg"
  # A lattice with room for every entry to hold a cell twice over.
  size=$(awk -v n="$count" 'BEGIN { s = 10; while (s * s < 2 * n) ++s; print s }')
  produce "$dir" spatial "$evolve" spatial --size "$size" --repetitions 1 --generations 4 \
    --cell-pixels 4 "${common[@]}" --svg "$dir/spatial.svg" --frames "$dir/frames"
  [ -f "$dir/frames/legend.svg" ] && cp "$dir/frames/legend.svg" "$dir/spatial-legend.svg"
}

# --- the checker's pages ------------------------------------------------------
# page FILE NAME=SVG...: an HTML page holding each SVG file under its name,
# and the checker.
page() {
  local file=$1 figure name svg
  shift
  {
    printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>figure layout</title>'
    printf '</head><body>\n<div id="stage"></div>\n<pre id="verdict">NOT RUN</pre>\n'
    for figure in "$@"; do
      name=${figure%%=*} svg=${figure#*=}
      printf '<script type="image/svg+xml" class="figure-source" data-figure="%s">\n' "$name"
      cat "$svg"
      printf '</script>\n'
    done
    printf '<script>\n'
    cat "$checker"
    printf '</script>\n</body></html>\n'
  } >"$file"
}

# verdicts PAGE: the checker's lines for PAGE, one per figure, then DONE.
verdicts() {
  local profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  timeout 300 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$profile" \
    --virtual-time-budget=10000 --dump-dom "file://$1" 2>"$1.err" |
    sed -n '/<pre id="verdict">/,/<\/pre>/{p;/<\/pre>/q}' |
    sed -e 's/^.*<pre id="verdict">//' -e 's/<\/pre>.*$//' \
      -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&amp;/\&/g'
}

# A figure whose markup would end the page's script element early cannot
# be checked this way: say so rather than check half of it.
checkable() {
  if grep -qi '</script' "$1"; then
    fail "$1 holds '</script', which the checker's page cannot hold"
    return 1
  fi
}

# --- the checker checked --------------------------------------------------------
# control_figure NAME WIDTH HEIGHT: a hand-made figure $work/NAME.svg of
# that size, in the figures' font, holding the elements on standard input.
control_figure() {
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n'
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"' \
      "$2" "$3" "$2" "$3"
    printf ' font-family="DejaVu Sans" font-size="12">\n'
    cat
    printf '</svg>\n'
  } >"$work/$1.svg"
}
# Texts apart, one read upwards, one centred, one in the corner.
control_figure clean 300 200 <<'SVG'
<text x="20" y="30">apart &amp; fine</text>
<text x="20" y="60">second line</text>
<text x="150" y="60" text-anchor="middle">beside it</text>
<text x="30" y="150" transform="rotate(-90 30 150)">read upwards</text>
<text x="280" y="190" text-anchor="end">in the corner</text>
SVG
# Two labels whose baselines are 4 pixels apart, the second starting 20
# pixels into the first.
control_figure overlapping 300 200 <<'SVG'
<text x="20" y="30">first &lt;label&gt;</text>
<text x="40" y="34">second label</text>
SVG
# A label of 29 characters that starts 40 pixels before the right edge.
control_figure outside 300 200 <<'SVG'
<text x="20" y="30">inside</text>
<text x="260" y="100">thirty characters of a label.</text>
SVG
# A short label that a group's transform moves past the right edge.
control_figure moved 300 200 <<'SVG'
<g transform="translate(270 0)"><text x="20" y="30">moved</text></g>
SVG
# A label read upwards from near the bottom-left corner: unrotated it
# would fit, rotated about its start it runs off the top.
control_figure rotated 300 200 <<'SVG'
<text x="20" y="150" transform="rotate(-90 20 150)">a long label read upwards off the top</text>
SVG
# Two labels at 45 degrees side by side, their starts 35 pixels apart
# across the slant: their bounding boxes overlap, their outlines do not.
control_figure slanted 300 300 <<'SVG'
<text x="100" y="100" transform="rotate(45 100 100)">slanted name one</text>
<text x="125" y="75" transform="rotate(45 125 75)">slanted name two</text>
SVG
printf '<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="100"></svg>\n' >"$work/huge.svg"
printf '<svg xmlns="http://www.w3.org/2000/svg"><text>unclosed &amp</text></svg>\n' >"$work/broken.svg"
controls=()
for name in clean overlapping outside moved rotated slanted huge broken; do
  controls+=("$name=$work/$name.svg")
done
page "$work/controls.html" "${controls[@]}"
verdicts "$work/controls.html" >"$work/controls.verdicts"
control() {
  local pattern=$1 what=$2
  grep -qE "$pattern" "$work/controls.verdicts" ||
    fail "the checker: $what; its verdicts: $(cat "$work/controls.verdicts")"
}
if [ ! -s "$work/controls.verdicts" ]; then
  fail "the checker wrote nothing: $(tail -n 5 "$work/controls.html.err")"
else
  # A text's box as the checker writes it, [left,top WIDTHxHEIGHT], at a
  # given left edge or any.
  box() { echo "\[${1:--?[0-9.]+},-?[0-9.]+ [0-9.]+x[0-9.]+\]"; }
  outside='runs outside the canvas \[0,0 300x200\]'
  control '^PASS clean 300x200 5 texts$' "the clean figure should pass"
  control "^FAIL overlapping 300x200 2 texts: texts \"first <label>\" $(box 20) and \"second label\" $(box 40) overlap by [0-9.]+ px2$" \
    "two overlapping labels should fail, named with their boxes"
  control "^FAIL outside 300x200 2 texts: text \"thirty characters of a label\.\" $(box 260) $outside$" \
    "a label past the right edge should fail, named"
  control "^FAIL moved 300x200 1 texts: text \"moved\" $(box 290) $outside$" \
    "a label that its group moves past the right edge should fail"
  control "^FAIL rotated 300x200 1 texts: text \"a long label read upwards off the top\" $(box) $outside$" \
    "a rotated label running off the top should fail"
  control '^PASS slanted 300x300 2 texts$' "slanted labels side by side should pass"
  control '^FAIL huge 20000x100 \? texts: larger than 16384 pixels: 20000x100, its 0 texts not measured$' \
    "a figure wider than 16384 pixels should fail"
  control '^FAIL broken \?x\? 0 texts: not a well-formed SVG document' \
    "a figure that is not well-formed should fail"
  # Read upwards from y = 150, the label's top is 150 less its advance:
  # 18.55 em of DejaVu Sans, 223 pixels at 12, so about -73, checked
  # loosely against another font's metrics.
  top=$(sed -n 's/^FAIL rotated .* \[[0-9.]*,\(-[0-9.]*\) .*/\1/p' "$work/controls.verdicts")
  awk -v t="${top:-0}" 'BEGIN { exit !(t < -20 && t > -150) }' ||
    fail "the checker: the rotated label's top is at '$top', not between -150 and -20"
  control '^DONE$' "the checker should finish"
  # The overlap's area: the boxes are DejaVu Sans's line boxes, 1.164 em
  # (ascent 0.928, descent 0.236) or 14 pixels high at 12 pixels, at
  # baselines 4 apart, so they share 10 rows; "first <label>" advances
  # 6.37 em or 76 pixels from x = 20, so they share 56 columns: about
  # 560 px2, checked loosely against another font's metrics.
  area=$(sed -n 's/^FAIL overlapping .* overlap by \([0-9.]*\) px2$/\1/p' "$work/controls.verdicts")
  awk -v a="${area:-0}" 'BEGIN { exit !(a >= 360 && a <= 1200) }' ||
    fail "the checker: the overlap of the two labels is '$area' px2, not between 360 and 1200"
fi

# --- every figure ------------------------------------------------------------
for count in "${counts[@]}"; do
  figures "$count"
done
for count in "${counts[@]}"; do
  dir=$work/$count
  list=()
  for figure in heatmap boxplot ecology moran moran-mutation spatial spatial-legend; do
    if [ ! -s "$dir/$figure.svg" ]; then
      fail "$count entries: $figure.svg was not written"
    elif checkable "$dir/$figure.svg"; then
      list+=("$figure-$count=$dir/$figure.svg")
    fi
  done
  [ ${#list[@]} = 0 ] && continue
  page "$dir/figures.html" "${list[@]}"
  verdicts "$dir/figures.html" >"$dir/verdicts" &
done
wait
for count in "${counts[@]}"; do
  dir=$work/$count
  [ -f "$dir/figures.html" ] || continue
  if ! grep -q '^DONE$' "$dir/verdicts"; then
    fail "$count entries: the checker did not finish: $(tail -n 5 "$dir/figures.html.err")"
  fi
  while IFS= read -r line; do
    case $line in
      PASS*) echo "$line" ;;
      FAIL*) fail "${line#FAIL }" ;;
    esac
  done <"$dir/verdicts"
done
exit $failed
