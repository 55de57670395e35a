"""dilemma.spatial() against dilemma-evolve spatial: the same settings and
seed give the same JSON document, byte for byte, and tables with the very
values of its CSV files; the final lattice is run 1's, as hand counts and
the lattice's symmetries say; bad settings raise ValueError with the
program's message in the keyword arguments' words."""

import os
import subprocess

import numpy as np
import pandas as pd
import pytest

import dilemma
from dilemma import _dilemma
import program
from program import assert_same_values

PROGRAM = os.environ["DILEMMA_EVOLVE"]


def program_files(arguments, tmp_path):
    """What dilemma-evolve spatial writes with --json, --csv and
    --summary-csv for these options and entries: the JSON text and both
    tables read as pandas reads them back exactly."""
    files = {name: tmp_path / f"program-{name}" for name in ("json", "csv", "summary-csv")}
    options = [part for name, path in files.items() for part in (f"--{name}", str(path))]
    subprocess.run([PROGRAM, "spatial", *options, *arguments], check=True,
                   stdout=subprocess.DEVNULL)

    def table(name):
        return pd.read_csv(files[name], float_precision="round_trip")

    return files["json"].read_text(encoding="utf-8"), table("csv"), table("summary-csv")


# (keyword arguments, the same settings on the command line)
CASES = [
    # The classic game of allc and alld, exact one-round payoffs.
    (dict(entries={"allc": 9, "alld": 1}, size=30, generations=50, temptation=1.6, seed=1),
     ["--seed", "1", "--size", "30", "--generations", "50", "--temptation", "1.6",
      "allc*9", "alld"]),
    # Fermi updates over several runs, von Neumann neighbours, other payoffs.
    (dict(entries=["allc", "alld*2"], size=20, generations=40, update="fermi", k=0.5,
          neighbourhood="von-neumann", payoffs=(3, 0, 4, 1), runs=3, seed=2, jobs=2),
     ["--seed", "2", "--size", "20", "--generations", "40", "--update", "fermi", "--k", "0.5",
      "--neighbourhood", "von-neumann", "--payoffs", "3,0,4,1", "--runs", "3", "--jobs", "2",
      "allc", "alld*2"]),
    # A round robin with noise on a fixed lattice where each cell also plays itself.
    (dict(entries=["tft*2", "alld", "pavlov"], size=15, generations=30, boundary="fixed",
          self_play=True, noise=0.05, repetitions=10, runs=4, seed=3),
     ["--seed", "3", "--size", "15", "--generations", "30", "--boundary", "fixed", "--self",
      "--noise", "0.05", "--repetitions", "10", "--runs", "4", "tft*2", "alld", "pavlov"]),
    # Matches of random length under Fermi's default noise of imitation.
    (dict(entries=["gtft", "alld", "tft"], size=12, generations=20, update="fermi",
          continuation=0.9, repetitions=5, seed=2**64 - 1),
     ["--seed", str(2**64 - 1), "--size", "12", "--generations", "20", "--update", "fermi",
      "--continuation", "0.9", "--repetitions", "5", "gtft", "alld", "tft"]),
    # A long run: the trajectory at a stride, with the generations it was taken at.
    (dict(entries=["allc", "alld"], size=6, generations=6000, update="fermi", k=2,
          temptation=1.3, seed=4),
     ["--seed", "4", "--size", "6", "--generations", "6000", "--update", "fermi", "--k", "2",
      "--temptation", "1.3", "allc", "alld"]),
]


@pytest.mark.parametrize("keywords, arguments", CASES)
def test_same_results_as_the_program(keywords, arguments, tmp_path):
    result = dilemma.spatial(**keywords)
    json_text, trajectory, summary = program_files(arguments, tmp_path)
    assert result.json == json_text
    assert_same_values(result.trajectory.reset_index(), trajectory)
    assert_same_values(result.strategies, summary)

    # The lattice is run 1's after its last generation: its cells of each
    # entry are the last row of the trajectory.
    lattice = result.lattice
    size = keywords["size"]
    assert lattice.dtype == np.uint16 and lattice.shape == (size, size)
    counts = np.bincount(lattice.ravel(), minlength=len(result.names))
    assert len(counts) == len(result.names)
    assert (counts / size**2).tolist() == pytest.approx(result.final_shares.tolist(),
                                                         abs=1e-15)
    assert result.lattice_names()[0, 0] == result.names[lattice[0, 0]]

    # The settings, in the keyword arguments' words, run it again.
    replay = {key: value for key, value in result.settings.items() if key != "model"}
    assert dilemma.spatial(**replay).json == json_text


def test_tables_and_settings():
    result = dilemma.spatial({"tft": 3, "alld": 1}, size=10, generations=9, runs=2,
                             repetitions=4, seed=5)
    assert result.settings == {
        "model": "spatial", "entries": {"tft": 3, "alld": 1}, "rounds": 10,
        "continuation": None, "noise": 0, "payoffs": (3, 0, 5, 1), "size": 10,
        "boundary": "periodic", "neighbourhood": "moore", "self_play": False,
        "start": "random", "update": "best", "k": None, "repetitions": 4, "generations": 9,
        "runs": 2, "seed": 5}
    assert result.runs == 2
    # The last half of 9 generations: 5 to 9.
    assert result.last_half == (5, 9)
    trajectory = result.trajectory
    assert trajectory.index.name == "generation"
    assert list(trajectory.index) == list(range(10))
    assert list(trajectory.columns) == ["tft", "alld"]
    assert (trajectory.dtypes == np.float64).all()
    assert trajectory.sum(axis=1).tolist() == pytest.approx([1] * 10, abs=1e-12)
    types = {"name": object, "initial_count": np.int64, "runs_sd": np.float64,
             "last_half_from": np.int64, "size": np.int64, "self": bool,
             "k": np.float64, "rounds": pd.Int64Dtype(), "seed": np.uint64}
    for column, dtype in types.items():
        assert result.strategies[column].dtype == dtype, column
    assert result.final_shares.tolist() == trajectory.iloc[-1].tolist()
    # tft meets alld: 0 in the first round, then P for nine rounds.
    assert result.payoff_matrix.loc["tft", "alld"] == pytest.approx(0.9)
    assert result.payoff_matrix.loc["alld", "tft"] == pytest.approx(1.4)
    # The same runs whatever the threads.
    one = dilemma.spatial({"tft": 3, "alld": 1}, size=10, generations=9, runs=2,
                          repetitions=4, seed=5, jobs=1)
    assert one.json == result.json


def test_temptation_is_short_for_the_classic_payoffs():
    short = dilemma.spatial(["allc", "alld"], size=8, generations=5, temptation=1.7, seed=6)
    long = dilemma.spatial(["allc", "alld"], size=8, generations=5, payoffs=(1, 0, 1.7, 0),
                           seed=6)
    assert short.json == long.json
    assert short.settings["payoffs"] == (1, 0, 1.7, 0)


def centre_start(size, generations, **keywords):
    return dilemma.spatial(["allc", "alld"], size=size, generations=generations,
                           start="centre", temptation=1.85, self_play=True, seed=1,
                           **keywords)


def test_a_defector_in_the_centre_takes_its_neighbours():
    # With R, S, T, P = 1, 0, 1.85, 0 and self-play, a cooperator far from
    # the defector scores 9, one beside it 8 and the defector 8 * 1.85 =
    # 14.8: the eight cells around it take alld, and a cell two away keeps
    # allc, its own 9 the best it sees.
    result = centre_start(49, 1)
    expected = np.zeros((49, 49), dtype=np.uint16)
    expected[23:26, 23:26] = 1
    assert np.array_equal(result.lattice, expected)
    assert result.lattice.dtype == np.uint16
    shares = result.trajectory["alld"]
    assert shares[0] == pytest.approx(1 / 2401, rel=1e-12)
    assert shares[1] == pytest.approx(9 / 2401, rel=1e-12)


@pytest.mark.parametrize("neighbourhood", ["moore", "von-neumann"])
def test_the_centre_start_keeps_the_symmetries_of_the_square(neighbourhood):
    # The start and a fixed lattice of odd side look the same mirrored and
    # turned. With self-play a cooperator scores at least 1 and a defector
    # a multiple of 1.85, never a whole number but 0: no two cells of
    # different entries tie, so the rule of ties breaks no symmetry and the
    # lattice keeps every one.
    result = centre_start(45, 60, boundary="fixed", neighbourhood=neighbourhood)
    lattice = result.lattice
    assert 0 < lattice.sum() < lattice.size  # both entries still there
    for image in (np.flip(lattice, 0), np.flip(lattice, 1), lattice.T,
                  np.rot90(lattice)):
        assert np.array_equal(image, lattice)


def test_load_gives_back_all_but_the_lattice(tmp_path):
    played = dilemma.spatial(["tft", "alld", "allc"], size=9, generations=12, noise=0.01,
                             repetitions=3, runs=2, seed=8)
    path = tmp_path / "run.json"
    played.to_json(path)
    loaded = dilemma.load(path)
    assert isinstance(loaded, dilemma.SpatialResult)
    assert loaded.json == played.json
    assert loaded.settings == played.settings
    assert loaded.lattice is None and loaded.lattice_names() is None
    for frame in ("trajectory", "strategies", "payoff_matrix"):
        pd.testing.assert_frame_equal(getattr(loaded, frame), getattr(played, frame),
                                      check_exact=True)
    assert (loaded.runs, loaded.last_half) == (played.runs, played.last_half)


# (keyword arguments, the same on the command line, the option names in
# the program's message and the words that replace them)
REFUSED = [
    (dict(size=2), ["--size", "2"], [("--size", "size")]),
    (dict(start="middle"), ["--start", "middle"], [("--start", "start")]),
    (dict(temptation=1.5, payoffs=(3, 0, 5, 0)), ["--temptation", "1.5", "--payoffs", "3,0,5,0"],
     [("options --temptation and --payoffs", "arguments temptation and payoffs")]),
    (dict(k=0.5), ["--k", "0.5"], [("option --k", "argument k"),
                                   ("--update fermi", 'update="fermi"')]),
    (dict(update="fermi", k=0), ["--update", "fermi", "--k", "0"], [("--k", "k")]),
    (dict(start="centre", entries=["allc", "alld", "tft"]), ["--start", "centre"],
     [("--start centre", 'start="centre"')]),
]


@pytest.mark.parametrize("keywords, arguments, words", REFUSED)
def test_refusals_carry_the_programs_message(keywords, arguments, words):
    keywords = {"entries": ["allc", "alld"], **keywords}
    expected = program.complaint(["spatial", "--seed", "1", *arguments, *keywords["entries"]],
                                 PROGRAM)
    for option, keyword in words:
        assert option in expected
        expected = expected.replace(option, keyword)
    with pytest.raises(ValueError) as refused:
        dilemma.spatial(seed=1, **keywords)
    assert str(refused.value) == expected


@pytest.mark.parametrize("keywords", [dict(self_play=1), dict(boundary=None),
                                      dict(update=["fermi"]), dict(size=3.5)])
def test_settings_of_the_wrong_type_are_refused(keywords):
    with pytest.raises(ValueError):
        dilemma.spatial(["allc", "alld"], seed=1, **keywords)


@pytest.mark.parametrize("option", [["--frames", "frames"], ["--animation", "run.gif"],
                                    ["--summary-csv", "summary.csv"], ["--json", "run.json"]])
def test_the_engine_writes_no_files(option, tmp_path, monkeypatch):
    # The pictures and tables are the caller's to write from the result.
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ValueError, match="only the settings of a whole run"):
        _dilemma.run_model(["spatial", "--seed", "1", *option, "allc", "alld"], 1)
    assert list(tmp_path.iterdir()) == []


def test_progress_bar_counts_the_work(capsys):
    pytest.importorskip("tqdm")
    # allc and alld need no matches: the generations of every run alone.
    dilemma.spatial(["allc", "alld"], size=5, generations=500, runs=3, seed=1, progress=True)
    assert "1500/1500" in capsys.readouterr().err
    # Two entries with self-play: 3 pairs of 7 matches, then 2 runs of 100.
    dilemma.spatial(["tft", "alld"], size=5, generations=100, runs=2, repetitions=7, seed=1,
                    progress=True)
    assert "221/221" in capsys.readouterr().err
