"""The check of a dilemma-tournament --json document read from a file:
every field that a property of TournamentResult reads (its settings, the
ranking, the matrix and the pairs) is there, of its type, shape and range,
and the counts agree with one another, as the program writes them; else
Refused names the field."""

from dilemma import _frames
from dilemma._checks import (listing, number, number_value, object_member, place, require,
                             share, text, truth, whole)

# The bounds of dilemma-tournament's options (research/cli/common_options.h).
_MAX_ENTRIES = 1000000
_MAX_ROUNDS = 100000
_MAX_REPETITIONS = 100000000
_MAX_PAYOFF = 1000000

# How far the four shares of a pair's rounds may sum from 1 by rounding.
_SUM_SLACK = 1e-6

_COUNTS = ("rank", "wins", "draws", "losses")
_PAIR_COUNTS = ("row_wins", "column_wins", "draws", "rounds_played")
_PAIR_SHARES = ("cc", "cd", "dc", "dd")


def check_tournament(document):
    """Raises Refused unless every field the frames read is as the program
    writes it."""
    settings = object_member(document, "settings", "")
    strategies = listing(settings, "strategies", "settings", least=1)
    require(len(strategies) <= _MAX_ENTRIES,
            f"settings.strategies: a tournament takes at most {_MAX_ENTRIES} entries")
    names = []
    for k, strategy in enumerate(strategies):
        where = place("settings.strategies", k)
        names.append(text(strategy, "name", where))
        if "spelling" in strategy:
            text(strategy, "spelling", where)
    require(len(set(names)) == len(names), "settings.strategies: a name appears twice")
    length = object_member(settings, "length", "settings")
    require(("rounds" in length) != ("continuation" in length),
            "settings.length.rounds, settings.length.continuation: exactly one of the two "
            "must be given")
    rounds = None
    if "rounds" in length:
        rounds = whole(length, "rounds", "settings.length", 1, _MAX_ROUNDS)
    else:
        number(length, "continuation", "settings.length", 0, 1, below=True)
    number(settings, "noise", "settings", 0, 1)
    payoff_object = object_member(settings, "payoffs", "settings")
    payoffs = [number(payoff_object, key, "settings.payoffs", -_MAX_PAYOFF, _MAX_PAYOFF)
               for key in ("R", "S", "T", "P")]
    self_play = truth(settings, "self_play", "settings")
    repetitions = whole(settings, "repetitions", "settings", 1, _MAX_REPETITIONS)
    whole(settings, "seed", "settings")

    # A mean payoff per round lies within the payoffs, up to rounding.
    payoff_range = dict(low=min(payoffs), high=max(payoffs),
                        slack=1e-9 * max(1.0, *(abs(p) for p in payoffs)))
    _check_ranking(document, names, payoff_range)
    _check_matrix(document, names, self_play, payoff_range)
    _check_pairs(document, names, self_play, repetitions, rounds)


def _check_ranking(document, names, payoff_range):
    per_entry = f"one per item of settings.strategies ({len(names)})"
    ranking = listing(document, "ranking", "", len(names), per_entry)
    known = set(names)
    ranked = set()
    for k, row in enumerate(ranking):
        where = place("ranking", k)
        for key in _frames.RANKING_COLUMNS:
            if key == "name":
                name = text(row, key, where)
                require(name in known and name not in ranked,
                        f"{where}.name: not every entry of settings.strategies once")
                ranked.add(name)
            elif key == "rank":
                require(whole(row, key, where) == k + 1, f"{where}.rank must be {k + 1}")
            elif key in _COUNTS:
                whole(row, key, where)
            elif key == "cooperation":
                share(row, key, where, null=True)
            elif key == "sd":
                number(row, key, where, 0, null=True)
            elif key in ("mean", "median"):
                number(row, key, where, null=True, **payoff_range)
            else:
                number(row, key, where, null=True)


def _check_matrix(document, names, self_play, payoff_range):
    per_entry = f"one per item of settings.strategies ({len(names)})"
    matrix = object_member(document, "matrix", "")
    require(listing(matrix, "strategies", "matrix", len(names), per_entry) == names,
            "matrix.strategies must be the names of settings.strategies in order")
    rows = listing(matrix, "mean_payoff", "matrix", len(names), per_entry)
    for i in range(len(rows)):
        cells = listing(rows, i, "matrix.mean_payoff", len(names), per_entry)
        for j, cell in enumerate(cells):
            where = f"matrix.mean_payoff[{i}][{j}]"
            if i == j and not self_play:
                require(cell is None, f"{where} must be null: settings.self_play is false")
            else:
                number_value(cell, where, **payoff_range)


def _check_pairs(document, names, self_play, repetitions, rounds):
    """One item per pair that plays: each entry with every other, and with
    itself under self-play; each pair's matches and rounds add up."""
    known = set(names)
    pairs = listing(document, "pairs", "")
    seen = set()
    for k, pair in enumerate(pairs):
        where = place("pairs", k)
        row, column = text(pair, "row", where), text(pair, "column", where)
        require(row in known, f"{where}.row is not an entry of settings.strategies")
        require(column in known, f"{where}.column is not an entry of settings.strategies")
        key = frozenset((row, column))
        require(key not in seen, f"{where}: the pair of row and column appears twice")
        require(row != column or self_play,
                f"{where}: an entry against itself, but settings.self_play is false")
        seen.add(key)
        row_wins, column_wins, draws, played = (whole(pair, field, where)
                                                for field in _PAIR_COUNTS)
        require(row_wins + column_wins + draws == repetitions,
                f"{where}.row_wins, {where}.column_wins and {where}.draws sum to "
                f"{row_wins + column_wins + draws}, not settings.repetitions ({repetitions})")
        if rounds is not None:
            require(played == rounds * repetitions,
                    f"{where}.rounds_played is not settings.length.rounds times "
                    "settings.repetitions")
        else:
            require(played >= repetitions,
                    f"{where}.rounds_played: fewer rounds than settings.repetitions matches")
        shares = [share(pair, field, where) for field in _PAIR_SHARES]
        require(abs(sum(shares) - 1) <= _SUM_SLACK,
                f"{where}: the shares cc, cd, dc and dd do not sum to 1")
    n = len(names)
    expected = n * (n - 1) // 2 + (n if self_play else 0)
    require(len(seen) == expected,
            f"pairs: {len(seen)} pairs where settings.strategies and settings.self_play "
            f"make {expected} (not every pair that plays once)")
