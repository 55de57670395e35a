"""dilemma.tournament(): the round robin of dilemma-tournament, and its
results as data frames."""

import json as _json
import os as _os
import secrets as _secrets

import pandas as _pandas

from dilemma import _arguments, _dilemma, _progress

# The options of dilemma-tournament that tournament() sets, by keyword.
_KEYWORDS = {"rounds": "rounds", "continuation": "continuation", "noise": "noise",
             "payoffs": "payoffs", "repetitions": "repetitions", "seed": "seed",
             "jobs": "jobs", "no-self-play": "self_play"}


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

    @property
    def ranking(self):
        """The ranking as a DataFrame in rank order, one row per entry."""
        return _pandas.DataFrame(self.document()["ranking"])

    def document(self):
        """The JSON document read into Python objects."""
        return _json.loads(self.json)

    def __repr__(self):
        entries = ", ".join(self.settings["entries"])
        return f"<dilemma tournament of {entries}, seed {self.settings['seed']}>"


def tournament(entries, rounds=10, continuation=None, noise=0, payoffs=(3, 0, 5, 1),
               repetitions=100, self_play=True, seed=None, jobs=None, progress=False):
    """Plays a round robin of ``entries`` and returns a TournamentResult.

    ``entries`` are strategies spelt as dilemma-tournament takes them
    ("tft", "gtft:g=0.1", "memone:0.9,0.1,0.9,0.1"). Each plays every other,
    and itself unless ``self_play`` is False, ``repetitions`` times: matches
    of ``rounds`` rounds, or with ``continuation`` W another round after each
    with probability W. ``noise`` flips each chosen move with that
    probability; ``payoffs`` are R, S, T, P. Without ``seed`` one is drawn
    at random (it is in ``settings``); ``jobs`` threads play (default: the
    number of cores), and the results do not depend on them. The
    interpreter's lock is released while it plays; Ctrl-C stops it with
    KeyboardInterrupt. ``progress=True`` shows a tqdm progress bar (when
    tqdm is installed).

    Raises ValueError with the program's message for a bad setting.
    """
    if isinstance(entries, str):
        entries = [entries]
    entries = [_arguments.entry(entry) for entry in entries]
    if not entries:
        raise ValueError("at least one strategy is needed")
    if seed is None:
        seed = _secrets.randbits(64)
    # rounds other than the default with continuation: both go to the
    # program's rules, which refuse them together.
    arguments = []
    if continuation is None or rounds != 10:
        arguments += ["--rounds", _arguments.number(rounds)]
    if continuation is not None:
        arguments += ["--continuation", _arguments.number(continuation)]
    payoffs = tuple(payoffs)
    arguments += ["--noise", _arguments.number(noise),
                  "--payoffs", ",".join(_arguments.number(value) for value in payoffs),
                  "--repetitions", _arguments.number(repetitions),
                  "--seed", _arguments.number(seed)]
    if jobs is not None:
        arguments += ["--jobs", _arguments.number(jobs)]
    if not self_play:
        arguments.append("--no-self-play")
    arguments += entries
    default_jobs = _os.cpu_count() or 1
    with _progress.progress_bar(progress, "tournament", "matches") as on_progress:
        json_text = _arguments.call_engine(_dilemma.tournament_json, arguments, _KEYWORDS,
                                        default_jobs, on_progress)
    settings = {
        "entries": list(entries), "rounds": None if continuation is not None else rounds,
        "continuation": continuation, "noise": noise, "payoffs": payoffs,
        "repetitions": repetitions, "self_play": bool(self_play), "seed": seed,
        "jobs": jobs if jobs is not None else default_jobs,
    }
    return TournamentResult(settings, json_text)
