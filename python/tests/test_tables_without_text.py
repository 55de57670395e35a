"""The results' tables come from the engine's numbers, not from the JSON
text: every property of a result equals that of dilemma.load() of the
document its to_json() writes, dtypes and bits included; that document is
the program's --json, byte for byte; and a tournament of 1,296 entries,
whose document is about 290 MB, fits in an address space of 1 GiB."""

import os
import pickle
import subprocess
import sys
import textwrap

import numpy as np
import pandas as pd
import pytest

import dilemma

TOURNAMENT = os.environ["DILEMMA_TOURNAMENT"]
EVOLVE = os.environ["DILEMMA_EVOLVE"]

# Each result type's properties, every one of them.
PROPERTIES = {
    dilemma.TournamentResult: ["settings", "ranking", "matrix", "pairs"],
    dilemma.EcologyResult: ["settings", "names", "trajectory", "strategies", "final_shares",
                            "payoff_matrix", "generations", "settled", "runs", "mean_shares"],
    dilemma.MoranResult: ["settings", "names", "fixation", "fixation_probabilities",
                          "trajectory", "runs", "unfixed_runs"],
    dilemma.SpatialResult: ["settings", "names", "trajectory", "strategies", "final_shares",
                            "payoff_matrix", "runs", "last_half"],
}

# (function, keyword arguments, the program and its arguments for the same run)
CASES = [
    (dilemma.tournament, dict(entries=["tft", "alld", "random", "gtft"], noise=0.1,
                              repetitions=30, seed=5),
     [TOURNAMENT, "--seed", "5", "--noise", "0.1", "--repetitions", "30", "tft", "alld",
      "random", "gtft"]),
    # Random lengths without self-play: the diagonal empty, no self pairs.
    (dilemma.tournament, dict(entries=["pavlov", "random", "tf2t"], continuation=0.8,
                              payoffs=(4, 0, 7, 1), self_play=False, seed=2**64 - 1),
     [TOURNAMENT, "--seed", str(2**64 - 1), "--continuation", "0.8", "--payoffs", "4,0,7,1",
      "--no-self-play", "pavlov", "random", "tf2t"]),
    # A family's grid: 81 entries named and spelt by the engine.
    (dilemma.tournament, dict(entries="memone-grid:step=0.5", rounds=3, repetitions=2,
                              seed=9),
     [TOURNAMENT, "--seed", "9", "--rounds", "3", "--repetitions", "2",
      "memone-grid:step=0.5"]),
    # One entry meeting no one: every statistic missing, no pairs.
    (dilemma.tournament, dict(entries=["tft"], self_play=False, seed=1),
     [TOURNAMENT, "--seed", "1", "--no-self-play", "tft"]),
    (dilemma.ecology, dict(entries={"tft": 3, "alld": 1, "random": 2}, noise=0.05,
                           generations=60, repetitions=10, seed=2),
     [EVOLVE, "ecology", "--seed", "2", "--noise", "0.05", "--generations", "60",
      "--repetitions", "10", "tft*3", "alld", "random*2"]),
    (dilemma.ecology, dict(entries=["tft", "gtft", "random"], noise=0.05, generations=80,
                           repetitions=5, runs=4, seed=3),
     [EVOLVE, "ecology", "--seed", "3", "--noise", "0.05", "--generations", "80",
      "--repetitions", "5", "--runs", "4", "tft", "gtft", "random"]),
    (dilemma.moran, dict(entries={"tft": 4, "alld": 3}, runs=40, seed=4),
     [EVOLVE, "moran", "--seed", "4", "--runs", "40", "tft*4", "alld*3"]),
    # Mutation: no run fixes, and the long run's trajectory is at a stride.
    (dilemma.moran, dict(entries={"tft": 3, "alld": 3}, mutation=0.05, generations=9000,
                         continuation=0.9, seed=6),
     [EVOLVE, "moran", "--seed", "6", "--mutation", "0.05", "--generations", "9000",
      "--continuation", "0.9", "tft*3", "alld*3"]),
    (dilemma.spatial, dict(entries={"tft": 2, "alld": 1, "pavlov": 1}, size=10,
                           generations=12, noise=0.05, repetitions=5, runs=3, seed=7),
     [EVOLVE, "spatial", "--seed", "7", "--size", "10", "--generations", "12", "--noise",
      "0.05", "--repetitions", "5", "--runs", "3", "tft*2", "alld", "pavlov"]),
    # Games of one round, Fermi updates from the centre.
    (dilemma.spatial, dict(entries=["allc", "alld"], size=9, generations=8, update="fermi",
                           k=0.3, start="centre", temptation=1.7, seed=8),
     [EVOLVE, "spatial", "--seed", "8", "--size", "9", "--generations", "8", "--update",
      "fermi", "--k", "0.3", "--start", "centre", "--temptation", "1.7", "allc", "alld"]),
]


def assert_same(mine, loaded, name):
    if isinstance(mine, pd.DataFrame):
        pd.testing.assert_frame_equal(mine, loaded, check_exact=True, obj=name)
    elif isinstance(mine, pd.Series):
        pd.testing.assert_series_equal(mine, loaded, check_exact=True, obj=name)
    else:
        assert type(mine) is type(loaded), name
        assert mine == loaded, name
        if isinstance(mine, dict):
            # Settings: the same types inside too (3.0, not 3).
            assert [type(v) for v in mine.values()] == [type(v) for v in loaded.values()]


@pytest.mark.parametrize("function, keywords, command", CASES)
def test_tables_equal_those_of_the_document(function, keywords, command, tmp_path):
    result = function(**keywords)
    path = tmp_path / "run.json"
    result.to_json(path)
    loaded = dilemma.load(path)
    assert type(loaded) is type(result)
    for name in PROPERTIES[type(result)]:
        assert_same(getattr(result, name), getattr(loaded, name), name)

    written = subprocess.run(command + ["--json", "-"], capture_output=True, check=True)
    assert path.read_bytes() == written.stdout
    assert result.json.encode("utf-8") == written.stdout


def test_frames_are_the_callers_own():
    # Changing a frame changes neither the result nor the next frame.
    result = dilemma.tournament(["tft", "alld"], seed=1)
    pairs, scores = result.pairs, result.scores
    pairs.loc[0, "mean"] = -1.0
    scores[0, 0] = -1.0
    assert result.pairs.loc[0, "mean"] != -1.0
    assert result.scores[0, 0] != -1.0
    ecology = dilemma.ecology(["tft", "alld"], generations=5, seed=1)
    trajectory = ecology.trajectory
    trajectory.iloc[0, 0] = -1.0
    assert ecology.trajectory.iloc[0, 0] != -1.0


@pytest.mark.parametrize("function, keywords", [
    (dilemma.tournament, dict(entries=["tft", "random"], noise=0.1, seed=2)),
    (dilemma.moran, dict(entries={"tft": 2, "alld": 2}, runs=10, seed=2)),
    (dilemma.spatial, dict(entries=["tft", "alld"], size=5, generations=3, seed=2)),
])
def test_a_pickled_result_keeps_its_tables(function, keywords):
    # The engine's run does not travel: the copy holds the document.
    result = function(**keywords)
    copy = pickle.loads(pickle.dumps(result))
    assert copy.json == result.json
    for name in PROPERTIES[type(result)]:
        assert_same(getattr(copy, name), getattr(result, name), name)
    if function is dilemma.tournament:
        assert np.array_equal(copy.scores, result.scores)
    elif function is dilemma.moran:
        pd.testing.assert_frame_equal(copy.outcomes, result.outcomes)
    else:
        assert np.array_equal(copy.lattice, result.lattice)


def test_pairs_follow_from_the_rules():
    # tft against alld over 10 rounds: tft cooperates once, then both
    # defect (payoff (0 + 9) / 10 = 0.9 against 1.4); alld wins every match.
    result = dilemma.tournament(["tft", "alld"], repetitions=3, seed=1)
    pairs = result.pairs.set_index(["focal", "opponent"])
    assert list(pairs.loc[("tft", "alld"), ["mean", "cc", "cd", "dc", "dd"]]) == \
        [0.9, 0.0, 0.1, 0.0, 0.9]
    assert list(pairs.loc[("alld", "tft"), ["mean", "cd", "dc", "wins", "losses"]]) == \
        [1.4, 0.0, 0.1, 3.0, 0.0]
    assert pairs.loc[("tft", "tft"), "mean"] == 3.0
    assert result.matrix.loc["alld", "alld"] == 1.0
    assert (pairs["rounds_played"] == 30).all()


# Run in a child whose address space is capped: the tournament, all its
# frames, and a check of their sizes. MALLOC_ARENA_MAX bounds the address
# space glibc reserves for the threads' arenas (64 MiB each otherwise),
# and one BLAS thread the buffers numpy's BLAS reserves per thread: both
# are reservations, not memory used.
CHILD = textwrap.dedent("""
    import resource, sys
    resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
    import dilemma
    result = dilemma.tournament(["memone-grid:step=0.2"], rounds=1, repetitions=1, seed=1,
                                jobs=2)
    n = len(result.settings["entries"])
    ranking, matrix, pairs, scores = (result.ranking, result.matrix, result.pairs,
                                      result.scores)
    assert n == 6 ** 4 and len(ranking) == n and matrix.shape == (n, n)
    assert len(pairs) == n * n and scores.shape == (n, 1)
    assert (pairs["rounds_played"] == 1).all()
    print("done", n)
""")


def test_a_tournament_of_1296_entries_fits_in_1_gib(tmp_path):
    environment = dict(os.environ, MALLOC_ARENA_MAX="2", OPENBLAS_NUM_THREADS="1")
    done = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True,
                          env=environment, timeout=600)
    assert done.returncode == 0, done.stderr[-2000:]
    assert done.stdout.split() == ["done", "1296"]
