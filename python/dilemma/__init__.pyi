# Type stubs of the dilemma package: its public functions and classes.

import os
from typing import Any, Dict, Iterable, Optional, Sequence, Union

import numpy
import pandas

_Number = Union[int, float, str]
_Path = Union[str, os.PathLike]

def strategies() -> pandas.DataFrame: ...

# A run whose tables cannot fit into the memory the process can have.
class OutOfMemory(MemoryError, ValueError): ...

class TournamentResult:
    settings: Dict[str, Any]
    @property
    def json(self) -> str: ...
    def __init__(self, settings: Dict[str, Any], json_text: Optional[str] = ...,
                 scores: Optional[numpy.ndarray] = ..., *, run: Any = ...) -> None: ...
    def to_json(self, path: Optional[_Path] = ...) -> str: ...
    def document(self) -> Dict[str, Any]: ...
    @property
    def ranking(self) -> pandas.DataFrame: ...
    @property
    def matrix(self) -> pandas.DataFrame: ...
    @property
    def pairs(self) -> pandas.DataFrame: ...
    @property
    def scores(self) -> Optional[numpy.ndarray]: ...

def tournament(entries: Union[str, Iterable[str]], rounds: int = ...,
               continuation: Optional[_Number] = ..., noise: _Number = ...,
               payoffs: Sequence[_Number] = ..., repetitions: int = ...,
               self_play: bool = ..., seed: Optional[int] = ..., jobs: Optional[int] = ...,
               progress: bool = ...) -> TournamentResult: ...

def load(path: _Path, scores: Optional[_Path] = ...) -> Any: ...

def match(a: str, b: str, rounds: int = ..., continuation: Optional[_Number] = ...,
          noise: _Number = ..., payoffs: Sequence[_Number] = ...,
          seed: Optional[int] = ...) -> pandas.DataFrame: ...

# The evolutionary models of dilemma-evolve.
from dilemma._evolution import EcologyResult as EcologyResult
from dilemma._evolution import MoranResult as MoranResult
from dilemma._evolution import ecology as ecology
from dilemma._evolution import moran as moran
from dilemma._evolution import SpatialResult as SpatialResult
from dilemma._evolution import spatial as spatial
