"""The iterated Prisoner's Dilemma of the dilemma programs, from Python.

The functions play with the same engine as dilemma-tournament: the same
settings and seed give the same numbers, bit for bit.
"""

import json as _json
import os as _os
import secrets as _secrets

import pandas as _pandas

from dilemma import _dilemma

__all__ = ["strategies", "tournament", "TournamentResult"]


def strategies():
    """Every strategy name the programs accept, as a pandas DataFrame.

    One row per name, in the order of ``dilemma-tournament
    --list-strategies``: name, family, memory (how far back it reads, in
    words), memory_depth (the number of rounds, or None when unbounded or
    set by the entry's table), draws ("no", "yes" or "can") and a one-line
    description.
    """
    table = _pandas.DataFrame(_dilemma.strategy_columns())
    # Whole numbers with gaps, rather than floats with NaN.
    table["memory_depth"] = table["memory_depth"].astype("Int64")
    return table


class TournamentResult:
    """The results of a round robin.

    ``settings`` holds what was played (a dict); ``json`` the document that
    ``dilemma-tournament --json`` writes for the same settings, and
    ``to_json(path)`` writes it.
    """

    def __init__(self, settings, json_text):
        self.settings = settings
        self.json = json_text

    def to_json(self, path=None):
        """Writes the JSON document to ``path``; returns its text."""
        if path is not None:
            with open(path, "w", encoding="utf-8") as out:
                out.write(self.json)
        return self.json

    def document(self):
        """The JSON document read into Python objects."""
        return _json.loads(self.json)

    def __repr__(self):
        entries = ", ".join(self.settings["entries"])
        return f"<dilemma tournament of {entries}, seed {self.settings['seed']}>"


def _number(value):
    """A number as the command line takes it: exact for whole numbers."""
    if isinstance(value, bool):
        raise ValueError(f"a number is expected, not {value!r}")
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(value)
    if isinstance(value, str):
        return value
    raise ValueError(f"a number is expected, not {value!r}")


def _entry(entry):
    if not isinstance(entry, str):
        raise ValueError(f"a strategy is spelt as text, not {entry!r}")
    # The command line would read it as an option.
    if entry.startswith("-"):
        raise ValueError(f"unknown strategy \"{entry}\"")
    return entry


def tournament(entries, rounds=10, continuation=None, noise=0, payoffs=(3, 0, 5, 1),
               repetitions=100, self_play=True, seed=None, jobs=None):
    """Plays a round robin of ``entries`` and returns a TournamentResult.

    ``entries`` are strategies spelt as dilemma-tournament takes them
    ("tft", "gtft:g=0.1", "memone:0.9,0.1,0.9,0.1"). Each plays every other,
    and itself unless ``self_play`` is False, ``repetitions`` times: matches
    of ``rounds`` rounds, or with ``continuation`` W another round after each
    with probability W. ``noise`` flips each chosen move with that
    probability; ``payoffs`` are R, S, T, P. Without ``seed`` one is drawn
    at random (it is in ``settings``); ``jobs`` threads play (default: the
    number of cores), and the results do not depend on them. The
    interpreter's lock is released while it plays.

    Raises ValueError with the program's message for a bad setting.
    """
    if isinstance(entries, str):
        entries = [entries]
    entries = [_entry(entry) for entry in entries]
    if not entries:
        raise ValueError("at least one strategy is needed")
    if seed is None:
        seed = _secrets.randbits(64)
    # rounds other than the default with continuation: both go to the
    # program's rules, which refuse them together.
    arguments = []
    if continuation is None or rounds != 10:
        arguments += ["--rounds", _number(rounds)]
    if continuation is not None:
        arguments += ["--continuation", _number(continuation)]
    payoffs = tuple(payoffs)
    arguments += ["--noise", _number(noise),
                  "--payoffs", ",".join(_number(value) for value in payoffs),
                  "--repetitions", _number(repetitions),
                  "--seed", _number(seed)]
    if jobs is not None:
        arguments += ["--jobs", _number(jobs)]
    if not self_play:
        arguments.append("--no-self-play")
    arguments += entries
    default_jobs = _os.cpu_count() or 1
    json_text = _dilemma.tournament_json(arguments, default_jobs)
    settings = {
        "entries": list(entries), "rounds": None if continuation is not None else rounds,
        "continuation": continuation, "noise": noise, "payoffs": payoffs,
        "repetitions": repetitions, "self_play": bool(self_play), "seed": seed,
        "jobs": jobs if jobs is not None else default_jobs,
    }
    return TournamentResult(settings, json_text)
