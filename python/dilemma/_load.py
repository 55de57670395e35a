"""dilemma.load(): a document written by dilemma-tournament --json (or
dilemma-evolve --json) read back into the result the module returns. The
file may come from anywhere: its size is bounded and its structure checked
before anything is built from it."""

import csv as _csv
import io as _io
import json as _json
import math as _math
import os as _os
import stat as _stat

import numpy as _numpy

from dilemma import _frames
from dilemma._checks import Refused
from dilemma._tournament import TournamentResult
from dilemma._tournament_checks import check_tournament

# The programs read back no file larger than this (a shard file's bound);
# a tournament document of a few thousand entries fits.
MAX_BYTES = 1 << 30

# A file is read in pieces of this size, so that a pipe or a device that
# never ends stops at the bound.
_PIECE_BYTES = 1 << 20

_PROGRAMS = ("dilemma-tournament", "dilemma-evolve")


# The bytes a JSON text may begin with after its blanks.
_JSON_BLANKS = b" \t\r\n"
_JSON_OPENINGS = frozenset(b'{["-0123456789tfn')


def _opening_seen(path, piece):
    """Whether `piece`, after pieces of blanks only, holds the text's first
    byte other than a blank; refuses at once a text that no JSON text
    begins like (a device of zeros, a binary file), rather than after
    reading all of it."""
    start = piece.lstrip(_JSON_BLANKS)
    # Bytes past ASCII are left to the check of the text's encoding.
    if start and start[0] < 0x80 and start[0] not in _JSON_OPENINGS:
        raise ValueError(f"{path}: not JSON: Expecting value")
    return bool(start)


def _read_text(path, what, json_text=False):
    """The file's text, `what` naming it in messages; ValueError when it is
    larger than MAX_BYTES, without reading more than one byte past that, or
    when `json_text` and its first piece cannot begin a JSON text."""
    too_large = f"{path}: {what} is larger than {MAX_BYTES} bytes"
    try:
        with open(path, "rb", buffering=0) as source:
            status = _os.fstat(source.fileno())
            if _stat.S_ISREG(status.st_mode) and status.st_size > MAX_BYTES:
                raise ValueError(too_large)
            data = bytearray()
            opening_pending = json_text
            while True:
                piece = source.read(min(_PIECE_BYTES, MAX_BYTES + 1 - len(data)))
                if not piece:
                    break
                if opening_pending:
                    opening_pending = not _opening_seen(path, piece)
                data += piece
                if len(data) > MAX_BYTES:
                    raise ValueError(too_large)
    except OSError as failed:
        raise ValueError(f"{path}: cannot read {what}: {failed.strerror or failed}") from None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        raise ValueError(f"{path}: {what} is not UTF-8 text") from None


def _unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise Refused("a key appears twice in one object")
    return dict(pairs)


def _no_constant(name):
    raise Refused(f"{name} is not a JSON number")


def _whole_number(digits):
    try:
        return int(digits)
    except ValueError:
        # Python converts texts of at most sys.get_int_max_str_digits() digits.
        raise Refused(f"a whole number of {len(digits.lstrip('-'))} digits, too long for "
                      "Python to convert") from None


def _real_number(digits):
    value = float(digits)
    if not _math.isfinite(value):
        raise Refused("a number beyond the range of double precision")
    return value


def _parse(path, text):
    """The document's JSON, every key once and every number finite."""
    try:
        return _json.loads(text, object_pairs_hook=_unique_keys, parse_constant=_no_constant,
                           parse_int=_whole_number, parse_float=_real_number)
    except Refused as wrong:
        raise ValueError(f"{path}: not a result document: {wrong}") from None
    except RecursionError:
        raise ValueError(f"{path}: not JSON: nested too deep") from None
    except _json.JSONDecodeError as wrong:
        raise ValueError(f"{path}: not JSON: {wrong.msg}") from None
    except ValueError as wrong:  # any other the decoder may raise, on one line
        raise ValueError(f"{path}: not JSON: {' '.join(str(wrong).split())}") from None


def _refuse_shard_file(path, document):
    """A shard file of either program is refused as one."""
    program = document.get("program")
    program = program if program in _PROGRAMS else "one of the programs"
    merge = f"{program} --merge" if program in _PROGRAMS else "--merge"
    raise ValueError(f"{path}: a shard file of {program}, not a result document: "
                     f"{merge} turns a run's shard files into its result document")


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

    Every field that a property of the result reads is checked first, its
    type, shape and range, and the counts against one another. Raises
    ValueError, naming the path (and the field), for a file that cannot be
    read, is larger than 1 GiB (the largest file the programs read back;
    a pipe or a device stops there), is not such a document (a shard file
    of either program is not: its program's --merge makes one of shards),
    or whose scores file does not fit it.
    """
    path = _os.fspath(path)
    text = _read_text(path, "the document", json_text=True)
    document = _parse(path, text)
    if isinstance(document, dict) and "shard_format" in document:
        _refuse_shard_file(path, document)
    program = document.get("program") if isinstance(document, dict) else None
    if program == "dilemma-evolve":
        try:
            from dilemma import _evolution, _evolve_checks
        except ImportError:
            raise ValueError(f"{path}: this build reads no dilemma-evolve documents") from None
        try:
            _evolve_checks.check_evolve(document)
        except Refused as wrong:
            raise ValueError(f"{path}: not a document dilemma-evolve writes: "
                             f"{wrong}") from None
        del document
        return _evolution.result_from_json(text)
    if program != "dilemma-tournament" or "rounds" in document:
        raise ValueError(f"{path}: not a document of dilemma-tournament --json "
                         "or dilemma-evolve --json")
    try:
        check_tournament(document)
    except Refused as wrong:
        raise ValueError(f"{path}: not a document dilemma-tournament writes: "
                         f"{wrong}") from None
    table = None
    if scores is not None:
        table = _scores_from_csv(_os.fspath(scores), document)
    return TournamentResult(_frames.settings_of(document), text, table)
