#!/usr/bin/env bash
# dilemma-evolve spatial as a user runs it: its first generations against
# counts made by hand, exact one-round payoffs, runs over seeds whatever
# --jobs, refused command lines, and its result files.
#
#   spatial.sh DILEMMA_EVOLVE
set -u
source "$(dirname "$0")/lib.sh"
require_tools python3 rsvg-convert
evolve=$1

# The value of column $2 (a name) in row $3 (1 = the first after the
# heading) of the CSV file $1.
csv_value() {
  python3 - "$@" <<'PYTHON'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
print(rows[int(sys.argv[3]) - 1][sys.argv[2]])
PYTHON
}

# --- a single defector among cooperators, counted by hand ------------------
# On a 49 x 49 lattice with self-play (Moore, R=1 S=0 T=1.85 P=0), the
# defector scores 8 x 1.85 = 14.8; its eight neighbours score 8 and see it;
# every other cooperator scores 9 and sees no defector. So after one
# generation the defectors are the 3 x 3 block around the centre: 9 cells.
# Von Neumann without self-play: the defector scores 4 x 1.85 = 7.4, its
# four neighbours 3 and every other cooperator 4, so 5 defectors follow.
for case in "moore --self:9" "von-neumann:5"; do
  hood=${case%%:*} defectors=${case##*:}
  # shellcheck disable=SC2086
  "$evolve" spatial --size 49 --neighbourhood $hood --temptation 1.85 --start centre --seed 1 \
    --generations 1 --csv "$work/centre.csv" allc alld >/dev/null 2>"$work/err" ||
    fail "centre start ($hood): status $?"
  [ -s "$work/err" ] && fail "the classic game 1,0,B,0 gets a note: $(cat "$work/err")"
  python3 - "$work/centre.csv" "$defectors" <<'PYTHON' || fail "centre start ($hood): shares"
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))
assert rows[0] == ["generation", "allc", "alld"], rows[0]
assert [float(x) for x in rows[1]] == [0, 2400 / 2401, 1 / 2401], rows[1]
d = int(sys.argv[2])
assert [float(x) for x in rows[2]] == [1, (2401 - d) / 2401, d / 2401], rows[2]
PYTHON
done

# --- one-round games: the payoffs are exact, noise included ----------------
# allc cooperates with chance x = 1 - e, alld with x = e; with e = 0.1 and
# R,S,T,P = 1,0,2,0 a player of chance x meeting one of chance y gets
# x y x 1 + (1 - x) y x 2: allc 0.81 + 0.18 = 0.99 against itself and
# 0.09 + 0.02 = 0.11 against alld; alld 0.09 + 1.62 = 1.71 against allc and
# 0.01 + 0.18 = 0.19 against itself.
"$evolve" spatial --size 10 --generations 2 --noise 0.1 --temptation 2 --seed 1 \
  --json "$work/pure.json" allc alld >/dev/null 2>&1 || fail "one-round games: status $?"
python3 - "$work/pure.json" <<'PYTHON' || fail "one-round games: payoff matrix"
import json, math, sys
doc = json.load(open(sys.argv[1]))
matrix = doc["results"]["payoff_matrix"]
expected = [[0.99, 0.11], [1.71, 0.19]]
for row, want in zip(matrix, expected):
    for got, value in zip(row, want):
        assert math.isclose(got, value, rel_tol=1e-12), (matrix, expected)
assert doc["settings"]["rounds"] == 1 and "repetitions" not in doc["settings"], doc["settings"]
PYTHON

# --- runs over seeds: the same bytes whatever --jobs -----------------------
for model in "--update fermi --k 0.5 --temptation 1.3 allc alld" \
             "--noise 0.05 --repetitions 20 tft*3 alld pavlov"; do
  for jobs in 1 3; do
    # shellcheck disable=SC2086
    "$evolve" spatial --size 20 --generations 30 --runs 5 --seed 7 --jobs $jobs $model \
      --json "$work/j$jobs.json" --summary-csv "$work/j$jobs.csv" >"$work/j$jobs.txt" 2>&1 ||
      fail "$model --jobs $jobs: status $?"
  done
  cmp -s "$work/j1.txt" "$work/j3.txt" || fail "$model: report differs with --jobs 1 and 3"
  cmp -s "$work/j1.json" "$work/j3.json" || fail "$model: JSON differs with --jobs 1 and 3"
  cmp -s "$work/j1.csv" "$work/j3.csv" || fail "$model: CSV differs with --jobs 1 and 3"
done
grep -q '^Mean share over generations 16 to 30 in 5 runs' "$work/j1.txt" ||
  fail "the report lacks the table over runs: $(cat "$work/j1.txt")"

# A centre start with the best update draws nothing: every run is the
# same, so the mean over runs is run 1's and its interval has no width.
"$evolve" spatial --size 15 --self --temptation 1.85 --start centre --generations 40 --runs 4 \
  --summary-csv "$work/same.csv" allc alld >/dev/null 2>&1 || fail "identical runs: status $?"
for row in 1 2; do
  mean=$(csv_value "$work/same.csv" mean_share $row)
  for column in runs_mean ci_low ci_high; do
    [ "$(csv_value "$work/same.csv" $column $row)" = "$mean" ] ||
      fail "identical runs: $column differs from the mean share $mean"
  done
  [ "$(csv_value "$work/same.csv" runs_sd $row)" = 0 ] || fail "identical runs: runs_sd not 0"
done

# A lattice of one strategy never changes: share 1, SD 0.
"$evolve" spatial --size 5 --generations 10 --summary-csv - tft >"$work/one.csv" 2>/dev/null ||
  fail "one strategy: status $?"
[ "$(csv_value "$work/one.csv" mean_share 1),$(csv_value "$work/one.csv" sd_share 1)" = 1,0 ] ||
  fail "one strategy: $(cat "$work/one.csv")"

# --- pictures ---------------------------------------------------------------
# Generation 1 from a single defector (Moore, self-play, B = 1.85) in four
# colours, a pixel per cell: the defector stays (red), its eight
# neighbours are newly defectors (yellow), every other cell a cooperator
# that stays (blue).
"$evolve" spatial --size 9 --self --temptation 1.85 --start centre --generations 2 --every 1 \
  --cell-pixels 1 --frames "$work/frames" --animation "$work/run.gif" --csv "$work/run.csv" \
  --seed 1 allc alld >/dev/null 2>&1 || fail "--frames: status $?"
[ "$(ls "$work/frames" | tr '\n' ' ')" = "generation-0.png generation-1.png generation-2.png legend.svg " ] ||
  fail "--frames: the files are $(ls "$work/frames" | tr '\n' ' ')"
python3 - "$work/frames/generation-1.png" <<'PYTHON' || fail "--frames: generation 1's colours"
import struct, sys, zlib

def rgb_rows(path):
    """The pixels of a PNG file as rows of (r, g, b): palette or RGB, any
    bit depth of 8 or less, with the five filters of the format."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    channels = 3 if colour == 2 else 1
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    raw, rows, previous = zlib.decompress(chunks[b"IDAT"]), [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:  # Paeth: the neighbour nearest left + up - corner
                p = left + up - corner
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                           (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + best) & 255
        previous = line
        if colour == 2:
            rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(width)])
        else:
            palette = chunks[b"PLTE"]
            per_byte = 8 // depth
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            rows.append([tuple(palette[3 * i:3 * i + 3]) for i in indices])
    return rows

pixels = rgb_rows(sys.argv[1])
assert len(pixels) == 9 and len(pixels[0]) == 9, (len(pixels), len(pixels[0]))
blue, red, yellow = (0, 0, 255), (255, 0, 0), (255, 255, 0)
for row in range(9):
    for column in range(9):
        near = abs(row - 4) <= 1 and abs(column - 4) <= 1
        want = red if (row, column) == (4, 4) else yellow if near else blue
        assert pixels[row][column] == want, (row, column, pixels[row][column])
PYTHON
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
  "$work/frames/legend.svg" || fail "--frames: legend.svg not well-formed"
[ "$(head -c 6 "$work/run.gif")" = GIF89a ] || fail "--animation: not a GIF"

# A directory that exists is never written into or replaced, and nothing
# else of the run is written either.
"$evolve" spatial --size 9 --generations 2 --frames "$work/frames" --csv "$work/other.csv" \
  --seed 1 allc alld >/dev/null 2>"$work/err"
status=$?
[ "$status" = 2 ] || fail "--frames into an existing directory: status $status, expected 2"
[ -e "$work/other.csv" ] && fail "--frames into an existing directory: --csv written anyway"
[ "$(ls "$work/frames" | wc -l)" = 4 ] || fail "--frames: an existing directory was changed"
[ "$(ls -A "$work" | grep -c '^\.')" = 0 ] || fail "--frames: a hidden staging directory is left"

# --- the figure -------------------------------------------------------------
"$evolve" spatial --size 30 --generations 50 --temptation 1.6 --self --seed 2 \
  --svg "$work/shares.svg" allc*9 alld >/dev/null 2>&1 || fail "--svg: status $?"
rsvg-convert "$work/shares.svg" -o "$work/shares.png" || fail "the SVG does not render"

# --- refused command lines --------------------------------------------------
refused=("spatial --size 2" "spatial --start centre allc alld tft" "spatial --k 0.5"
         "spatial --temptation 1.5 --payoffs 1,0,1.5,0" "ecology --size 9" "spatial --every 3")
for line in "${refused[@]}"; do
  # shellcheck disable=SC2086
  "$evolve" $line >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "'$line': status $status, expected 2"
  [ "$(wc -l <"$work/err")" = 2 ] || fail "'$line': not one line and the hint: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "'$line': wrote to standard output"
done
exit 0
exit $failed
