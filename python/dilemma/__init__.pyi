# The package's public names for editors and type checkers.

from dilemma._catalogue import strategies as strategies
from dilemma._tournament import TournamentResult as TournamentResult
from dilemma._tournament import tournament as tournament

# The evolutionary models of dilemma-evolve.
from dilemma._evolution import EcologyResult as EcologyResult
from dilemma._evolution import MoranResult as MoranResult
from dilemma._evolution import ecology as ecology
from dilemma._evolution import moran as moran
