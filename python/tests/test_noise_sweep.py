"""doc/noise_sweep.py, run as a reader would: it draws a PNG picture, and
the numbers it plots at noise 0 are those the rules give."""

import pathlib
import subprocess
import sys

import pandas as pd
import pytest

image = pytest.importorskip("matplotlib.image", reason="the example needs python3-matplotlib")

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "doc" / "noise_sweep.py"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


@pytest.fixture(scope="module")
def swept(tmp_path_factory):
    """The script's picture and table, written into a fresh folder."""
    folder = tmp_path_factory.mktemp("sweep")
    table = folder / "table.csv"
    subprocess.run([sys.executable, str(SCRIPT), str(folder), "--table", str(table)],
                   check=True)
    return folder / "noise_sweep.png", pd.read_csv(table)


def test_the_picture_is_a_png_of_plotted_lines(swept):
    png, _ = swept
    data = png.read_bytes()
    assert data.startswith(PNG_SIGNATURE)
    # The header chunk comes first: width and height, big-endian.
    assert data[12:16] == b"IHDR"
    width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    assert 600 <= width <= 2000 and 400 <= height <= 1500
    assert width > height
    pixels = image.imread(png)
    assert pixels.shape[:2] == (height, width)
    # Text, four lines and their bands: many colours, not a blank canvas.
    colours = {tuple(pixel) for pixel in pixels.reshape(-1, pixels.shape[2])[::7]}
    assert len(colours) > 50


def test_every_entry_at_every_noise_level(swept):
    _, table = swept
    assert list(table.columns) == ["noise", "name", "mean", "ci_low", "ci_high", "cooperation"]
    levels = sorted(set(table["noise"]))
    assert levels == pytest.approx([step / 100 for step in range(11)])
    for _, rows in table.groupby("noise"):
        assert sorted(rows["name"]) == ["alld", "gtft", "pavlov", "tft"]
    assert (table["ci_low"] <= table["mean"]).all() and (table["mean"] <= table["ci_high"]).all()


def test_noise_zero_scores_follow_from_the_rules(swept):
    """Without noise, in 10-round matches with payoffs R, S, T, P = 3, 0, 5, 1,
    every pair of tft, pavlov and gtft cooperates throughout (3 a round).
    Against alld, tft is exploited once and then defects: 9/10 for tft,
    (5 + 9)/10 for alld. Pavlov shifts after CD and after DD, so it plays
    C, D, C, D...: 5/10 for it, (5*5 + 5*1)/10 for alld. gtft opens C and
    then forgives each defection with chance 1/3: expected (9 * 2/3)/10 =
    0.6 for it and (5 + 9 * (1 + 4/3))/10 = 2.6 for alld. alld against
    itself gets 1. Each score is the mean over the four opponents, self
    included, as are the cooperation rates."""
    _, table = swept
    at_zero = table[table["noise"] == 0].set_index("name")
    # tft's and pavlov's matches are all deterministic: exact, with no spread.
    for name, score, cooperation in [("tft", (3 + 3 + 3 + 0.9) / 4, (1 + 1 + 1 + 0.1) / 4),
                                     ("pavlov", (3 + 3 + 3 + 0.5) / 4, (1 + 1 + 1 + 0.5) / 4)]:
        row = at_zero.loc[name]
        assert row["mean"] == pytest.approx(score, rel=1e-12)
        assert row["ci_low"] == pytest.approx(score, rel=1e-12)
        assert row["ci_high"] == pytest.approx(score, rel=1e-12)
        assert row["cooperation"] == pytest.approx(cooperation, rel=1e-12)
    assert at_zero.loc["alld", "cooperation"] == 0
    # gtft against alld is random. Over 1000 repetitions the standard error
    # of gtft's mean is sqrt(9 * 2/9) / 10 / 4 / sqrt(1000) = 0.0011 and of
    # alld's, which gets 5 or 1 a round, sqrt(9 * 32/9) / 10 / 4 / sqrt(1000)
    # = 0.0045: about six of them.
    for name, expected, tolerance in [("gtft", (3 + 3 + 3 + 0.6) / 4, 0.007),
                                      ("alld", (1.4 + 3.0 + 2.6 + 1.0) / 4, 0.027)]:
        row = at_zero.loc[name]
        assert row["mean"] == pytest.approx(expected, abs=tolerance)
        assert row["ci_low"] < row["mean"] < row["ci_high"]
