"""The check of a dilemma-evolve --json document read from a file: every
field that a property of EcologyResult, MoranResult or SpatialResult reads
is there, of its type, shape and range, and the counts agree with one
another, as the program writes them; else Refused names the field."""

import numpy as _numpy

from dilemma._checks import (Refused, listing, number, numbers, object_member, place,
                             require, rising, share, text, truth, whole, word)

MODELS = ("ecology", "moran", "spatial")

# The bounds of dilemma-evolve's options (evolve/options.h,
# evolve/spatial_options.h, research/cli/common_options.h).
_MAX_COUNT = 1000000
_MAX_GENERATIONS = 1000000000
_MAX_RUNS = 10000000
_MAX_POPULATION = 1000000
_MAX_ROUNDS = 100000
_MAX_REPETITIONS = 100000000
_MAX_PAYOFF = 1000000
_LATTICE_SIZES = (3, 4096)
_MAX_FERMI_K = 1000000
_MAX_SPATIAL_ENTRIES = 65535

# How far a row of shares may sum from 1, and a share on a grid of 1/N
# from its point, by rounding alone.
_SUM_SLACK = 1e-6
_GRID_SLACK = 1e-6


def check_evolve(document):
    """Returns the model of a dilemma-evolve document; raises Refused
    unless every field its result reads is as the program writes it."""
    settings = object_member(document, "settings", "")
    model = word(settings, "model", "settings", MODELS)
    game = _check_settings(settings, model)
    results = object_member(document, "results", "")
    if model == "ecology":
        _check_ecology(document, settings, results, game)
    elif model == "moran":
        _check_moran(document, settings, results, game)
    else:
        _check_spatial(document, settings, results, game)
    return model


class _Game:
    """What the checks of the results need from the settings."""

    def __init__(self, names, counts, payoffs):
        self.names = names
        self.counts = counts
        self.width = len(names)
        self.per_entry = f"one per item of settings.entries ({len(names)})"
        # A mean payoff per round lies within the payoffs, up to rounding.
        self.payoff_range = (min(payoffs), max(payoffs))
        self.payoff_slack = 1e-9 * max(1.0, *(abs(p) for p in payoffs))


def _check_settings(settings, model):
    """The settings every model shares, checked; their _Game."""
    entries = listing(settings, "entries", "settings", least=1)
    names, spellings, counts = [], set(), []
    for k, entry in enumerate(entries):
        where = place("settings.entries", k)
        names.append(text(entry, "name", where))
        spelling = text(entry, "spelling", where) if "spelling" in entry else names[-1]
        require(spelling not in spellings,
                f"{where}: the entry \"{_cut(spelling)}\" appears twice in settings.entries")
        spellings.add(spelling)
        counts.append(whole(entry, "count", where, 1, _MAX_COUNT))
    require(len(set(names)) == len(names), "settings.entries: a name appears twice")

    has_rounds, has_continuation = "rounds" in settings, "continuation" in settings
    require(has_rounds != has_continuation,
            "settings.rounds, settings.continuation: exactly one of the two must be given")
    if has_rounds:
        whole(settings, "rounds", "settings", 1, _MAX_ROUNDS)
    else:
        number(settings, "continuation", "settings", 0, 1, below=True)
    number(settings, "noise", "settings", 0, 1)
    payoff_object = object_member(settings, "payoffs", "settings")
    # Payoffs are fitness in ecology and Moran: none negative there.
    low = -_MAX_PAYOFF if model == "spatial" else 0
    payoffs = [number(payoff_object, key, "settings.payoffs", low, _MAX_PAYOFF)
               for key in ("R", "S", "T", "P")]
    whole(settings, "seed", "settings")

    if model == "ecology":
        whole(settings, "repetitions", "settings", 1, _MAX_REPETITIONS)
        whole(settings, "generations", "settings", 1, _MAX_GENERATIONS)
        if "runs" in settings:
            whole(settings, "runs", "settings", 1, _MAX_RUNS)
    elif model == "moran":
        number(settings, "mutation", "settings", 0, 1)
        whole(settings, "runs", "settings", 1, _MAX_RUNS)
        whole(settings, "max_steps", "settings", 1, _MAX_GENERATIONS)
        population = sum(counts)
        require(2 <= population <= _MAX_POPULATION,
                f"settings.entries: the counts sum to {population}, a Moran population "
                f"must hold from 2 to {_MAX_POPULATION} individuals")
    else:
        _check_spatial_settings(settings, entries)
    return _Game(names, counts, payoffs)


def _check_spatial_settings(settings, entries):
    require(len(entries) <= _MAX_SPATIAL_ENTRIES,
            f"settings.entries: the spatial model takes at most {_MAX_SPATIAL_ENTRIES}")
    whole(settings, "size", "settings", *_LATTICE_SIZES)
    word(settings, "neighbourhood", "settings", ("moore", "von-neumann"))
    word(settings, "boundary", "settings", ("periodic", "fixed"))
    truth(settings, "self", "settings")
    start = word(settings, "start", "settings", ("random", "centre"))
    require(start != "centre" or len(entries) == 2,
            f"settings.entries: the start \"centre\" takes 2 entries, not {len(entries)}")
    update = word(settings, "update", "settings", ("best", "fermi"))
    if update == "fermi":
        number(settings, "k", "settings", 0, _MAX_FERMI_K)
        require(settings["k"] > 0, "settings.k must be above 0")
    else:
        require("k" not in settings, "settings.k: only the update \"fermi\" takes one")
    if "repetitions" in settings:
        whole(settings, "repetitions", "settings", 1, _MAX_REPETITIONS)
    else:
        # allc and alld alone play exact one-round games.
        require(settings.get("rounds") == 1,
                "settings.repetitions is missing, as only games of one round "
                "(settings.rounds 1) may be")
    whole(settings, "generations", "settings", 1, _MAX_GENERATIONS)
    whole(settings, "runs", "settings", 1, _MAX_RUNS)


def _check_ecology(document, settings, results, game):
    asked = settings["generations"]
    runs = settings.get("runs", 1)
    generations = whole(results, "generations", "results")
    require(generations <= asked, "results.generations is past settings.generations")
    settled = truth(results, "settled", "results")
    require(settled or generations == asked,
            "results.generations is below settings.generations, but results.settled "
            "is false")
    require(not settled or generations < asked,
            "results.settled is true, but results.generations is settings.generations")
    if runs > 1 or "runs" in results:
        require(whole(results, "runs", "results", 1, _MAX_RUNS) == runs,
                "results.runs differs from settings.runs")
    rows = _check_trajectory(document, game, "trajectory_generations", generations)
    require(_last_time(document, rows, "trajectory_generations") == generations,
            "trajectory, trajectory_generations: the last row is not at "
            "results.generations")
    strategies = _strategies(results, game)
    for e, strategy in enumerate(strategies):
        where = place("results.strategies", e)
        _same_share(strategy, "initial_share", where, rows[0][e], "trajectory[0]")
        _same_share(strategy, "final_share", where, rows[-1][e], "trajectory[-1]")
        whole(strategy, "below_0_1_percent_at", where, 0, generations, null=True)
        # Over the runs: written for several runs, ignored for one.
        if runs > 1 or "runs_mean" in strategy:
            share(strategy, "runs_mean", where)
        if runs > 1 or "runs_sd" in strategy:
            number(strategy, "runs_sd", where, 0, null=True)
        for key in ("ci_low", "ci_high"):
            if runs > 1 or key in strategy:
                share(strategy, key, where, null=True)
    _check_payoff_matrix(results, game)
    if runs > 1 or "mean_shares_over_runs" in results:
        _check_band(results, game, asked)


def _check_moran(document, settings, results, game):
    runs = settings["runs"]
    max_steps = settings["max_steps"]
    mutating = settings["mutation"] > 0
    require(whole(results, "runs", "results", 1, _MAX_RUNS) == runs,
            "results.runs differs from settings.runs")
    unfixed = whole(results, "unfixed_runs", "results", 0, runs)
    strategies = _strategies(results, game)
    fixed = 0
    for e, strategy in enumerate(strategies):
        where = place("results.strategies", e)
        fixations = whole(strategy, "fixations", where, 0, runs)
        fixed += fixations
        require(share(strategy, "fixation_probability", where) == fixations / runs,
                f"{where}.fixation_probability is not fixations / settings.runs")
        low, high = share(strategy, "ci_low", where), share(strategy, "ci_high", where)
        require(low <= high, f"{where}.ci_low is above ci_high")
        share(strategy, "mean_share", where)
    require(fixed + unfixed == runs,
            f"results.strategies[].fixations and results.unfixed_runs sum to {fixed + unfixed}, "
            f"not settings.runs ({runs})")
    require(not mutating or unfixed == runs,
            "results.unfixed_runs: with mutation no run fixes")
    steps = object_member(results, "steps_to_fixation", "results")
    for key in ("mean", "median"):
        value = number(steps, key, "results.steps_to_fixation", 0, max_steps, null=True)
        require((value is None) == (fixed == 0),
                f"results.steps_to_fixation.{key} must be null exactly when no run fixed")
    rows = _check_trajectory(document, game, "trajectory_steps", max_steps)
    population = sum(game.counts)
    _on_grid(rows, population, f"1/{population}, the population")
    for e, count in enumerate(game.counts):
        require(rows[0][e] == count / population,
                f"trajectory[0][{e}] is not settings.entries[{e}].count over the population")
    last = _last_time(document, rows, "trajectory_steps")
    require(last <= max_steps,
            "trajectory, trajectory_steps: the last row is past settings.max_steps")
    require(not mutating or last == max_steps,
            "trajectory, trajectory_steps: with mutation the last row is at "
            "settings.max_steps")
    if not mutating:
        # Without mutation run 1 ends when one entry takes over, or at the
        # step limit: its last row alone may hold a share of 1.
        fixed_rows = [t for t, row in enumerate(rows) if 1 in row]
        require(fixed_rows in ([], [len(rows) - 1]) and (fixed_rows or last == max_steps),
                "trajectory, trajectory_steps: run 1 must end at its first row where one "
                "entry has taken over, or at settings.max_steps")


def _check_spatial(document, settings, results, game):
    generations = settings["generations"]
    require(whole(results, "runs", "results", 1, _MAX_RUNS) == settings["runs"],
            "results.runs differs from settings.runs")
    last_half = object_member(results, "last_half", "results")
    require(whole(last_half, "from", "results.last_half") == generations // 2 + 1,
            "results.last_half.from is not the generation after half of settings.generations")
    require(whole(last_half, "to", "results.last_half") == generations,
            "results.last_half.to is not settings.generations")
    rows = _check_trajectory(document, game, "trajectory_generations", generations)
    require(_last_time(document, rows, "trajectory_generations") == generations,
            "trajectory, trajectory_generations: the last row is not at "
            "settings.generations")
    cells = settings["size"] ** 2
    _on_grid(rows, cells, f"1/{cells}, the cells of settings.size")
    strategies = _strategies(results, game)
    for e, strategy in enumerate(strategies):
        where = place("results.strategies", e)
        _same_share(strategy, "initial_share", where, rows[0][e], "trajectory[0]")
        _same_share(strategy, "final_share", where, rows[-1][e], "trajectory[-1]")
        for key in ("mean_share", "sd_share", "runs_mean"):
            share(strategy, key, where)
        number(strategy, "runs_sd", where, 0, null=True)
        share(strategy, "ci_low", where, null=True)
        share(strategy, "ci_high", where, null=True)
    _check_payoff_matrix(results, game)


def _strategies(results, game):
    """results.strategies: one object per entry, named as the entries."""
    strategies = listing(results, "strategies", "results", game.width, game.per_entry)
    for e, strategy in enumerate(strategies):
        where = place("results.strategies", e)
        require(text(strategy, "name", where) == game.names[e],
                f"{where}.name is not the name of settings.entries[{e}]")
    return strategies


def _same_share(strategy, key, where, expected, row):
    require(share(strategy, key, where) == expected,
            f"{where}.{key} is not the share in {row}")


def _check_trajectory(document, game, times_key, last):
    """The trajectory: at least one row, each of one share per entry
    summing to 1; with `times_key`, one time per row, rising from 0 to at
    most `last`."""
    rows = listing(document, "trajectory", "", least=1)
    for t in range(len(rows)):
        numbers(rows, t, "trajectory", game.width, game.per_entry, 0, 1)
    sums = _numpy.array(rows, dtype=_numpy.float64).sum(axis=1)
    off = _numpy.flatnonzero(_numpy.abs(sums - 1) > _SUM_SLACK)
    require(off.size == 0, f"trajectory[{off[0] if off.size else 0}]: the shares do not sum to 1")
    if times_key in document:
        listing(document, times_key, "", len(rows), "one per row of trajectory")
        rising(document, times_key, "", last)
    return rows


def _last_time(document, rows, times_key):
    return document[times_key][-1] if times_key in document else len(rows) - 1


def _on_grid(rows, points, what):
    """Every share a whole number of 1/points."""
    scaled = _numpy.array(rows, dtype=_numpy.float64) * points
    off = _numpy.argwhere(_numpy.abs(scaled - _numpy.round(scaled)) > _GRID_SLACK)
    if off.size:
        t, e = off[0]
        raise Refused(f"trajectory[{t}][{e}] is not a multiple of {what}")


def _check_payoff_matrix(results, game):
    rows = listing(results, "payoff_matrix", "results", game.width, game.per_entry)
    low, high = game.payoff_range
    for r in range(len(rows)):
        numbers(rows, r, "results.payoff_matrix", game.width, game.per_entry, low, high,
                slack=game.payoff_slack)


def _check_band(results, game, asked):
    """results.mean_shares_over_runs: times rising from 0, each with one
    mean share and interval per entry."""
    where = "results.mean_shares_over_runs"
    band = object_member(results, "mean_shares_over_runs", "results")
    listing(band, "generations", where, least=1)
    times = rising(band, "generations", where, asked)
    of = f"one per item of {where}.generations ({len(times)})"
    for key in ("mean", "ci_low", "ci_high"):
        rows = listing(band, key, where, len(times), of)
        for k in range(len(rows)):
            numbers(rows, k, f"{where}.{key}", game.width, game.per_entry, 0, 1,
                    null=key != "mean")


def _cut(value, longest=40):
    """A text of the document as a message may quote it: short, one line."""
    shown = value if len(value) <= longest else value[:longest] + "…"
    return shown.encode("unicode_escape").decode("ascii")

