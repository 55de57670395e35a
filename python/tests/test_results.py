"""TournamentResult's data frames against the program's tables for the same
settings, exactly; and what the rules of the game say they must hold."""

import os

import numpy as np
import pandas as pd
import pytest

import dilemma
import program

RANKING_COLUMNS = ["rank", "name", "mean", "ci_low", "ci_high", "median", "sd",
                   "cooperation", "wins", "draws", "losses"]
PAIR_COLUMNS = ["focal", "opponent", "mean", "cc", "cd", "dc", "dd", "rounds_played",
                "wins", "draws", "losses"]


def command_line(keywords):
    """dilemma-tournament's arguments for tournament()'s keyword arguments."""
    arguments = ["--seed", str(keywords["seed"])]
    for keyword in ("rounds", "continuation", "noise", "repetitions"):
        if keyword in keywords:
            arguments += [f"--{keyword}", repr(keywords[keyword])]
    if "payoffs" in keywords:
        arguments += ["--payoffs", ",".join(map(str, keywords["payoffs"]))]
    if not keywords.get("self_play", True):
        arguments.append("--no-self-play")
    return arguments + keywords["entries"]


def program_outputs(keywords, folder):
    """The program's JSON text and CSV tables for these settings."""
    paths = {name: folder / f"{name}.csv" for name in ("pairs", "ranking", "scores")}
    text = program.run(["--json", "-", "--csv", str(paths["pairs"]),
                        "--ranking-csv", str(paths["ranking"]),
                        "--scores-csv", str(paths["scores"]), *command_line(keywords)])
    return text, paths


def assert_same_as_program(result, keywords, folder):
    text, paths = program_outputs(keywords, folder)
    assert result.json == text
    ranking = program.read_table(paths["ranking"], ["rank", "wins", "draws", "losses"],
                                 ["mean", "ci_low", "ci_high", "median", "sd",
                                  "cooperation"])
    pd.testing.assert_frame_equal(result.ranking, ranking, check_exact=True)
    pairs = program.read_table(paths["pairs"], ["rounds_played"],
                               ["mean", "cc", "cd", "dc", "dd", "wins", "draws", "losses"])
    pd.testing.assert_frame_equal(result.pairs, pairs, check_exact=True)
    names = list(result.matrix.index)
    expected_scores = program.read_scores(paths["scores"], names,
                                          result.settings["repetitions"])
    assert result.scores.dtype == np.float64
    assert np.array_equal(result.scores, expected_scores, equal_nan=True)


SETTINGS = [
    dict(entries=["tft", "alld", "pavlov"], seed=1),
    dict(entries=["tft", "gtft", "random", "alld"], noise=0.05, rounds=30, repetitions=40,
         seed=20261217),
    dict(entries=["tft", "pavlov", "memone:cc=0.9,cd=0.1,dc=0.9,dd=0.1"], continuation=0.9,
         payoffs=(4, 0, 7, 1), self_play=False, seed=2**64 - 1),
    dict(entries=["random", "pavlov", "gtft:g=0.3"], noise=0.1, repetitions=1, seed=42),
    dict(entries=["alld", "random"], noise=0.2, repetitions=25, seed=7, self_play=False),
]


@pytest.mark.parametrize("keywords", SETTINGS)
def test_frames_equal_the_programs_tables(keywords, tmp_path):
    result = dilemma.tournament(**keywords)
    assert_same_as_program(result, keywords, tmp_path)


def test_noise_sweep_point_by_point(tmp_path):
    entries = ["tft", "pavlov", "gtft", "alld"]
    for noise in np.linspace(0, 0.1, 6):
        keywords = dict(entries=entries, noise=float(noise), repetitions=30, seed=11)
        result = dilemma.tournament(**keywords)
        assert_same_as_program(result, keywords, tmp_path)
        assert list(result.ranking["name"].sort_values()) == sorted(entries)


def test_columns_and_types():
    result = dilemma.tournament(["tft", "alld", "random"], repetitions=5, seed=3)
    ranking, pairs, matrix = result.ranking, result.pairs, result.matrix
    assert list(ranking.columns) == RANKING_COLUMNS
    assert list(pairs.columns) == PAIR_COLUMNS
    for column in ("rank", "wins", "draws", "losses"):
        assert ranking[column].dtype == np.int64
    assert ranking["name"].dtype == object and pairs["focal"].dtype == object
    for column in ("mean", "ci_low", "ci_high", "median", "sd", "cooperation"):
        assert ranking[column].dtype == np.float64
    assert pairs["rounds_played"].dtype == np.int64
    for column in ("mean", "cc", "cd", "dc", "dd", "wins", "draws", "losses"):
        assert pairs[column].dtype == np.float64
    assert list(matrix.index) == list(matrix.columns) == ["tft", "alld", "random"]
    assert (matrix.dtypes == np.float64).all()
    assert result.scores.shape == (3, 5)
    # Rank order, and one row per ordered pair (3 x 3 with self-play).
    assert list(ranking["rank"]) == [1, 2, 3]
    assert list(ranking["mean"]) == sorted(ranking["mean"], reverse=True)
    assert len(pairs) == 9
    # The pairs pivot to the matrix exactly.
    pivot = pairs.pivot(index="focal", columns="opponent", values="mean")
    pd.testing.assert_frame_equal(pivot.loc[matrix.index, matrix.columns], matrix,
                                  check_names=False, check_exact=True)
    # The frames are copies: changing one leaves the result as it was.
    ranking.loc[0, "mean"] = -1
    assert result.ranking.loc[0, "mean"] != -1


def test_without_self_play_the_diagonal_is_empty():
    result = dilemma.tournament(["tft", "alld", "pavlov"], self_play=False, seed=4,
                                repetitions=3)
    assert np.isnan(np.diag(result.matrix.to_numpy())).all()
    assert len(result.pairs) == 6
    assert not (result.pairs["focal"] == result.pairs["opponent"]).any()


def test_tft_against_alld_by_the_rules():
    # Ten rounds without noise: tft cooperates once and is exploited (S,
    # then P nine times), alld takes T once and then P: 9/10 and 14/10.
    result = dilemma.tournament(["tft", "alld"], rounds=10, repetitions=20, seed=5)
    matrix = result.matrix
    assert matrix.loc["tft", "alld"] == 0.9
    assert matrix.loc["alld", "tft"] == 1.4
    # Against themselves both are steady: tft earns R, alld earns P.
    assert matrix.loc["tft", "tft"] == 3 and matrix.loc["alld", "alld"] == 1
    pairs = result.pairs.set_index(["focal", "opponent"])
    row = pairs.loc[("tft", "alld")]
    assert (row["cc"], row["cd"], row["dc"], row["dd"]) == (0, 0.1, 0, 0.9)
    assert (row["wins"], row["draws"], row["losses"]) == (0, 0, 20)
    assert row["rounds_played"] == 200
    mirror = pairs.loc[("alld", "tft")]
    assert (mirror["cd"], mirror["dc"], mirror["wins"]) == (0, 0.1, 20)
    # Every repetition is the same: the scores are constant.
    assert result.scores[0] == pytest.approx([(0.9 + 3) / 2] * 20, rel=1e-15)


def test_at_noise_one_half_every_move_is_a_coin():
    # Every played move is C or D with probability 1/2 whatever was chosen:
    # each outcome has share 1/4 and every mean tends to (R+S+T+P)/4.
    # 20000 rounds a cell, a payoff's sd below 2: 5 standard errors < 0.07.
    result = dilemma.tournament(["tft", "pavlov", "alld", "allc"], noise=0.5,
                                repetitions=2000, seed=8)
    assert np.abs(result.matrix.to_numpy() - 9 / 4).max() < 0.07
    shares = result.pairs[["cc", "cd", "dc", "dd"]].to_numpy()
    assert np.abs(shares - 0.25).max() < 0.02


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def test_to_json_replaces_the_file_whole(tmp_path, monkeypatch):
    result = dilemma.tournament(["tft", "alld"], repetitions=3, seed=1)
    path = tmp_path / "run.json"
    path.write_text("the previous results\n", encoding="utf-8")

    def full_disk(descriptor):
        raise OSError(28, "No space left on device")

    # A write that fails part way leaves the previous file and no stray one.
    monkeypatch.setattr(os, "fsync", full_disk)
    with pytest.raises(OSError):
        result.to_json(path)
    monkeypatch.undo()
    assert path.read_text(encoding="utf-8") == "the previous results\n"
    assert [entry.name for entry in tmp_path.iterdir()] == ["run.json"]
    result.to_json(path)
    assert path.read_text(encoding="utf-8") == result.json
    assert path.stat().st_mode & 0o777 == 0o666 & ~current_umask()
