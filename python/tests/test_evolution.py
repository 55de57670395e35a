"""dilemma.ecology() and dilemma.moran() against dilemma-evolve: the same
settings and seed give the same JSON document, byte for byte, and tables
with the very values of its CSV files; bad settings raise ValueError with
the program's message; the models behave as their mathematics says."""

import _thread
import math
import os
import subprocess
import threading
import time

import numpy as np
import pandas as pd
import pytest

import dilemma
from dilemma import _evolution
import program
from program import assert_same_values

PROGRAM = os.environ["DILEMMA_EVOLVE"]


def program_files(arguments, tmp_path, moran):
    """What dilemma-evolve writes with --json, --csv (and --summary-csv for
    moran) for these arguments: the JSON text and the CSV files read as
    pandas reads them back exactly."""
    files = {"json": tmp_path / "run.json", "csv": tmp_path / "run.csv",
             "summary-csv": tmp_path / "summary.csv"}
    wanted = ["json", "csv"] + (["summary-csv"] if moran else [])
    options = [part for name in wanted for part in (f"--{name}", str(files[name]))]
    subprocess.run([PROGRAM, arguments[0], *options, *arguments[1:]], check=True,
                   stdout=subprocess.DEVNULL)

    def table(name):
        return pd.read_csv(files[name], float_precision="round_trip")

    return (files["json"].read_text(encoding="utf-8"), table("csv"),
            table("summary-csv") if moran else None)


# (function, keyword arguments, the same settings on dilemma-evolve's command line)
CASES = [
    (dilemma.ecology, dict(entries={"tft": 9, "alld": 1}, generations=200, seed=1),
     ["ecology", "--seed", "1", "--generations", "200", "tft*9", "alld"]),
    (dilemma.ecology,
     dict(entries=["tft*3", "gtft", "random*2", "alld"], noise=0.05, continuation=0.9,
          repetitions=20, seed=20261217),
     ["ecology", "--seed", "20261217", "--noise", "0.05", "--continuation", "0.9",
      "--repetitions", "20", "tft*3", "gtft", "random*2", "alld"]),
    (dilemma.ecology,
     dict(generations=50, repetitions=5, payoffs=(4, 0, 7, 1), seed=2**64 - 1, jobs=2),
     ["ecology", "--seed", str(2**64 - 1), "--generations", "50", "--repetitions", "5",
      "--payoffs", "4,0,7,1", "--jobs", "2"]),
    # Several runs, each with its matches drawn afresh.
    (dilemma.ecology,
     dict(entries=["tft*2", "gtft", "random"], noise=0.05, repetitions=10, generations=100,
          runs=5, seed=8, jobs=3),
     ["ecology", "--seed", "8", "--noise", "0.05", "--repetitions", "10", "--generations",
      "100", "--runs", "5", "--jobs", "3", "tft*2", "gtft", "random"]),
    (dilemma.moran, dict(entries={"tft": 5, "alld": 5}, runs=200, seed=3),
     ["moran", "--seed", "3", "--runs", "200", "tft*5", "alld*5"]),
    (dilemma.moran,
     dict(entries=["tft*4", "random*3", "pavlov"], noise=0.1, rounds=20, runs=50, seed=7),
     ["moran", "--seed", "7", "--noise", "0.1", "--rounds", "20", "--runs", "50",
      "tft*4", "random*3", "pavlov"]),
    # Mutation: one run of 20000 steps, its trajectory kept at a stride.
    (dilemma.moran,
     dict(entries={"tft": 3, "alld": 3, "gtft:g=1/3": 2}, mutation=0.01, generations=20000,
          seed=11),
     ["moran", "--seed", "11", "--mutation", "0.01", "--generations", "20000",
      "tft*3", "alld*3", "gtft:g=1/3*2"]),
    (dilemma.moran,
     dict(entries="tft*6", continuation=0.9, payoffs=(3, 0, 5, 0), runs=30, seed=5, jobs=1),
     ["moran", "--seed", "5", "--continuation", "0.9", "--payoffs", "3,0,5,0", "--runs",
      "30", "--jobs", "1", "tft*6"]),
]


@pytest.mark.parametrize("function, keywords, arguments", CASES)
def test_same_results_as_the_program(function, keywords, arguments, tmp_path):
    result = function(**keywords)
    moran = function is dilemma.moran
    json_text, trajectory, fixation = program_files(arguments, tmp_path, moran)
    assert result.json == json_text
    assert_same_values(result.trajectory.reset_index(), trajectory)
    if moran:
        assert_same_values(result.fixation, fixation)
    path = tmp_path / "again.json"
    result.to_json(path)
    assert path.read_text(encoding="utf-8") == json_text

    # A document read back gives the same result, and its settings run it again.
    read = _evolution.result_from_json(json_text)
    assert type(read) is type(result)
    assert read.settings == result.settings
    frames = ["trajectory", "fixation"] if moran else [
        "trajectory", "strategies", "payoff_matrix"]
    for frame in frames:
        pd.testing.assert_frame_equal(getattr(read, frame), getattr(result, frame),
                                      check_exact=True)
    replay = {key: value for key, value in result.settings.items() if key != "model"}
    assert function(**replay).json == json_text


def test_jobs_do_not_change_the_results():
    for function, keywords in [(dilemma.ecology, dict(repetitions=10)),
                               (dilemma.moran, dict(runs=40))]:
        entries = {"tft": 3, "random": 2, "gtft": 2}
        one = function(entries, noise=0.1, seed=9, jobs=1, **keywords)
        four = function(entries, noise=0.1, seed=9, jobs=4, **keywords)
        assert one.json == four.json


def test_settings_and_drawn_seed():
    result = dilemma.moran({"tft": 2, "alld": 3}, runs=20, seed=4)
    assert result.settings == {
        "model": "moran", "entries": {"tft": 2, "alld": 3}, "rounds": 10,
        "continuation": None, "noise": 0, "payoffs": (3, 0, 5, 1), "generations": 100000,
        "mutation": 0, "runs": 20, "seed": 4}
    # The program's defaults: 1000 runs without mutation, 1 with.
    assert dilemma.moran("tft*2", generations=10, seed=1).runs == 1000
    assert dilemma.moran("tft*2", generations=10, mutation=0.5, seed=1).runs == 1
    # Without a seed one is drawn and kept: the run repeats with it.
    drawn = dilemma.ecology(["tft", "random"], repetitions=5)
    again = dilemma.ecology(["tft", "random"], repetitions=5, seed=drawn.settings["seed"])
    assert drawn.json == again.json


def test_tables_have_their_columns_and_types():
    ecology = dilemma.ecology({"tft": 2, "alld": 1, "allc": 1}, generations=30, seed=2)
    trajectory = ecology.trajectory
    assert trajectory.index.name == "generation"
    assert list(trajectory.index) == list(range(ecology.generations + 1))
    assert list(trajectory.columns) == ["tft", "alld", "allc"]
    assert (trajectory.dtypes == np.float64).all()
    assert trajectory.iloc[0].tolist() == [0.5, 0.25, 0.25]
    strategies = ecology.strategies
    assert list(strategies.columns) == ["name", "initial_share", "final_share",
                                        "below_0_1_percent_at", "runs_mean", "runs_sd",
                                        "ci_low", "ci_high"]
    assert str(strategies["below_0_1_percent_at"].dtype) == "Int64"
    # One run: its final shares are the mean over the runs, with no spread.
    assert ecology.runs == 1 and ecology.mean_shares is None
    assert strategies["runs_mean"].tolist() == strategies["final_share"].tolist()
    for column in ("runs_sd", "ci_low", "ci_high"):
        assert strategies[column].dtype == np.float64 and strategies[column].isna().all()
    assert ecology.final_shares.tolist() == trajectory.iloc[-1].tolist()
    assert ecology.payoff_matrix.shape == (3, 3)

    moran = dilemma.moran({"tft": 3, "alld": 3, "allc": 2}, runs=300, seed=6)
    types = {"name": object, "initial_count": np.int64, "fixations": np.int64,
             "fixation_probability": np.float64, "unfixed_runs": np.int64,
             "mean_steps": np.float64, "runs": np.int64, "rounds": pd.Int64Dtype(),
             "continuation": np.float64, "seed": np.uint64}
    for column, dtype in types.items():
        assert moran.fixation[column].dtype == dtype, column
    assert moran.trajectory.index.name == "step"

    # The runs' outcomes agree with the fixation table that sums them up.
    outcomes = moran.outcomes
    assert list(outcomes.columns) == ["run", "fixed", "steps"]
    assert outcomes["run"].tolist() == list(range(1, 301))
    fixed_in = outcomes["fixed"].value_counts()
    for name, fixations in zip(moran.fixation["name"], moran.fixation["fixations"]):
        assert fixed_in.get(name, 0) == fixations
    assert outcomes["fixed"].isna().sum() == moran.unfixed_runs
    fixed_steps = outcomes.loc[outcomes["fixed"].notna(), "steps"]
    assert moran.fixation["median_steps"][0] == np.median(fixed_steps)
    assert moran.fixation["mean_steps"][0] == pytest.approx(fixed_steps.mean(), rel=1e-12)
    # Run 1's trajectory ends where its outcome says.
    assert moran.trajectory.index[-1] == outcomes["steps"][0]
    assert _evolution.result_from_json(moran.json).outcomes is None


# (function, keyword arguments, the same on the command line, the option the
# program names and the keyword that replaces it, or None)
REFUSED = [
    (dilemma.ecology, dict(entries={"tft": 0}), ["ecology", "tft*0"], None),
    (dilemma.ecology, dict(entries=["tft", "nosuchstrategy"]),
     ["ecology", "tft", "nosuchstrategy"], None),
    (dilemma.moran, dict(entries={"tft": 1}), ["moran", "tft"], None),
    (dilemma.moran, dict(entries={"tft": 600000, "alld": 600000}),
     ["moran", "tft*600000", "alld*600000"], None),
    (dilemma.moran, dict(entries=["tft*2", "tft"]), ["moran", "tft*2", "tft"], None),
    (dilemma.ecology, dict(entries="tft", payoffs=(3, 0, 5, -1)),
     ["ecology", "--payoffs", "3,0,5,-1", "tft"], None),
    (dilemma.moran, dict(entries="tft*2", mutation=1.5),
     ["moran", "--mutation", "1.5", "tft*2"], "mutation"),
    (dilemma.moran, dict(entries="tft*2", runs=0), ["moran", "--runs", "0", "tft*2"], "runs"),
    (dilemma.ecology, dict(entries="tft", generations=0),
     ["ecology", "--generations", "0", "tft"], "generations"),
    (dilemma.ecology, dict(entries="tft", repetitions=10**9),
     ["ecology", "--repetitions", str(10**9), "tft"], "repetitions"),
    (dilemma.moran, dict(entries="tft*2", noise=2), ["moran", "--noise", "2", "tft*2"],
     "noise"),
]


@pytest.mark.parametrize("function, keywords, arguments, option", REFUSED)
def test_refusals_carry_the_programs_message(function, keywords, arguments, option):
    expected = program.complaint([*arguments[:1], "--seed", "1", *arguments[1:]], PROGRAM)
    if option is not None:
        assert f"--{option}" in expected
        expected = expected.replace(f"--{option}", option)
    with pytest.raises(ValueError) as refused:
        function(seed=1, **keywords)
    assert str(refused.value) == expected


@pytest.mark.parametrize("entries", [{"tft": 1.5}, {"tft": True}, {"tft": "2"}, [], {}])
def test_counts_are_whole_numbers_and_entries_are_given(entries):
    with pytest.raises(ValueError):
        dilemma.moran(entries, seed=1)


@pytest.mark.parametrize("counts", [{"allc": 3, "tft": 7}, {"allc": 1, "tft": 4}])
def test_neutral_moran_fixes_in_proportion_to_counts(counts):
    # Without noise allc and tft cooperate throughout, whoever they meet:
    # every individual has the same fitness, and in a neutral Moran process
    # an entry of i individuals out of N takes over with probability i/N.
    runs = 4000
    result = dilemma.moran(counts, runs=runs, seed=17)
    table = result.fixation.set_index("name")
    population = sum(counts.values())
    assert result.unfixed_runs == 0
    assert table["fixations"].sum() == runs
    for name, count in counts.items():
        expected = count / population
        estimate = table.loc[name, "fixation_probability"]
        # Over 4 standard errors off would happen by chance once in 15000.
        assert abs(estimate - expected) < 4 * math.sqrt(expected * (1 - expected) / runs)
        assert table.loc[name, "ci_low"] < expected < table.loc[name, "ci_high"]


def test_ecology_over_runs():
    # allc and alld without noise: every run's matrix is 3, 0, 5, 1 exactly,
    # so every run is alike: the mean over the runs is the single run's
    # final share, with an SD of 0 and an interval of no width.
    alone = dilemma.ecology({"allc": 9, "alld": 1}, generations=40, seed=1)
    alike = dilemma.ecology({"allc": 9, "alld": 1}, generations=40, runs=4, seed=1)
    assert alike.runs == 4 and alike.settings["runs"] == 4
    table = alike.strategies
    assert table["runs_mean"].tolist() == alone.final_shares.tolist()
    assert table["runs_sd"].tolist() == [0, 0]
    assert table["ci_low"].tolist() == table["ci_high"].tolist() == table["runs_mean"].tolist()
    band = alike.mean_shares
    assert band.index.name == "generation"
    assert list(band.index) == list(alone.trajectory.index)
    assert band.xs("mean", axis=1, level=1).to_numpy().tolist() == \
        alone.trajectory.to_numpy().tolist()

    # With noise the runs differ; run 1 is still the single run, and the
    # band starts at the initial shares with no width.
    entries = {"tft": 2, "gtft": 1, "alld": 1}
    one = dilemma.ecology(entries, noise=0.1, repetitions=10, generations=60, seed=4)
    several = dilemma.ecology(entries, noise=0.1, repetitions=10, generations=60, runs=8,
                              seed=4)
    pd.testing.assert_frame_equal(one.trajectory, several.trajectory, check_exact=True)
    pd.testing.assert_frame_equal(one.payoff_matrix, several.payoff_matrix, check_exact=True)
    start = several.mean_shares.iloc[0]
    for name, share in zip(["tft", "gtft", "alld"], [0.5, 0.25, 0.25]):
        assert start[(name, "mean")] == start[(name, "ci_low")] == start[(name, "ci_high")] \
            == share
    table = several.strategies
    assert (table["runs_sd"] > 0).all()
    assert (table["ci_low"] < table["runs_mean"]).all()
    assert (table["runs_mean"] < table["ci_high"]).all()
    # t(0.975, 7) = 2.364624251592785: the half-width is t SD / sqrt 8.
    half = 2.364624251592785 * table["runs_sd"] / math.sqrt(8)
    assert np.allclose(table["ci_high"] - table["runs_mean"], half, rtol=1e-9, atol=0)
    last = several.mean_shares.iloc[-1]
    assert [last[(name, "mean")] for name in table["name"]] == table["runs_mean"].tolist()


def test_ecology_of_cooperators_and_defectors():
    result = dilemma.ecology({"allc": 9, "alld": 1}, generations=400, seed=1)
    # Without noise each round pays by the payoffs alone.
    assert result.payoff_matrix.to_numpy().tolist() == [[3, 0], [5, 1]]
    shares = result.trajectory["alld"].to_numpy()
    # Generation 1 by hand: fitness 0.9*3 + 0.1*0 for allc, 0.9*5 + 0.1*1
    # for alld, each share times its fitness over the mean fitness.
    allc_fitness, alld_fitness = 0.9 * 3, 0.9 * 5 + 0.1 * 1
    mean_fitness = 0.9 * allc_fitness + 0.1 * alld_fitness
    assert shares[1] == pytest.approx(0.1 * alld_fitness / mean_fitness, rel=1e-12)
    # alld always earns more than allc against the same population: its
    # share grows every generation until the shares settle, at 1.
    assert (np.diff(shares) >= 0).all()
    assert (np.diff(shares[:20]) > 0).all()
    assert result.settled
    assert shares[-1] == pytest.approx(1, abs=1e-9)
    below = result.strategies.set_index("name")["below_0_1_percent_at"]
    assert below["alld"] is pd.NA
    assert result.trajectory["allc"][below["allc"]] < 0.001 <= \
        result.trajectory["allc"][below["allc"] - 1]


def test_ctrl_c_stops_a_long_moran_run_promptly():
    # With mutation every run lasts its billion steps: far beyond any wait here.
    long_run = dict(entries={"tft": 50, "random": 50}, mutation=0.01, noise=0.1,
                    generations=10**9, runs=1000, seed=7)
    timer = threading.Timer(0.3, _thread.interrupt_main)
    start = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        dilemma.moran(**long_run)
    stopped_after = time.monotonic() - start
    timer.join()
    assert stopped_after < 5, f"stopped after {stopped_after:.1f} s"
    assert dilemma.moran("tft*2", runs=3, seed=1).runs == 3


def test_progress_bar_counts_the_work(capsys):
    pytest.importorskip("tqdm")
    # Two entries with self-play: 3 pairs, each played 1000 times.
    dilemma.ecology(["tft", "random"], repetitions=1000, seed=5, progress=True)
    assert "3000/3000" in capsys.readouterr().err
    # Mutation: every one of the 2 runs goes to its 5000 steps.
    dilemma.moran(["tft", "random"], mutation=0.1, runs=2, generations=5000, seed=5,
                  progress=True)
    assert "10000/10000" in capsys.readouterr().err
