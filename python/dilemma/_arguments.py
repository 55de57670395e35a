"""Settings from Python values to the command-line arguments the engine
reads, and the engine's refusals back to ValueError in Python's words."""

import re as _re

from dilemma import _dilemma


def number(value):
    """A number as the command line takes it: exact for whole numbers."""
    if isinstance(value, bool):
        raise ValueError(f"a number is expected, not {value!r}")
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(value)
    if isinstance(value, str):
        return value
    raise ValueError(f"a number is expected, not {value!r}")


def entry(spelling):
    """One strategy, spelt as the programs take it."""
    if not isinstance(spelling, str):
        raise ValueError(f"a strategy is spelt as text, not {spelling!r}")
    # The command line would read it as an option.
    if spelling.startswith("-"):
        raise ValueError(f"unknown strategy \"{spelling}\"")
    return spelling


_OPTION = _re.compile(r"--([a-z][a-z-]*)")


def keyword_message(message, keywords):
    """The engine's message with each option it names written as the keyword
    argument that sets it (`keywords` maps an option, without its dashes,
    to the keyword); options without a keyword stay as they are."""
    return _OPTION.sub(lambda found: keywords.get(found.group(1), found.group(0)), message)


def call_engine(function, arguments, keywords, *rest):
    """Calls `function(arguments, *rest)` and raises ValueError in the
    keyword arguments' words for the settings the engine refuses."""
    try:
        return function(arguments, *rest)
    except _dilemma.UsageError as refused:
        raise ValueError(keyword_message(str(refused), keywords)) from None
