"""dilemma.tournament(): the round robin of dilemma-tournament, and its
results as data frames."""

import os as _os
import secrets as _secrets

from dilemma import _arguments, _dilemma, _frames, _progress
from dilemma._document import DocumentResult

# The options of dilemma-tournament that tournament() sets, by keyword.
_KEYWORDS = {"rounds": "rounds", "continuation": "continuation", "noise": "noise",
             "payoffs": "payoffs", "repetitions": "repetitions", "seed": "seed",
             "jobs": "jobs", "no-self-play": "self_play"}


class TournamentResult(DocumentResult):
    """The results of a round robin, as ``dilemma-tournament`` reports them.

    Attributes and properties:

    - ``settings``: what was played, a dict: entries (as spelt), rounds
      (None with random lengths), continuation (None with a fixed length),
      noise, payoffs (R, S, T, P), repetitions, self_play, seed.
    - ``json``: the document ``dilemma-tournament --json`` writes for the
      same settings, byte for byte; ``to_json(path)`` writes it. For a
      result of tournament() it is formatted on first use (a large
      tournament's document is far larger than its tables).
    - ``ranking``, ``matrix``, ``pairs``: pandas DataFrames (see each).
    - ``scores``: numpy array of the per-repetition scores, or None.

    The data frames of a result of tournament() are built from the engine's
    results on each use; those of a loaded document from the document, once.
    Each call returns a frame of its own, free to change.
    """

    def __init__(self, settings, json_text=None, scores=None, *, run=None):
        # A result holds either its document (loaded) or the played run
        # (from tournament()), which gives its tables and document.
        super().__init__(json_text, run)
        self.settings = settings
        self._scores = scores
        self._names = None
        self._document = None
        self._frames = {}

    def _frame(self, name, build):
        if self._run is not None:
            if self._names is None:
                self._names = self._run.names()
            # The engine's columns are new arrays, the frame's own.
            return build(getattr(self._run, name)(), self._names)
        if name not in self._frames:
            if self._document is None:
                self._document = self.document()
            self._frames[name] = build(_DOCUMENT_COLUMNS[name](self._document),
                                       _frames.names_of(self._document))
        return self._frames[name].copy()

    @property
    def ranking(self):
        """The ranking: a DataFrame in rank order, one row per entry, with the
        columns and values of ``--ranking-csv`` without its settings: rank,
        name, mean (the score: mean payoff per round, each opponent weighing
        the same), ci_low and ci_high (95% interval of the mean), median and
        sd (over the per-repetition scores), cooperation (share of its moves
        that cooperated), wins, draws, losses. Counts are int64, names
        object, the rest float64 (NaN where the results give none)."""
        return self._frame("ranking", _frames.ranking_frame)

    @property
    def matrix(self):
        """Entries x entries in the order given (index and columns are the
        names): the row entry's mean payoff per round against the column
        entry; NaN on the diagonal without self-play."""
        return self._frame("matrix", _frames.matrix_frame)

    @property
    def pairs(self):
        """One row per ordered pair that played, the rows and values of
        ``--csv`` without its settings: focal, opponent, mean (the focal's
        payoff per round, the matrix cell), cc, cd, dc, dd (shares of the
        rounds, the focal's move first), rounds_played (int64, over every
        repetition), wins, draws, losses (the focal's matches). The entry
        against itself is one row, the mean of both seats (so its wins and
        losses may be halves: they are float64, as are the shares)."""
        return self._frame("pairs", _frames.pairs_frame)

    @property
    def scores(self):
        """Each entry's mean payoff per round in every repetition, the values
        of ``--scores-csv``: a float64 numpy array, entries in the order
        given x repetitions (a copy); NaN for an entry that meets no one.
        None for a result loaded without its scores file."""
        if self._run is not None:
            return self._run.scores()
        return None if self._scores is None else self._scores.copy()

    def __getstate__(self):
        # The engine's run does not pickle: a copy holds the document and
        # the scores instead, and builds its frames from them as load() does.
        state = dict(self.__dict__)
        if self._run is not None:
            state.update(_text=self.json, _scores=self._run.scores(), _run=None, _names=None)
        return state

    def __repr__(self):
        entries = ", ".join(self.settings["entries"])
        return f"<dilemma tournament of {entries}, seed {self.settings['seed']}>"


# A loaded document's columns, as the engine gives them for a run.
_DOCUMENT_COLUMNS = {"ranking": _frames.ranking_columns_of, "matrix": _frames.matrix_cells_of,
                     "pairs": _frames.pair_columns_of}


def tournament(entries, rounds=10, continuation=None, noise=0, payoffs=(3, 0, 5, 1),
               repetitions=100, self_play=True, seed=None, jobs=None, progress=False):
    """Plays a round robin of ``entries`` and returns a TournamentResult.

    Parameters:

    - ``entries``: strategies spelt as dilemma-tournament takes them ("tft",
      "gtft:g=0.1", "memone:0.9,0.1,0.9,0.1"), a list or one text. Each
      plays every other, and itself unless ``self_play`` is False,
      ``repetitions`` times.
    - ``rounds``: the length of every match; or ``continuation`` W: after
      each round another follows with probability W (not both).
    - ``noise``: each chosen move is flipped with this probability.
    - ``payoffs``: R, S, T, P.
    - ``seed``: without one, one is drawn at random (it is in
      ``result.settings``); the same seed gives the same numbers as the
      program, bit for bit.
    - ``jobs``: threads to play on (default: the number of cores); the
      results do not depend on them.
    - ``progress``: True shows a tqdm progress bar (when tqdm is installed).

    The result holds ``ranking``, ``matrix``, ``pairs`` (DataFrames),
    ``scores`` (numpy array, entries x repetitions), ``settings`` (dict)
    and ``json``/``to_json(path)`` (the program's --json document).

    The interpreter's lock is released while it plays; Ctrl-C stops it with
    KeyboardInterrupt. Raises ValueError with the program's message for a
    bad setting, naming the keyword argument.
    """
    if isinstance(entries, str):
        entries = [entries]
    if hasattr(entries, "items"):
        # Iterating would keep the names and drop the counts.
        raise ValueError(f"entries must be a list of strategies, not a mapping of counts "
                         f"({_arguments.shown(entries)}): a tournament takes names, each "
                         f"playing once; counts are for ecology(), moran() and spatial()")
    if not hasattr(entries, "__iter__"):
        raise ValueError(f"entries must be a list of strategies, not {_arguments.shown(entries)}")
    entries = [_arguments.entry(entry) for entry in entries]
    if not entries:
        raise ValueError("at least one strategy is needed")
    _arguments.truth(self_play, "self_play")
    _arguments.truth(progress, "progress")
    if seed is None:
        seed = _secrets.randbits(64)
    arguments = _arguments.game_arguments(rounds, continuation, noise, payoffs, seed, jobs)
    arguments.append(f"--repetitions={_arguments.whole_number(repetitions, 'repetitions')}")
    if not self_play:
        arguments.append("--no-self-play")
    # After "--" every argument is an entry, whatever it starts with.
    arguments += ["--", *entries]
    default_jobs = _os.cpu_count() or 1
    with _progress.progress_bar(progress, "tournament", "matches") as on_progress:
        run = _arguments.call_engine(_dilemma.play_tournament, arguments, _KEYWORDS,
                                     default_jobs, on_progress)
    return TournamentResult(run.settings(), run=run)
