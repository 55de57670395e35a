"""dilemma.match() against dilemma-tournament --play, and a match worked
out by hand from the rules."""

import json

import numpy as np
import pytest

import dilemma
import program


@pytest.mark.parametrize("keywords, arguments", [
    (dict(a="tft", b="alld", seed=1), ["--seed", "1", "tft", "alld"]),
    (dict(a="pavlov", b="random", rounds=25, noise=0.1, seed=77),
     ["--seed", "77", "--rounds", "25", "--noise", "0.1", "pavlov", "random"]),
    (dict(a="gtft", b="tft", continuation=0.95, payoffs=(4, 0, 7, 1), seed=2**64 - 1),
     ["--seed", str(2**64 - 1), "--continuation", "0.95", "--payoffs", "4,0,7,1",
      "gtft", "tft"]),
    (dict(a="random", b="random", rounds=12, seed=5),
     ["--seed", "5", "--rounds", "12", "random", "random"]),
])
def test_rows_equal_the_programs_match(keywords, arguments):
    table = dilemma.match(**keywords)
    text = program.run(["--play", *arguments, "--json", "-"])
    assert table.attrs["json"] == text
    rounds = json.loads(text)["rounds"]
    assert list(table.columns) == ["round", "move_1", "move_2", "payoff_1", "payoff_2",
                                   "total_1", "total_2"]
    assert table["round"].dtype == np.int64 and table["total_1"].dtype == np.float64
    expected = [(r["round"], *r["moves"], *r["payoffs"], *r["totals"]) for r in rounds]
    assert list(table.itertuples(index=False, name=None)) == expected
    assert table.attrs["settings"]["seed"] == keywords["seed"]


def test_tft_against_alld_by_hand():
    # tft opens with C and copies; alld always defects: S then P for tft,
    # T then P for alld.
    table = dilemma.match("tft", "alld", rounds=10, seed=3)
    assert list(table["round"]) == list(range(1, 11))
    assert "".join(table["move_1"]) == "C" + "D" * 9
    assert "".join(table["move_2"]) == "D" * 10
    assert list(table["payoff_1"]) == [0] + [1] * 9
    assert list(table["payoff_2"]) == [5] + [1] * 9
    assert list(table["total_1"]) == list(range(0, 10))
    assert list(table["total_2"]) == list(range(5, 15))


def test_a_drawn_seed_is_kept():
    table = dilemma.match("random", "random", rounds=30)
    again = dilemma.match("random", "random", rounds=30, seed=table.attrs["settings"]["seed"])
    assert table.equals(again)
