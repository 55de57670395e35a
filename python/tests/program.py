"""Running dilemma-tournament for the tests, reading its CSV tables, and
comparing tables value by value."""

import math
import os
import subprocess

import numpy as np
import pandas as pd

PROGRAM = os.environ["DILEMMA_TOURNAMENT"]
SETTINGS_COLUMNS = ["seed", "rounds", "continuation", "noise", "R", "S", "T", "P",
                    "repetitions", "self_play"]


def run(arguments, cwd=None):
    """Runs the program; returns its standard output."""
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True,
                          check=True, cwd=cwd)
    return done.stdout


def complaint(arguments, program=PROGRAM):
    """The message of the program (dilemma-tournament unless another is
    named) refusing these arguments."""
    done = subprocess.run([program, *arguments], capture_output=True, text=True)
    assert done.returncode == 2, done.stderr
    first = done.stderr.splitlines()[0]
    prefix = os.path.basename(program) + ": "
    assert first.startswith(prefix)
    return first[len(prefix):]


def read_table(path, counts, numbers):
    """A CSV table as written, every float read back exactly; the settings
    columns dropped, the count columns int64 and the number columns
    float64."""
    table = pd.read_csv(path, float_precision="round_trip", keep_default_na=False,
                        na_values=[""], dtype={"name": object, "focal": object,
                                               "opponent": object})
    table = table.drop(columns=[c for c in SETTINGS_COLUMNS if c in table.columns])
    return table.astype({**{c: "int64" for c in counts}, **{c: "float64" for c in numbers}})


def read_scores(path, names, repetitions):
    """--scores-csv as entries (in `names` order) x repetitions."""
    table = pd.read_csv(path, float_precision="round_trip", dtype={"name": object},
                        keep_default_na=False, na_values=[""])
    scores = np.full((len(names), repetitions), np.nan)
    for name, repetition, score in table.itertuples(index=False):
        scores[names.index(name), repetition - 1] = score
    return scores


def is_missing(value):
    return value is None or value is pd.NA or (isinstance(value, float) and math.isnan(value))


def assert_same_values(mine, theirs):
    """The same columns in the same order, and every value the same: floats
    to the bit, a gap where the other has one."""
    assert list(mine.columns) == list(theirs.columns)
    assert len(mine) == len(theirs)
    for column in mine.columns:
        for ours, read in zip(mine[column].tolist(), theirs[column].tolist()):
            if is_missing(ours) or is_missing(read):
                assert is_missing(ours) and is_missing(read), (column, ours, read)
            elif isinstance(ours, float) or isinstance(read, float):
                assert float(ours).hex() == float(read).hex(), (column, ours, read)
            else:
                assert ours == read, (column, ours, read)
