"""dilemma.ecology(), dilemma.moran() and dilemma.spatial(): the models of
dilemma-evolve, and their results as data frames."""

import json as _json
import math as _math
import os as _os
import secrets as _secrets

import numpy as _numpy
import pandas as _pandas

from dilemma import _arguments, _dilemma, _progress
from dilemma._document import DocumentResult

# The options of dilemma-evolve that the models' functions set, by keyword.
_KEYWORDS = {"rounds": "rounds", "continuation": "continuation", "noise": "noise",
             "payoffs": "payoffs", "generations": "generations", "seed": "seed",
             "jobs": "jobs", "repetitions": "repetitions", "mutation": "mutation",
             "runs": "runs", "size": "size", "boundary": "boundary",
             "neighbourhood": "neighbourhood", "self": "self_play", "start": "start",
             "update": "update", "k": "k", "temptation": "temptation"}

# The options whose values are words, as the messages quote them.
_WORD_OPTIONS = ("boundary", "neighbourhood", "start", "update")

# The payoffs R, S, T, P the functions take by default.
_DEFAULT_PAYOFFS = (3, 0, 5, 1)

# The columns of dilemma-evolve --summary-csv, in its order.
_FIXATION_COLUMNS = [
    "name", "initial_count", "fixations", "fixation_probability", "ci_low", "ci_high",
    "mean_share", "unfixed_runs", "mean_steps", "median_steps", "runs", "max_steps",
    "mutation", "population", "rounds", "continuation", "noise", "R", "S", "T", "P", "seed"]
_SPATIAL_COLUMNS = [
    "name", "initial_count", "initial_share", "final_share", "mean_share", "sd_share",
    "runs_mean", "runs_sd", "ci_low", "ci_high", "last_half_from", "last_half_to", "runs",
    "size", "neighbourhood", "boundary", "self", "start", "update", "k", "rounds",
    "continuation", "noise", "R", "S", "T", "P", "seed"]


class _EvolutionResult(DocumentResult):
    """What the models' results share: the settings, the tables' columns
    (see python/evolution_tables.h) and the document.

    A result of a run holds the run, whose columns come straight from the
    engine and whose document is formatted on first use; a loaded result
    holds the document, from which _tables_of() reads the same columns."""

    def __init__(self, json_text=None, *, run=None):
        super().__init__(json_text, run)
        if run is not None:
            self.settings = run.settings()
            self._tables = run.tables()
        else:
            document = _json.loads(json_text)
            self.settings = _settings_of(document["settings"])
            self._tables = _tables_of(document)

    def __getstate__(self):
        # The engine's run does not pickle: a copy holds the document
        # instead; the tables' columns are plain arrays.
        state = dict(self.__dict__)
        if self._run is not None:
            state.update(_text=self.json, _run=None)
        return state

    @property
    def names(self):
        """The entries' names as the tables show them, in the order given."""
        return list(self._tables["names"])

    def _column(self, key):
        """A column of the tables, a copy for a frame of the caller's own."""
        return _numpy.array(self._tables[key])

    def _trajectory(self, time_name):
        frame = _pandas.DataFrame(self._column("trajectory"), columns=self.names)
        frame.index = _pandas.Index(self._column("trajectory_times"), name=time_name)
        return frame

    def _payoff_matrix(self):
        return _pandas.DataFrame(self._column("payoff_matrix"),
                                 index=_pandas.Index(self.names, name="focal"),
                                 columns=_pandas.Index(self.names, name="opponent"))

    def __repr__(self):
        model = self.settings["model"]
        entries = ", ".join(f"{name}*{count}" for name, count in self.settings["entries"].items())
        return f"<dilemma {model} of {entries}, seed {self.settings['seed']}>"


class EcologyResult(_EvolutionResult):
    """The results of an ecological run (``dilemma-evolve ecology``).

    ``settings`` holds what was run (a dict; without "model", the keyword
    arguments of ecology() that run it again); ``json`` the document that
    ``dilemma-evolve ecology --json`` writes for the same settings, and
    ``to_json(path)`` writes it. The tables are built from that document,
    so a document read back with dilemma.load() gives the same result.
    """

    @property
    def trajectory(self):
        """Each entry's share of the population in run 1, one row per
        generation from 0 (the initial shares) to the last: a DataFrame
        indexed by "generation" with one float column per entry, the values
        of --csv."""
        return self._trajectory("generation")

    @property
    def strategies(self):
        """One row per entry in the order given: name, run 1's
        initial_share and final_share, below_0_1_percent_at (the generation
        its share fell below 0.1% in run 1, <NA> when it never did), then
        over the runs: runs_mean (the mean of the runs' final shares),
        runs_sd (their SD) and runs_mean's 95% interval (ci_low, ci_high,
        Student's t), these three NaN for one run."""
        frame = _pandas.DataFrame({
            "name": _pandas.Series(self.names, dtype=object),
            "initial_share": self._column("initial_share"),
            "final_share": self._column("final_share"),
            "below_0_1_percent_at": _pandas.arrays.IntegerArray(
                self._column("below"), ~self._column("below_known")),
        })
        # One run has no columns over the runs: its final share is their
        # mean.
        for key in ("runs_mean", "runs_sd", "ci_low", "ci_high"):
            frame[key] = self._column("final_share" if key == "runs_mean" and self.runs == 1
                                      else key)
        return frame

    @property
    def runs(self):
        """The number of runs, each with its own matches (1 by default)."""
        return self._tables["runs"]

    @property
    def mean_shares(self):
        """Each entry's mean share over the runs, with its 95% interval, at
        the generations of the band (every one up to 1000, else at a
        stride, and the last): a DataFrame indexed by "generation" with the
        columns (name, "mean"), (name, "ci_low") and (name, "ci_high"); None
        for one run."""
        band = self._tables["band"]
        if band is None:
            return None
        parts = {}
        for key in ("mean", "ci_low", "ci_high"):
            for e, name in enumerate(self.names):
                parts[(name, key)] = _numpy.array(band[key][:, e])
        frame = _pandas.DataFrame(parts)
        frame.index = _pandas.Index(_numpy.array(band["generations"]), name="generation")
        return frame

    @property
    def final_shares(self):
        """Run 1's shares after the last generation, a Series indexed by
        name."""
        return self.trajectory.iloc[-1].rename("final_share")

    @property
    def payoff_matrix(self):
        """Run 1's mean payoff per round of the row entry against the
        column entry, the fitness the shares grew by: a DataFrame, entries
        x entries in the order given."""
        return self._payoff_matrix()

    @property
    def generations(self):
        """The generations of run 1: fewer than asked when the shares
        settled."""
        return self._tables["generations"]

    @property
    def settled(self):
        """Whether the shares stopped changing (by more than 1e-12) before
        the last generation asked for."""
        return self._tables["settled"]


class MoranResult(_EvolutionResult):
    """The results of Moran runs (``dilemma-evolve moran``).

    ``settings`` holds what was run (a dict; without "model", the keyword
    arguments of moran() that run it again); ``json`` the document that
    ``dilemma-evolve moran --json`` writes for the same settings, and
    ``to_json(path)`` writes it. The tables but ``outcomes`` are the
    document's numbers (taken from the run without its text), so a document
    read back with dilemma.load() gives the same ones.
    """

    def __init__(self, json_text=None, fixed=None, steps=None, *, run=None):
        super().__init__(json_text, run=run)
        if run is not None:
            fixed, steps = run.moran_outcomes()
        self._fixed = fixed
        self._steps = steps

    @property
    def fixation(self):
        """The fixation table, one row per entry in the order given, with the
        columns and values of --summary-csv: name, initial_count, fixations,
        fixation_probability and its 95% Wilson interval (ci_low, ci_high),
        mean_share (time-averaged over every run), then what the runs share
        (unfixed_runs; mean_steps and median_steps to fixation, NaN when no
        run fixed) and the settings (runs, max_steps, mutation, population,
        rounds (<NA> with continuation), continuation (NaN with a fixed
        length), noise, R, S, T, P, seed)."""
        settings, tables = self.settings, self._tables
        counts = self._column("counts")
        rows = len(counts)

        def each(value):
            return [value] * rows

        columns = {
            "name": self.names,
            "initial_count": counts,
            "fixations": self._column("fixations"),
        }
        for key in ("fixation_probability", "ci_low", "ci_high", "mean_share"):
            columns[key] = self._column(key)
        columns["unfixed_runs"] = _numpy.array(each(tables["unfixed_runs"]), dtype=_numpy.int64)
        for key in ("mean_steps", "median_steps"):
            columns[key] = _numpy.array(each(tables[key]), dtype=_numpy.float64)
        columns["runs"] = _numpy.array(each(settings["runs"]), dtype=_numpy.int64)
        columns["max_steps"] = _numpy.array(each(settings["generations"]), dtype=_numpy.int64)
        columns["mutation"] = _numpy.array(each(settings["mutation"]), dtype=_numpy.float64)
        columns["population"] = _numpy.array(each(int(counts.sum())), dtype=_numpy.int64)
        columns.update(_game_columns(settings, settings["rounds"], each))
        return _pandas.DataFrame(columns, columns=_FIXATION_COLUMNS)

    @property
    def fixation_probabilities(self):
        """Each entry's share of the runs it fixed in, a Series indexed by
        name."""
        table = self.fixation
        return _pandas.Series(table["fixation_probability"].to_numpy(),
                              index=_pandas.Index(table["name"], name="name"),
                              name="fixation_probability")

    @property
    def trajectory(self):
        """Run 1's population as shares, a DataFrame indexed by "step" with
        one float column per entry, the values of --csv: a row after every
        step of a short run, at a stride (and the last step) in a long one."""
        return self._trajectory("step")

    @property
    def outcomes(self):
        """Each run's outcome, one row per run in run order: run (from 1),
        fixed (the name of the entry that took over, None when none did)
        and steps (taken). The JSON document does not hold them: None for
        a result read back from one."""
        if self._fixed is None:
            return None
        names = _numpy.array(self.names + [None], dtype=object)
        fixed = _numpy.asarray(self._fixed)
        return _pandas.DataFrame({
            "run": _numpy.arange(1, len(fixed) + 1, dtype=_numpy.int64),
            "fixed": names[_numpy.where(fixed < 0, len(self.names), fixed)],
            "steps": _numpy.asarray(self._steps, dtype=_numpy.int64),
        })

    @property
    def runs(self):
        """The number of runs."""
        return self._tables["runs"]

    @property
    def unfixed_runs(self):
        """The runs that reached the step limit before any entry took over."""
        return self._tables["unfixed_runs"]


class SpatialResult(_EvolutionResult):
    """The results of the spatial model (``dilemma-evolve spatial``).

    ``settings`` holds what was run (a dict; without "model", the keyword
    arguments of spatial() that run it again); ``json`` the document that
    ``dilemma-evolve spatial --json`` writes for the same settings, and
    ``to_json(path)`` writes it. The tables are the document's numbers
    (taken from the run without its text), so a document read back with
    dilemma.load() gives the same ones; the document does not hold the
    lattice, which such a result lacks.
    """

    def __init__(self, json_text=None, lattice=None, *, run=None):
        super().__init__(json_text, run=run)
        if run is not None:
            lattice = run.lattice()
        self._lattice = lattice

    @property
    def trajectory(self):
        """Run 1's shares of the lattice, a DataFrame indexed by "generation"
        with one float column per entry, the values of --csv: a row for
        generation 0 (the start) and after every generation of a short run,
        at a stride (and the last generation) in a long one."""
        return self._trajectory("generation")

    @property
    def strategies(self):
        """The summary, one row per entry in the order given, with the
        columns and values of --summary-csv: name, initial_count (the
        weight of a random start), run 1's initial_share and final_share,
        its mean_share and sd_share over the last half of the generations,
        the mean over the runs of their last-half mean shares (runs_mean),
        the SD of those (runs_sd) and runs_mean's 95% interval (ci_low,
        ci_high, Student's t), these two NaN for one run; then the
        settings: last_half_from, last_half_to, runs, size, neighbourhood,
        boundary, self (bool), start, update, k (NaN for update "best"),
        rounds (<NA> with continuation, or for allc and alld alone, whose
        games need one round), continuation (NaN with a fixed length),
        noise, R, S, T, P, seed."""
        settings, tables = self.settings, self._tables
        rows = len(self.names)

        def each(value):
            return [value] * rows

        columns = {"name": self.names, "initial_count": self._column("counts")}
        for key in ("initial_share", "final_share", "mean_share", "sd_share", "runs_mean",
                    "runs_sd", "ci_low", "ci_high"):
            columns[key] = self._column(key)
        last_half_from, last_half_to = tables["last_half"]
        columns["last_half_from"] = _numpy.array(each(last_half_from), dtype=_numpy.int64)
        columns["last_half_to"] = _numpy.array(each(last_half_to), dtype=_numpy.int64)
        columns["runs"] = _numpy.array(each(tables["runs"]), dtype=_numpy.int64)
        columns["size"] = _numpy.array(each(settings["size"]), dtype=_numpy.int64)
        for key in ("neighbourhood", "boundary"):
            columns[key] = each(settings[key])
        columns["self"] = _numpy.array(each(settings["self_play"]), dtype=bool)
        columns["start"] = each(settings["start"])
        columns["update"] = each(settings["update"])
        columns["k"] = _numpy.array(each(_or_nan(settings["k"])), dtype=_numpy.float64)
        # allc and alld alone play no matches (no repetitions): the table
        # gives no rounds.
        rounds = settings["rounds"] if settings["repetitions"] is not None else None
        columns.update(_game_columns(settings, rounds, each))
        return _pandas.DataFrame(columns, columns=_SPATIAL_COLUMNS)

    @property
    def final_shares(self):
        """Run 1's shares after the last generation, a Series indexed by
        name."""
        return self.trajectory.iloc[-1].rename("final_share")

    @property
    def payoff_matrix(self):
        """The mean payoff per round of the row entry against the column
        entry, from which a cell's payoff is summed over its neighbours: a
        DataFrame, entries x entries in the order given."""
        return self._payoff_matrix()

    @property
    def runs(self):
        """The number of runs."""
        return self._tables["runs"]

    @property
    def last_half(self):
        """The generations (from, to) over which the mean and SD of the
        shares are taken."""
        return tuple(self._tables["last_half"])

    @property
    def lattice(self):
        """Run 1's lattice after the last generation: a numpy uint16 array of
        size x size, rows as the lattice's rows, each cell the index of its
        entry in the order given (names[cell] is its name). The JSON
        document does not hold it: None for a result read back from one."""
        return self._lattice

    def lattice_names(self):
        """The lattice with each cell's entry name instead of its index (an
        array of str), or None when the result has no lattice."""
        if self._lattice is None:
            return None
        return _numpy.array(self.names, dtype=object)[self._lattice]


def _or_nan(value):
    return _math.nan if value is None else value


def _game_columns(settings, rounds, each):
    """The summary tables' last columns, the rules of the matches and the
    seed (from a result's settings), one value repeated on every row by
    `each`: rounds (<NA> for none), continuation (NaN for a fixed length),
    noise, R, S, T, P, seed."""
    columns = {
        "rounds": _pandas.array(each(rounds), dtype="Int64"),
        "continuation": _numpy.array(each(_or_nan(settings["continuation"])),
                                     dtype=_numpy.float64),
        "noise": _numpy.array(each(settings["noise"]), dtype=_numpy.float64),
    }
    for key, payoff in zip(("R", "S", "T", "P"), settings["payoffs"]):
        columns[key] = _numpy.array(each(payoff), dtype=_numpy.float64)
    columns["seed"] = _numpy.array(each(settings["seed"]), dtype=_numpy.uint64)
    return columns


def _settings_of(settings):
    """The document's settings in the keyword arguments' words."""
    entries = {entry.get("spelling", entry["name"]): entry["count"]
               for entry in settings["entries"]}
    payoffs = settings["payoffs"]
    found = {"model": settings["model"], "entries": entries,
             "rounds": settings.get("rounds"), "continuation": settings.get("continuation"),
             "noise": settings["noise"],
             "payoffs": tuple(payoffs[key] for key in ("R", "S", "T", "P"))}
    if settings["model"] == "ecology":
        found["generations"] = settings["generations"]
        found["repetitions"] = settings["repetitions"]
        found["runs"] = settings.get("runs", 1)
    elif settings["model"] == "spatial":
        for key in ("size", "boundary", "neighbourhood"):
            found[key] = settings[key]
        found["self_play"] = settings["self"]
        found["start"] = settings["start"]
        found["update"] = settings["update"]
        found["k"] = settings.get("k")
        # Absent for allc and alld alone, which play no matches.
        found["repetitions"] = settings.get("repetitions")
        found["generations"] = settings["generations"]
        found["runs"] = settings["runs"]
    else:
        found["generations"] = settings["max_steps"]
        found["mutation"] = settings["mutation"]
        found["runs"] = settings["runs"]
    found["seed"] = settings["seed"]
    return found


def _tables_of(document):
    """The columns of a document's tables, as the engine gives them for a
    run (python/evolution_tables.h)."""
    settings, results = document["settings"], document["results"]
    names = [entry["name"] for entry in settings["entries"]]
    rows = document["trajectory"]
    # A long run's rows are at a stride, with the times they were taken.
    times = document.get("trajectory_steps" if settings["model"] == "moran"
                         else "trajectory_generations", range(len(rows)))
    tables = {
        "names": names,
        "counts": _numpy.array([entry["count"] for entry in settings["entries"]],
                               dtype=_numpy.int64),
        "trajectory": _numpy.array(rows, dtype=_numpy.float64).reshape(len(rows), len(names)),
        "trajectory_times": _numpy.array(times, dtype=_numpy.int64),
    }
    strategies = results["strategies"]

    def column(key, dtype=_numpy.float64):
        return _numpy.array([_or_nan(strategy.get(key)) for strategy in strategies],
                            dtype=dtype)

    def square(rows):
        return _numpy.array(rows, dtype=_numpy.float64).reshape(len(names), len(names))

    if settings["model"] == "ecology":
        below = [strategy["below_0_1_percent_at"] for strategy in strategies]
        tables.update({
            "payoff_matrix": square(results["payoff_matrix"]),
            "below": _numpy.array([0 if at is None else at for at in below], dtype=_numpy.int64),
            "below_known": _numpy.array([at is not None for at in below], dtype=bool),
            "generations": results["generations"], "settled": results["settled"],
            "runs": results.get("runs", 1), "band": None})
        for key in ("initial_share", "final_share", "runs_mean", "runs_sd", "ci_low",
                    "ci_high"):
            tables[key] = column(key)
        band = results.get("mean_shares_over_runs")
        if band is not None:
            generations = _numpy.array(band["generations"], dtype=_numpy.int64)
            tables["band"] = {"generations": generations}
            for key in ("mean", "ci_low", "ci_high"):
                tables["band"][key] = _numpy.array(band[key], dtype=_numpy.float64).reshape(
                    len(generations), len(names))
    elif settings["model"] == "moran":
        steps = results["steps_to_fixation"]
        tables.update({
            "fixations": column("fixations", _numpy.int64),
            "runs": results["runs"], "unfixed_runs": results["unfixed_runs"],
            "mean_steps": _or_nan(steps["mean"]), "median_steps": _or_nan(steps["median"])})
        for key in ("fixation_probability", "ci_low", "ci_high", "mean_share"):
            tables[key] = column(key)
    else:
        last_half = results["last_half"]
        tables.update({
            "payoff_matrix": square(results["payoff_matrix"]),
            "runs": results["runs"], "last_half": (last_half["from"], last_half["to"])})
        for key in ("initial_share", "final_share", "mean_share", "sd_share", "runs_mean",
                    "runs_sd", "ci_low", "ci_high"):
            tables[key] = column(key)
    return tables


def result_from_json(text):
    """The EcologyResult, MoranResult or SpatialResult of a document that
    dilemma-evolve --json wrote (a merge's too)."""
    document = _json.loads(text)
    if document.get("program") != "dilemma-evolve":
        raise ValueError("not a document of dilemma-evolve")
    model = document.get("settings", {}).get("model")
    if model == "ecology":
        return EcologyResult(text)
    if model == "moran":
        return MoranResult(text)
    if model == "spatial":
        return SpatialResult(text)
    raise ValueError(f"unknown model {model!r} in the document")


def _entry_arguments(entries):
    """The entries as the program's arguments: "tft*9" for {"tft": 9}."""
    if entries is None:
        return []  # the program's menu of nine, one each
    if isinstance(entries, str):
        entries = [entries]
    if hasattr(entries, "items"):
        arguments = []
        for spelling, count in entries.items():
            if isinstance(count, bool) or not isinstance(count, (int, _numpy.integer)):
                raise ValueError(f"the count of {_arguments.quoted(spelling)} must be a whole "
                                 f"number, not {_arguments.shown(count)}")
            arguments.append(f"{_arguments.entry(spelling)}*{int(count)}")
    else:
        arguments = [_arguments.entry(entry) for entry in entries]
    if not arguments:
        raise ValueError("at least one strategy is needed (entries=None enters the menu's nine)")
    return arguments


def _run(model, arguments, progress, unit):
    """The model run, an EvolutionRun of the engine."""
    with _progress.progress_bar(progress, model, unit) as on_progress:
        return _arguments.call_engine(_dilemma.run_model, [model, *arguments], _KEYWORDS,
                                      _os.cpu_count() or 1, on_progress, words=_WORD_OPTIONS)


def ecology(entries=None, generations=1000, rounds=10, continuation=None, noise=0,
            payoffs=(3, 0, 5, 1), repetitions=100, runs=1, seed=None, jobs=None,
            progress=False):
    """Runs the ecological model of ``dilemma-evolve ecology``; returns an
    EcologyResult.

    ``entries`` map strategies, spelt as the programs take them, to their
    initial proportions ({"tft": 9, "alld": 1}), or are the programs'
    spellings ("tft*9", "alld": a count of 1 when none is given), or one
    such string; None enters the menu's nine once each. Every pair plays
    ``repetitions`` matches (self-play included) of ``rounds`` rounds, or
    with ``continuation`` W another round after each with probability W;
    ``noise`` flips each chosen move with that probability; ``payoffs``
    are R, S, T, P (none negative: they are fitness). Then each
    generation multiplies every share by its mean payoff per round against
    the population and renormalises, for ``generations`` generations or
    until no share changes by more than 1e-12.

    ``runs`` R repeats all of it R times, each run with matches of its own
    (drawn from the seed and the run's number alone), so that a matrix
    estimated from noisy or random play varies as it would from seed to
    seed: ``strategies`` then gives each entry's mean final share over the
    runs with its SD and 95% interval, and ``mean_shares`` the mean share
    with its interval generation by generation; the trajectory and the
    matrix are run 1's, the run that ``runs=1`` gives.

    Without ``seed`` one is drawn at random (it is in ``settings``);
    ``jobs`` threads play (default: the number of cores), and the results
    do not depend on them. The interpreter's lock is released while it
    plays; Ctrl-C stops it with KeyboardInterrupt. ``progress=True`` shows
    a tqdm progress bar of the matches (when tqdm is installed).

    Raises ValueError with the program's message for a bad setting.
    """
    if seed is None:
        seed = _secrets.randbits(64)
    arguments = _arguments.game_arguments(rounds, continuation, noise, payoffs, seed, jobs)
    arguments += [f"--generations={_arguments.whole_number(generations, 'generations')}",
                  f"--repetitions={_arguments.whole_number(repetitions, 'repetitions')}",
                  f"--runs={_arguments.whole_number(runs, 'runs')}"]
    return EcologyResult(run=_run("ecology", arguments + _entry_arguments(entries), progress,
                                  "matches"))


def moran(entries=None, generations=100000, mutation=0, runs=None, rounds=10,
          continuation=None, noise=0, payoffs=(3, 0, 5, 1), seed=None, jobs=None,
          progress=False):
    """Runs the Moran process of ``dilemma-evolve moran``; returns a
    MoranResult.

    ``entries`` map strategies, spelt as the programs take them, to their
    counts of individuals ({"tft": 9, "alld": 1}), or are the programs'
    spellings ("tft*9", "alld": one individual when no count is given),
    or one such string; None enters the menu's nine once each. The
    population holds from 2 to 1000000 individuals. Each step one
    individual, chosen in proportion to its fitness (its total payoff from
    one match against every other individual), has an offspring that
    replaces one chosen at random, until one entry has taken over or
    ``generations`` steps have passed. With ``mutation`` U an offspring
    plays a uniformly chosen other entry with probability U, and every run
    lasts ``generations`` steps. ``runs`` independent runs: 1000 by
    default, 1 with mutation. Matches last ``rounds`` rounds, or with
    ``continuation`` W another round follows each with probability W;
    ``noise`` flips each chosen move with that probability; ``payoffs``
    are R, S, T, P (none negative: they are fitness).

    Without ``seed`` one is drawn at random (it is in ``settings``);
    ``jobs`` threads run the runs (default: the number of cores), and the
    results do not depend on them. The interpreter's lock is released
    while it runs; Ctrl-C stops it with KeyboardInterrupt.
    ``progress=True`` shows a tqdm progress bar of the steps (when tqdm is
    installed; runs that fix early end their share of it at once).

    Raises ValueError with the program's message for a bad setting.
    """
    if seed is None:
        seed = _secrets.randbits(64)
    arguments = _arguments.game_arguments(rounds, continuation, noise, payoffs, seed, jobs)
    arguments += [f"--generations={_arguments.whole_number(generations, 'generations')}",
                  f"--mutation={_arguments.number(mutation, 'mutation')}"]
    if runs is not None:
        arguments += [f"--runs={_arguments.whole_number(runs, 'runs')}"]
    return MoranResult(run=_run("moran", arguments + _entry_arguments(entries), progress,
                                "steps"))


def _word(value, keyword):
    """A setting named by a word ("periodic"), as the command line takes it."""
    if not isinstance(value, str):
        raise ValueError(f"{keyword} must be a word (text), not {_arguments.shown(value)}")
    return value


def _is_default_payoffs(payoffs):
    try:
        return list(payoffs) == list(_DEFAULT_PAYOFFS)
    except TypeError:
        return False


def spatial(entries=None, size=100, generations=1000, boundary="periodic",
            neighbourhood="moore", self_play=False, start="random", update="best", k=None,
            temptation=None, runs=1, rounds=10, continuation=None, noise=0,
            payoffs=_DEFAULT_PAYOFFS, repetitions=100, seed=None, jobs=None, progress=False):
    """Runs the spatial model of ``dilemma-evolve spatial``; returns a
    SpatialResult.

    A ``size`` x ``size`` lattice (3 to 4096) of players, each cell playing
    one of the ``entries``: they map strategies, spelt as the programs
    take them, to their weights ({"allc": 9, "alld": 1} for about 90%
    allc), or are the programs' spellings ("allc*9", "alld": a weight of 1
    when none is given), or one such string; None enters the menu's nine
    once each. ``start`` "random" draws each cell's entry with those
    weights; "centre" takes exactly two entries without counts and puts
    the second in the centre cell (row and column size // 2) of a lattice
    of the first.

    A cell's payoff is the sum, over its neighbours (``neighbourhood``
    "moore": the 8 around, or "von-neumann": the 4 up, left, right and
    down) and itself when ``self_play`` is True, of its entry's mean
    payoff per round against theirs. ``boundary`` "periodic" wraps the
    lattice around; "fixed" gives the edge cells fewer neighbours. Each
    generation, with ``update`` "best", every cell at once takes the entry
    of the best-scoring cell among itself and its neighbours (keeping its
    own in a tie it is part of); with "fermi", size*size times a random
    cell takes a random neighbour's entry with probability
    1/(1+exp((own - other)/k)) (``k`` above 0; None: the program's 0.1,
    and only "fermi" takes one).

    The mean payoffs come from matches of ``rounds`` rounds (or with
    ``continuation`` W another round after each with probability W),
    ``repetitions`` per pair, self-play included, with ``noise`` flipping
    each chosen move with that probability; allc and alld alone need no
    matches: their payoffs are exact (``repetitions`` None: the
    program's default). ``payoffs`` are R, S, T, P; ``temptation`` B is
    short for payoffs (1, 0, B, 0), the classic spatial game, and cannot
    be given with other payoffs. ``runs`` independent runs of
    ``generations`` generations each: run 1 gives the trajectory and the
    lattice, and every run its mean shares over the last half.

    Without ``seed`` one is drawn at random (it is in ``settings``);
    ``jobs`` threads run the runs (default: the number of cores), and the
    results do not depend on them. The interpreter's lock is released
    while it runs; Ctrl-C stops it with KeyboardInterrupt.
    ``progress=True`` shows a tqdm progress bar of the work, the matches
    then the generations of every run (when tqdm is installed).

    Raises ValueError with the program's message for a bad setting.
    """
    if seed is None:
        seed = _secrets.randbits(64)
    arguments = _arguments.game_arguments(rounds, continuation, noise, payoffs, seed, jobs)
    if temptation is not None:
        # --temptation sets the payoffs; other payoffs go to the program
        # with it, which refuses the two together.
        if _is_default_payoffs(payoffs):
            arguments = [argument for argument in arguments
                         if not argument.startswith("--payoffs=")]
        arguments.append(f"--temptation={_arguments.number(temptation, 'temptation')}")
    arguments += [f"--size={_arguments.whole_number(size, 'size')}",
                  f"--generations={_arguments.whole_number(generations, 'generations')}",
                  f"--boundary={_word(boundary, 'boundary')}",
                  f"--neighbourhood={_word(neighbourhood, 'neighbourhood')}",
                  f"--start={_word(start, 'start')}",
                  f"--update={_word(update, 'update')}",
                  f"--runs={_arguments.whole_number(runs, 'runs')}"]
    if _arguments.truth(self_play, "self_play"):
        arguments.append("--self")
    if k is not None:
        arguments.append(f"--k={_arguments.number(k, 'k')}")
    if repetitions is not None:
        arguments.append(f"--repetitions={_arguments.whole_number(repetitions, 'repetitions')}")
    return SpatialResult(run=_run("spatial", arguments + _entry_arguments(entries), progress,
                                  "units"))
