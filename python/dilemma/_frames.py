"""A tournament's tables as data frames: the same rows and values as the
program's --ranking-csv and --csv (without their settings columns), and
the matrix. The frames are built from columns of numbers, which come either
straight from the engine (a TournamentRun of the _dilemma module) or out of
a loaded JSON document (the *_columns_of functions here): the same columns
either way, so that a loaded document gives what the run gave."""

import numpy as _numpy
import pandas as _pandas

RANKING_COLUMNS = ["rank", "name", "mean", "ci_low", "ci_high", "median", "sd",
                   "cooperation", "wins", "draws", "losses"]
_RANKING_COUNTS = ["rank", "wins", "draws", "losses"]

PAIR_COLUMNS = ["focal", "opponent", "mean", "cc", "cd", "dc", "dd", "rounds_played",
                "wins", "draws", "losses"]
# The pairs' float columns, in the order of the rows of their "numbers".
_PAIR_NUMBERS = ["mean", "cc", "cd", "dc", "dd", "wins", "draws", "losses"]

_NAN = float("nan")


def _real(value):
    """A JSON number as a double; null as NaN."""
    return _NAN if value is None else float(value)


def settings_of(document):
    """The settings a document records, as tournament() reports them."""
    settings = document["settings"]
    length = settings["length"]
    payoffs = settings["payoffs"]
    return {
        "entries": [strategy.get("spelling", strategy["name"])
                    for strategy in settings["strategies"]],
        "rounds": length.get("rounds"),
        "continuation": _real(length["continuation"]) if "continuation" in length else None,
        "noise": float(settings["noise"]),
        "payoffs": tuple(float(payoffs[key]) for key in ("R", "S", "T", "P")),
        "repetitions": settings["repetitions"],
        "self_play": settings["self_play"],
        "seed": settings["seed"],
    }


def names_of(document):
    """The entries' names in the order they were named."""
    return [strategy["name"] for strategy in document["settings"]["strategies"]]


def _labels(names):
    """The names as an array to index by entry, each name one shared str."""
    labels = _numpy.empty(len(names), dtype=object)
    labels[:] = names
    return labels


# --- Columns read out of a document ----------------------------------------
# What the engine hands over for a run (python/tournament_tables.h).

def ranking_columns_of(document):
    """The ranking's columns: rank, entry (index in the order named), the
    statistics (float64, NaN for null) and the counts (int64)."""
    rows = document["ranking"]
    index = {name: k for k, name in enumerate(names_of(document))}
    columns = {"entry": _numpy.array([index[row["name"]] for row in rows], dtype=_numpy.int64)}
    for column in RANKING_COLUMNS:
        if column in _RANKING_COUNTS:
            columns[column] = _numpy.array([row[column] for row in rows], dtype=_numpy.int64)
        elif column != "name":
            columns[column] = _numpy.array([_real(row[column]) for row in rows],
                                           dtype=_numpy.float64)
    return columns


def matrix_cells_of(document):
    """The mean payoffs as entries x entries float64, NaN for null."""
    n = len(names_of(document))
    return _numpy.array([[_real(value) for value in row]
                         for row in document["matrix"]["mean_payoff"]],
                        dtype=_numpy.float64).reshape(n, n)


def _count(share, rounds):
    """The number of rounds behind a share of them (share * rounds is within
    far less than a half of the whole count it was computed from)."""
    return round(share * rounds)


def _sides(pair):
    """The pair as both its entries saw it: {(focal, opponent): numbers},
    the numbers (cc, cd, dc, dd, rounds, wins, draws, losses); the entry
    against itself once, as the mean of both seats."""
    row, column = pair["row"], pair["column"]
    rounds = pair["rounds_played"]
    cc, cd, dc, dd = (_real(pair[key]) for key in ("cc", "cd", "dc", "dd"))
    row_wins, column_wins, draws = pair["row_wins"], pair["column_wins"], pair["draws"]
    if row == column:
        if rounds == 0:
            mixed = _NAN
        else:
            mixed = (_count(cd, rounds) + _count(dc, rounds)) / (2 * rounds)
        one_seat_won = (row_wins + column_wins) / 2
        return {(row, row): (cc, mixed, mixed, dd, rounds, one_seat_won, draws,
                             one_seat_won)}
    return {(row, column): (cc, cd, dc, dd, rounds, row_wins, draws, column_wins),
            (column, row): (cc, dc, cd, dd, rounds, column_wins, draws, row_wins)}


def pair_columns_of(document):
    """The pairs' columns: self_play, rounds_played (int64) and "numbers",
    8 x rows float64 in the order of _PAIR_NUMBERS; each focal entry in
    order against its opponents in order, itself only with self-play."""
    names = names_of(document)
    cells = matrix_cells_of(document)
    sides = {}
    for pair in document["pairs"]:
        sides.update(_sides(pair))
    self_play = document["settings"]["self_play"]
    rounds, numbers = [], []
    for i, row in enumerate(names):
        for j, column in enumerate(names):
            if i == j and not self_play:
                continue
            cc, cd, dc, dd, played, wins, draws, losses = sides[(row, column)]
            rounds.append(played)
            numbers.append((cells[i, j], cc, cd, dc, dd, wins, draws, losses))
    return {"self_play": self_play,
            "rounds_played": _numpy.array(rounds, dtype=_numpy.int64),
            "numbers": _numpy.array(numbers, dtype=_numpy.float64).reshape(
                len(rounds), len(_PAIR_NUMBERS)).T.copy()}


# --- Frames built from the columns -----------------------------------------
# Each takes columns of its own, which the frame may hold without a copy.

def ranking_frame(columns, names):
    """The ranking in rank order, columns RANKING_COLUMNS."""
    frame = {}
    for column in RANKING_COLUMNS:
        if column == "name":
            frame[column] = _pandas.Series(_labels(names)[columns["entry"]], dtype=object)
        else:
            frame[column] = _pandas.Series(columns[column], dtype="int64" if column in
                                           _RANKING_COUNTS else "float64")
    return _pandas.DataFrame(frame)


def matrix_frame(cells, names):
    """Mean payoff per round of the row entry against the column entry."""
    return _pandas.DataFrame(cells, index=_pandas.Index(_labels(names), dtype=object),
                             columns=_pandas.Index(_labels(names), dtype=object), copy=False)


def _pair_entries(labels, self_play, focal):
    """The focal (or the opponent) entry of every row of the pairs: each
    focal entry once per opponent, the opponents in turn, an entry against
    itself only with self-play."""
    n = len(labels)
    values = _numpy.repeat(labels, n) if focal else _numpy.tile(labels, n)
    return values if self_play else values[~_numpy.eye(n, dtype=bool).ravel()]


def pairs_frame(columns, names):
    """One row per ordered pair that played, columns PAIR_COLUMNS. The float
    columns keep the block of "numbers" as it is, and each other column is
    let go of as soon as the frame holds its copy: the pairs of a large
    tournament are most of its memory. Takes the arrays out of `columns`."""
    table = _pandas.DataFrame(columns.pop("numbers").T, columns=_PAIR_NUMBERS, copy=False)
    table.insert(PAIR_COLUMNS.index("rounds_played") - 2, "rounds_played",
                 columns.pop("rounds_played"))
    labels = _labels(names)
    table.insert(0, "focal", _pair_entries(labels, columns["self_play"], focal=True))
    table.insert(1, "opponent", _pair_entries(labels, columns["self_play"], focal=False))
    return table
