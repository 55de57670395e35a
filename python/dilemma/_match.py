"""dilemma.match(): one match of two strategies, round by round, as
dilemma-tournament --play replays it."""

import json as _json
import secrets as _secrets

import pandas as _pandas

from dilemma import _arguments, _dilemma

# The options of dilemma-tournament --play that match() sets, by keyword.
_KEYWORDS = {"rounds": "rounds", "continuation": "continuation", "noise": "noise",
             "payoffs": "payoffs", "seed": "seed"}

MATCH_COLUMNS = ["round", "move_1", "move_2", "payoff_1", "payoff_2", "total_1", "total_2"]


def match(a, b, rounds=10, continuation=None, noise=0, payoffs=(3, 0, 5, 1), seed=None):
    """Plays one match of strategy ``a`` (player 1) against ``b`` (player 2)
    and returns it round by round as a pandas DataFrame.

    The match is the one ``dilemma-tournament --play a b`` shows with the
    same settings and seed: repetition 1 of the pair in a tournament of
    these two entries. ``rounds`` is its length, or with ``continuation`` W
    another round follows each with probability W (not both); ``noise``
    flips each chosen move with that probability; ``payoffs`` are R, S, T,
    P. Without ``seed`` one is drawn at random.

    Columns: round (from 1, int64), move_1 and move_2 (the moves played,
    after any flip: "C" or "D"), payoff_1 and payoff_2 (the round's
    payoffs), total_1 and total_2 (running totals), the numbers float64.
    ``df.attrs["settings"]`` holds the settings (seed included) and
    ``df.attrs["json"]`` the document ``--play ... --json`` writes.

    Raises ValueError with the program's message for a bad setting, naming
    the keyword argument.
    """
    players = [_arguments.entry(a), _arguments.entry(b)]
    if seed is None:
        seed = _secrets.randbits(64)
    arguments = _arguments.game_arguments(rounds, continuation, noise, payoffs, seed)
    arguments += ["--", *players]
    json_text = _arguments.call_engine(_dilemma.match_json, arguments, _KEYWORDS)
    document = _json.loads(json_text)
    played = document["rounds"]
    table = _pandas.DataFrame({
        "round": _pandas.Series([line["round"] for line in played], dtype="int64"),
        "move_1": _pandas.Series([line["moves"][0] for line in played], dtype=object),
        "move_2": _pandas.Series([line["moves"][1] for line in played], dtype=object),
        "payoff_1": _pandas.Series([line["payoffs"][0] for line in played], dtype="float64"),
        "payoff_2": _pandas.Series([line["payoffs"][1] for line in played], dtype="float64"),
        "total_1": _pandas.Series([line["totals"][0] for line in played], dtype="float64"),
        "total_2": _pandas.Series([line["totals"][1] for line in played], dtype="float64"),
    })
    settings = document["settings"]
    length = settings["length"]
    table.attrs["settings"] = {
        "a": a, "b": b, "rounds": length.get("rounds"),
        "continuation": float(length["continuation"]) if "continuation" in length else None,
        "noise": float(settings["noise"]),
        "payoffs": tuple(float(settings["payoffs"][key]) for key in ("R", "S", "T", "P")),
        "seed": settings["seed"],
    }
    table.attrs["json"] = json_text
    return table
