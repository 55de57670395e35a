"""A tournament's JSON document as data frames: the same rows and values as
the program's --ranking-csv and --csv (without their settings columns), and
the matrix. Whether the document came from tournament() or from a file,
the frames are built here from it alone, so that a loaded document gives
what the run gave."""

import numpy as _numpy
import pandas as _pandas

RANKING_COLUMNS = ["rank", "name", "mean", "ci_low", "ci_high", "median", "sd",
                   "cooperation", "wins", "draws", "losses"]
_RANKING_COUNTS = ["rank", "wins", "draws", "losses"]

PAIR_COLUMNS = ["focal", "opponent", "mean", "cc", "cd", "dc", "dd", "rounds_played",
                "wins", "draws", "losses"]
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


def ranking_of(document):
    """The ranking in rank order, columns RANKING_COLUMNS."""
    rows = document["ranking"]
    columns = {}
    for column in RANKING_COLUMNS:
        values = [row[column] for row in rows]
        if column == "name":
            columns[column] = _pandas.Series(values, dtype=object)
        elif column in _RANKING_COUNTS:
            columns[column] = _pandas.Series(values, dtype="int64")
        else:
            columns[column] = _pandas.Series([_real(value) for value in values],
                                             dtype="float64")
    return _pandas.DataFrame(columns)


def names_of(document):
    """The entries' names in the order they were named."""
    return [strategy["name"] for strategy in document["settings"]["strategies"]]


def matrix_of(document):
    """Mean payoff per round of the row entry against the column entry."""
    names = names_of(document)
    cells = _numpy.array([[_real(value) for value in row]
                          for row in document["matrix"]["mean_payoff"]],
                         dtype="float64").reshape(len(names), len(names))
    return _pandas.DataFrame(cells, index=_pandas.Index(names, dtype=object),
                             columns=_pandas.Index(names, dtype=object))


def _count(share, rounds):
    """The number of rounds behind a share of them (share * rounds is within
    far less than a half of the whole count it was computed from)."""
    return round(share * rounds)


def _sides(pair):
    """The pair as both its entries saw it: {(focal, opponent): row}; the
    entry against itself once, as the mean of both seats."""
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


def pairs_of(document):
    """One row per ordered pair that played, columns PAIR_COLUMNS: each focal
    entry in the order named, against its opponents in that order."""
    names = names_of(document)
    cells = document["matrix"]["mean_payoff"]
    sides = {}
    for pair in document["pairs"]:
        sides.update(_sides(pair))
    rows = []
    for i, focal in enumerate(names):
        for j, opponent in enumerate(names):
            side = sides.get((focal, opponent))
            if side is None:
                continue
            cc, cd, dc, dd, rounds, wins, draws, losses = side
            rows.append((focal, opponent, _real(cells[i][j]), cc, cd, dc, dd, rounds,
                         wins, draws, losses))
    table = _pandas.DataFrame.from_records(rows, columns=PAIR_COLUMNS)
    table["focal"] = table["focal"].astype(object)
    table["opponent"] = table["opponent"].astype(object)
    table["rounds_played"] = table["rounds_played"].astype("int64")
    table[_PAIR_NUMBERS] = table[_PAIR_NUMBERS].astype("float64")
    return table
