"""dilemma.tournament() against dilemma-tournament: the same settings and
seed give the same JSON document, byte for byte; bad settings raise
ValueError with the program's message."""

import os
import subprocess

import pandas as pd
import pytest

import dilemma
import program

PROGRAM = os.environ["DILEMMA_TOURNAMENT"]


def program_json(arguments):
    """The document dilemma-tournament writes with --json - for these arguments."""
    done = subprocess.run([PROGRAM, "--json", "-", *arguments], capture_output=True,
                          text=True, check=True)
    return done.stdout


# (keyword arguments of dilemma.tournament, the same settings on the command line)
CASES = [
    (dict(entries=["tft", "alld", "pavlov"], seed=1),
     ["--seed", "1", "tft", "alld", "pavlov"]),
    (dict(entries=["tft", "gtft", "random", "alld"], noise=0.05, rounds=30, repetitions=40,
          seed=20261217),
     ["--seed", "20261217", "--noise", "0.05", "--rounds", "30", "--repetitions", "40",
      "tft", "gtft", "random", "alld"]),
    (dict(entries=["tft", "pavlov", "memone:cc=0.9,cd=0.1,dc=0.9,dd=0.1"], continuation=0.9,
          payoffs=(4, 0, 7, 1), self_play=False, seed=2**64 - 1, jobs=2),
     ["--seed", str(2**64 - 1), "--continuation", "0.9", "--payoffs", "4,0,7,1",
      "--no-self-play", "--jobs", "2", "tft", "pavlov", "memone:cc=0.9,cd=0.1,dc=0.9,dd=0.1"]),
    (dict(entries=["tft", "gtft:g=1/3"], noise=1 / 3, repetitions=7, seed=5, jobs=1),
     ["--seed", "5", "--noise", "1/3", "--repetitions", "7", "--jobs", "1",
      "tft", "gtft:g=1/3"]),
]


@pytest.mark.parametrize("keywords, arguments", CASES)
def test_same_document_as_the_program(keywords, arguments, tmp_path):
    result = dilemma.tournament(**keywords)
    expected = program_json(arguments)
    assert result.json == expected
    path = tmp_path / "run.json"
    result.to_json(path)
    assert path.read_text(encoding="utf-8") == expected


def test_jobs_do_not_change_the_results():
    one = dilemma.tournament(["tft", "random", "gtft"], noise=0.1, seed=9, jobs=1)
    four = dilemma.tournament(["tft", "random", "gtft"], noise=0.1, seed=9, jobs=4)
    assert one.json == four.json


def test_settings_hold_what_was_played():
    result = dilemma.tournament(["tft", "alld"], rounds=5, repetitions=3, seed=11)
    settings = result.settings
    assert settings["entries"] == ["tft", "alld"]
    assert (settings["rounds"], settings["repetitions"], settings["seed"]) == (5, 3, 11)
    assert settings["self_play"] is True
    # Without a seed one is drawn and kept: the run repeats with it.
    drawn = dilemma.tournament(["tft", "random"], repetitions=5)
    again = dilemma.tournament(["tft", "random"], repetitions=5, seed=drawn.settings["seed"])
    assert drawn.json == again.json


@pytest.mark.parametrize("keywords, arguments", [
    (dict(entries=["tft", "nosuchstrategy"]), ["--seed", "1", "tft", "nosuchstrategy"]),
    (dict(entries=["tft", "alld"], noise=1.5), ["--seed", "1", "--noise", "1.5", "tft", "alld"]),
    (dict(entries=["tft", "alld"], rounds=0), ["--seed", "1", "--rounds", "0", "tft", "alld"]),
    (dict(entries=["tft", "tft"]), ["--seed", "1", "tft", "tft"]),
    (dict(entries=["tft", "alld"], rounds=20, continuation=0.5),
     ["--seed", "1", "--rounds", "20", "--continuation", "0.5", "tft", "alld"]),
    (dict(entries=["tft", "alld"], payoffs=(3, 0, 5)),
     ["--seed", "1", "--payoffs", "3,0,5", "tft", "alld"]),
])
def test_bad_settings_raise_the_programs_message(keywords, arguments):
    message = program.complaint(arguments)
    with pytest.raises(ValueError) as raised:
        dilemma.tournament(seed=1, **keywords)
    # The option the program names is the keyword argument here.
    message = message.replace("options --rounds and --continuation",
                              "arguments rounds and continuation")
    for option, keyword in [("--rounds", "rounds"), ("--continuation", "continuation"),
                            ("--noise", "noise"), ("--payoffs", "payoffs")]:
        message = message.replace(option, keyword)
    assert str(raised.value) == message


def test_strategies_catalogue():
    table = dilemma.strategies()
    assert list(table.columns) == ["name", "family", "memory", "memory_depth", "draws",
                                   "description"]
    names = list(table["name"])
    for name in ("tft", "alld", "allc", "pavlov", "gtft", "random"):
        assert name in names
    assert len(set(names)) == len(names)
    rows = table.set_index("name")
    # (name, memory_depth, draws): no memory, one round, unbounded; never
    # drawing, drawing by default, drawing for some parameters.
    for name, depth, draws in [("alld", 0, "no"), ("tft", 1, "can"), ("random", 0, "yes"),
                               ("tf2t", None, "no")]:
        row = rows.loc[name]
        if depth is None:
            assert row["memory_depth"] is pd.NA and row["memory"] == "unbounded"
        else:
            assert row["memory_depth"] == depth and row["memory"] == str(depth)
        assert row["draws"] == draws
    assert str(table["memory_depth"].dtype) == "Int64"
    assert set(table["draws"]) <= {"no", "yes", "can"}
