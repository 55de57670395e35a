"""dilemma.load(): a document written by dilemma-tournament --json (or
dilemma-evolve --json) read back into the result the module returns. The
file may come from anywhere: its size is bounded and its structure checked
before anything is built from it."""

import csv as _csv
import io as _io
import json as _json
import math as _math
import os as _os

import numpy as _numpy

from dilemma import _frames
from dilemma._tournament import TournamentResult

# The programs read back no file larger than this (a shard file's bound);
# a tournament document of a few thousand entries fits.
MAX_BYTES = 1 << 30

_NUMBER = (int, float)


class _Refused(Exception):
    """What is wrong with the document, for the message naming its path."""


def _read_text(path, what):
    try:
        size = _os.path.getsize(path)
        if size > MAX_BYTES:
            raise ValueError(f"{path}: {what} larger than {MAX_BYTES} bytes")
        with open(path, "rb") as source:
            data = source.read(MAX_BYTES + 1)
    except OSError as failed:
        raise ValueError(f"{path}: cannot read {what}: {failed.strerror or failed}") from None
    if len(data) > MAX_BYTES:
        raise ValueError(f"{path}: {what} larger than {MAX_BYTES} bytes")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        raise ValueError(f"{path}: {what} is not UTF-8 text") from None


def _unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise _Refused("a key appears twice in one object")
    return dict(pairs)


def _no_constant(name):
    raise _Refused(f"{name} is not a JSON number")


def _check(condition, what):
    if not condition:
        raise _Refused(what)


def _is_number(value, null=False):
    if value is None:
        return null
    return isinstance(value, _NUMBER) and not isinstance(value, bool)


def _is_count(value):
    return isinstance(value, int) and not isinstance(value, bool) and value >= 0


def _field(item, key, test, where, what):
    _check(isinstance(item, dict) and key in item and test(item[key]),
           f"{where}: \"{key}\" must be {what}")
    return item[key]


def _check_tournament(document):
    """Raises _Refused unless the document has what the frames read."""
    settings = _field(document, "settings", lambda v: isinstance(v, dict), "document",
                      "an object")
    strategies = _field(settings, "strategies", lambda v: isinstance(v, list) and v,
                        "settings", "a non-empty list")
    names = []
    for k, strategy in enumerate(strategies):
        where = f"settings.strategies[{k}]"
        names.append(_field(strategy, "name", lambda v: isinstance(v, str), where, "a text"))
        if isinstance(strategy, dict) and "spelling" in strategy:
            _field(strategy, "spelling", lambda v: isinstance(v, str), where, "a text")
    _check(len(set(names)) == len(names), "settings.strategies: a name appears twice")
    length = _field(settings, "length", lambda v: isinstance(v, dict) and len(v) == 1,
                    "settings", "an object with rounds or continuation")
    if "rounds" in length:
        _field(length, "rounds", _is_count, "settings.length", "a whole number")
    else:
        _field(length, "continuation", _is_number, "settings.length", "a number")
    _field(settings, "noise", _is_number, "settings", "a number")
    payoffs = _field(settings, "payoffs", lambda v: isinstance(v, dict), "settings",
                     "an object")
    for key in ("R", "S", "T", "P"):
        _field(payoffs, key, _is_number, "settings.payoffs", "a number")
    _field(settings, "self_play", lambda v: isinstance(v, bool), "settings", "true or false")
    _field(settings, "repetitions", _is_count, "settings", "a whole number")
    _field(settings, "seed", _is_count, "settings", "a whole number")

    ranking = _field(document, "ranking",
                     lambda v: isinstance(v, list) and len(v) == len(names), "document",
                     "a list with one item per entry")
    ranked = []
    for k, row in enumerate(ranking):
        where = f"ranking[{k}]"
        for key in _frames.RANKING_COLUMNS:
            if key == "name":
                ranked.append(_field(row, key, lambda v: v in names, where, "an entry's name"))
            elif key in ("rank", "wins", "draws", "losses"):
                _field(row, key, _is_count, where, "a whole number")
            else:
                _field(row, key, lambda v: _is_number(v, null=True), where,
                       "a number or null")
    _check(sorted(ranked) == sorted(names), "ranking: not every entry once")

    matrix = _field(document, "matrix", lambda v: isinstance(v, dict), "document",
                    "an object")
    _field(matrix, "strategies", lambda v: v == names, "matrix",
           "the entries' names in order")
    rows = _field(matrix, "mean_payoff",
                  lambda v: isinstance(v, list) and len(v) == len(names), "matrix",
                  "a list with one row per entry")
    for row in rows:
        _check(isinstance(row, list) and len(row) == len(names)
               and all(_is_number(value, null=True) for value in row),
               "matrix.mean_payoff: every row must hold one number or null per entry")

    pairs = _field(document, "pairs", lambda v: isinstance(v, list), "document", "a list")
    seen = set()
    for k, pair in enumerate(pairs):
        where = f"pairs[{k}]"
        row = _field(pair, "row", lambda v: v in names, where, "an entry's name")
        column = _field(pair, "column", lambda v: v in names, where, "an entry's name")
        key = frozenset((row, column))
        _check(key not in seen, f"{where}: the pair {row}, {column} appears twice")
        seen.add(key)
        for field in ("row_wins", "column_wins", "draws", "rounds_played"):
            _field(pair, field, _is_count, where, "a whole number")
        rounds = pair["rounds_played"]
        for field in ("cc", "cd", "dc", "dd"):
            _field(pair, field,
                   lambda v: _is_number(v, null=rounds == 0) and
                   (v is None or 0 <= v <= 1), where, "a share of the rounds")
    # Every pair that plays, once: each entry with every other, and with
    # itself when self-play is on.
    self_play = settings["self_play"]
    expected = len(names) * (len(names) - 1) // 2 + (len(names) if self_play else 0)
    _check(len(seen) == expected and all(len(key) == 2 or self_play for key in seen),
           "pairs: not every pair that plays once")


def _scores_from_csv(path, document):
    """The --scores-csv file as entries x repetitions, checked against the
    document's entries and repetitions."""
    text = _read_text(path, "the scores file")
    names = _frames.names_of(document)
    settings = document["settings"]
    repetitions = settings["repetitions"]
    # A single entry without self-play meets no one and has no scores.
    meets_someone = len(names) > 1 or settings["self_play"]
    # Records rather than lines: a quoted name may hold a line break.
    lines = list(_csv.reader(_io.StringIO(text, newline="")))
    if not lines or lines[0] != ["name", "repetition", "score"]:
        raise ValueError(f"{path}: not a --scores-csv file (its header is not "
                         "name,repetition,score)")
    expected = len(names) * repetitions if meets_someone else 0
    if len(lines) - 1 != expected:
        raise ValueError(f"{path}: {len(lines) - 1} scores where the document's run has "
                         f"{expected}")
    scores = _numpy.full((len(names), repetitions), _math.nan)
    for count, fields in enumerate(lines[1:]):
        line_number = count + 2
        entry, k = divmod(count, repetitions)
        if fields[:2] != [names[entry], str(k + 1)] or len(fields) != 3:
            raise ValueError(f"{path}: line {line_number} is not the score of "
                             f"{names[entry]} in repetition {k + 1}")
        score = fields[2]
        try:
            value = _math.nan if score == "" else float(score)
        except ValueError:
            value = _math.inf
        if not _math.isfinite(value) and score != "":
            raise ValueError(f"{path}: line {line_number}: bad score \"{score}\"")
        scores[entry, k] = value
    return scores


def load(path, scores=None):
    """Reads a document written by ``dilemma-tournament --json`` (a
    ``--merge`` run's too) back into a TournamentResult: its ``ranking``,
    ``matrix``, ``pairs`` and ``settings`` equal those of the run that wrote
    it, and ``json`` is the file's text. The document does not hold the
    per-repetition scores: ``scores`` names the ``--scores-csv`` file of the
    same run to read them from; without it ``result.scores`` is None.

    A document of ``dilemma-evolve --json`` gives that program's result
    (EcologyResult, MoranResult or SpatialResult; a SpatialResult's
    lattice is None, since the document does not hold it).

    Raises ValueError, naming the path, for a file that cannot be read, is
    larger than 1 GiB (the largest file the programs read back), is not
    such a document, or whose scores file does not fit it.
    """
    path = _os.fspath(path)
    text = _read_text(path, "the document")
    try:
        document = _json.loads(text, object_pairs_hook=_unique_keys,
                               parse_constant=_no_constant)
    except _Refused as wrong:
        raise ValueError(f"{path}: not a result document: {wrong}") from None
    except (ValueError, RecursionError) as wrong:
        reason = wrong.msg if isinstance(wrong, _json.JSONDecodeError) else "nested too deep"
        raise ValueError(f"{path}: not JSON: {reason}") from None
    program = document.get("program") if isinstance(document, dict) else None
    if program == "dilemma-evolve":
        try:
            from dilemma import _evolution
        except ImportError:
            raise ValueError(f"{path}: this build reads no dilemma-evolve documents") from None
        return _evolution.result_from_json(text)
    if program != "dilemma-tournament" or "rounds" in document:
        raise ValueError(f"{path}: not a document of dilemma-tournament --json "
                         "or dilemma-evolve --json")
    try:
        _check_tournament(document)
    except _Refused as wrong:
        raise ValueError(f"{path}: not a tournament document: {wrong}") from None
    table = None
    if scores is not None:
        table = _scores_from_csv(_os.fspath(scores), document)
    return TournamentResult(_frames.settings_of(document), text, table)
