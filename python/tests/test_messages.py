"""Messages for what a user may pass by mistake: each says what was typed
and what was expected, in full (no internal argument lists, no value
edited by the rewriting of options into keywords); long values cut as the
programs cut them; numpy scalars taken as the Python values they hold."""

import os

import numpy as np
import pytest

import dilemma
import program

T, E, MO, S = dilemma.tournament, dilemma.ecology, dilemma.moran, dilemma.spatial
ENTRIES = ["tft", "alld"]
# Each strategy the programs know, as their "unknown strategy" message lists them.
KNOWN = program.complaint(["nosuch"]).split(" (known: ", 1)[1]
# What the messages keep of a long value: its first 24 characters.
CUT = "t" * 24 + "\u2026"

# (function, keyword arguments, the whole message)
MESSAGES = [
    # A byte that is not UTF-8, as os.fsdecode() gives it (U+DCFF for 0xff),
    # shown as the programs show that byte; the keyword or the entry named.
    (T, dict(entries=["tft", os.fsdecode(b"r\xff")]),
     'bad strategy "r\\xff": text is expected, without a lone surrogate (\\udcff)'),
    (MO, dict(entries={os.fsdecode(b"tft\x1b\xfe"): 9, "alld": 1}),
     'bad strategy "tft\\x1b\\xfe*9": text is expected, without a lone surrogate (\\udcfe)'),
    (S, dict(entries=["allc", "alld"], update="fermi\udcff"),
     'bad value "fermi\\xff" for update: text is expected, without a lone surrogate (\\udcff)'),
    (T, dict(entries=ENTRIES, noise="0.1\ud800"),
     'bad value "0.1\\ud800" for noise: text is expected, without a lone surrogate (\\ud800)'),
    # The user's value as typed, options in it and all.
    (S, dict(entries=["allc", "alld"], update="fermi --k=1"),
     'bad value "fermi --k=1" for update: best or fermi is expected'),
    (S, dict(entries=["allc", "alld"], boundary="--start centre"),
     'bad value "--start centre" for boundary: periodic or fixed is expected'),
    # One entry for the two that "centre" takes.
    (S, dict(entries=["allc"], start="centre"),
     'start="centre" takes exactly two entries (the sea, then the centre); 1 was given'),
    # Text that would pass for several payoffs.
    (T, dict(entries=ENTRIES, payoffs=("3,0,5,1",)),
     "payoffs must be a sequence of four numbers (R, S, T, P), not ('3,0,5,1',)"),
    (E, dict(entries=ENTRIES, payoffs=("3,0", 5, 1)),
     "payoffs must be a sequence of four numbers (R, S, T, P), not ('3,0', 5, 1)"),
    # Counts mean nothing to a tournament.
    (T, dict(entries={"tft": 9, "alld": 1}),
     "entries must be a list of strategies, not a mapping of counts ({'tft': 9, 'alld': 1}): "
     "a tournament takes names, each playing once; counts are for ecology(), moran() and "
     "spatial()"),
    # Long values cut, by the programs and by the module alike.
    (T, dict(entries=["t" * 10_000_000]),
     f'unknown strategy "{CUT}" (10,000,000 characters) (known: {KNOWN}'),
    (MO, dict(entries=["tft", "-" + "t" * 999]),
     f'unknown strategy "-{"t" * 23}\u2026" (1,000 characters)'),
    (E, dict(entries={"tft": 2, "t" * 300: 1.5}),
     f'the count of "{CUT}" (300 characters) must be a whole number, not 1.5'),
    (T, dict(entries=ENTRIES, noise=[0.5] * 100_000),
     "noise must be a number, not [0.5, 0.5, 0.5, 0.5, 0.5\u2026 (500,000 characters)"),
    (S, dict(entries=["allc", "alld"], update="t" * 201),
     f'bad value "{CUT}" (201 characters) for update: best or fermi is expected'),
    # numpy's values are refused as Python's would be.
    (T, dict(entries=ENTRIES, self_play=np.int64(1)), "self_play must be True or False, not 1"),
    (T, dict(entries=ENTRIES, noise=np.bool_(True)), "noise must be a number, not True"),
    (MO, dict(entries=ENTRIES, generations=np.bool_(False)),
     "generations must be a whole number, not False"),
]


@pytest.mark.parametrize("function, keywords, message", MESSAGES)
def test_messages_say_what_was_typed_and_what_was_expected(function, keywords, message):
    keywords.setdefault("seed", 1)
    with pytest.raises(ValueError) as refused:
        function(**keywords)
    assert str(refused.value) == message


# (function, keyword arguments in numpy's scalars, the same in Python's)
NUMPY_SCALARS = [
    (T, dict(entries=ENTRIES, rounds=np.int64(5), noise=np.float64(0.25),
             payoffs=(np.int64(4), np.float64(0.5), np.int32(7), np.uint8(1)),
             repetitions=np.int64(3), self_play=np.bool_(False), seed=np.uint64(7),
             jobs=np.int64(1), progress=np.bool_(False)),
     dict(entries=ENTRIES, rounds=5, noise=0.25, payoffs=(4, 0.5, 7, 1), repetitions=3,
          self_play=False, seed=7, jobs=1, progress=False)),
    (E, dict(entries={"tft": np.int64(3), "alld": np.int32(1)}, generations=np.int64(20),
             continuation=np.float64(0.5), repetitions=np.int64(2), runs=np.int64(2),
             seed=np.int64(2)),
     dict(entries={"tft": 3, "alld": 1}, generations=20, continuation=0.5, repetitions=2,
          runs=2, seed=2)),
    (MO, dict(entries=ENTRIES, generations=np.int64(50), mutation=np.float64(0.1),
              runs=np.int64(2), seed=np.int64(3)),
     dict(entries=ENTRIES, generations=50, mutation=0.1, runs=2, seed=3)),
    (S, dict(entries=["allc", "alld"], size=np.int64(5), generations=np.int64(3),
             self_play=np.bool_(True), update="fermi", k=np.float64(0.5),
             temptation=np.float64(1.6), seed=np.int64(4)),
     dict(entries=["allc", "alld"], size=5, generations=3, self_play=True, update="fermi",
          k=0.5, temptation=1.6, seed=4)),
]


@pytest.mark.parametrize("function, numpy_keywords, python_keywords", NUMPY_SCALARS)
def test_numpy_scalars_count_as_the_values_they_hold(function, numpy_keywords, python_keywords):
    assert function(**numpy_keywords).json == function(**python_keywords).json
