"""The iterated Prisoner's Dilemma of the dilemma programs, from Python.

The functions play with the same engine as dilemma-tournament and
dilemma-evolve: the same settings and seed give the same numbers, bit for
bit.

- strategies(): the strategy catalogue as a DataFrame.
- tournament(entries, ...): a round robin; its TournamentResult holds the
  ranking, the matrix, the pairs, the per-repetition scores, the settings
  and the program's JSON document.
- load(path, scores=None): a document written by the program, read back.
- match(a, b, ...): one match, round by round, as a DataFrame.
- moran(entries, ...), ecology(entries, ...), spatial(entries, ...): the
  models of dilemma-evolve.
"""

from dilemma._catalogue import strategies
from dilemma._dilemma import OutOfMemory
from dilemma._load import load
from dilemma._match import match
from dilemma._tournament import TournamentResult, tournament

from dilemma._evolution import (EcologyResult, MoranResult, SpatialResult, ecology, moran,
                                spatial)

__all__ = ["strategies", "tournament", "TournamentResult", "load", "match"]
__all__ += ["ecology", "moran", "spatial", "EcologyResult", "MoranResult", "SpatialResult"]
__all__ += ["OutOfMemory"]
