"""The iterated Prisoner's Dilemma of the dilemma programs, from Python.

The functions play with the same engine as dilemma-tournament and
dilemma-evolve: the same settings and seed give the same numbers, bit for
bit.
"""

from dilemma._catalogue import strategies
from dilemma._tournament import TournamentResult, tournament

from dilemma._evolution import EcologyResult, MoranResult, ecology, moran

__all__ = ["strategies", "tournament", "TournamentResult"]
__all__ += ["ecology", "moran", "EcologyResult", "MoranResult"]
