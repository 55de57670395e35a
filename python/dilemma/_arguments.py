"""Settings from Python values to the command-line arguments the engine
reads, and the engine's refusals back to ValueError in Python's words."""

import numbers as _numbers
import re as _re

from dilemma import _dilemma


def number(value, keyword=None):
    """A number as the command line takes it: exact for whole numbers;
    text (such as "1/3") as it is, for the engine to read. Anything else
    (a bool, a list, None) is refused, naming `keyword` when given."""
    if isinstance(value, bool) or not isinstance(value, (_numbers.Real, str)):
        if keyword is None:
            raise ValueError(f"a number is expected, not {value!r}")
        raise ValueError(f"{keyword} must be a number, not {value!r}")
    if isinstance(value, _numbers.Integral):
        return str(int(value))
    if isinstance(value, str):
        return value
    return repr(float(value))


def whole_number(value, keyword):
    """A count or a seed: an int (a float or text goes to the engine, whose
    message says what it takes)."""
    if isinstance(value, float):
        return number(value, keyword)
    if isinstance(value, bool) or not isinstance(value, _numbers.Integral):
        raise ValueError(f"{keyword} must be a whole number, not {value!r}")
    return str(int(value))


def truth(value, keyword):
    """A yes or no setting: a bool, nothing else."""
    if not isinstance(value, bool):
        raise ValueError(f"{keyword} must be True or False, not {value!r}")
    return value


def payoff_list(values, keyword="payoffs"):
    """R, S, T and P as the value of --payoffs; a list of another length
    goes to the engine, which says how many it takes."""
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        raise ValueError(f"{keyword} must be a sequence of four numbers (R, S, T, P), "
                         f"not {values!r}")
    return ",".join(number(value, keyword) for value in values)


def game_arguments(rounds, continuation, noise, payoffs, seed, jobs=None):
    """The options of a match's settings, each value joined to its option
    (so that one starting with "-" is read as the value, not an option).
    Rounds other than the default with a continuation both go to the
    programs' rules, which refuse them together; None stands for the
    default there, as in settings."""
    arguments = []
    if continuation is None or (rounds is not None and rounds != 10):
        arguments.append(f"--rounds={whole_number(rounds, 'rounds')}")
    if continuation is not None:
        arguments.append(f"--continuation={number(continuation, 'continuation')}")
    arguments += [f"--noise={number(noise, 'noise')}", f"--payoffs={payoff_list(payoffs)}",
                  f"--seed={whole_number(seed, 'seed')}"]
    if jobs is not None:
        arguments.append(f"--jobs={whole_number(jobs, 'jobs')}")
    return arguments


def entry(spelling):
    """One strategy, spelt as the programs take it."""
    if not isinstance(spelling, str):
        raise ValueError(f"a strategy is spelt as text, not {spelling!r}")
    # The command line would read it as an option.
    if spelling.startswith("-"):
        raise ValueError(f"unknown strategy \"{spelling}\"")
    return spelling


_OPTION = r"--([a-z][a-z-]*)"
_TWO_OPTIONS = _re.compile(rf"\boptions {_OPTION} and {_OPTION}")
_ONE_OPTION = _re.compile(rf"\boption {_OPTION}")
_BARE_OPTION = _re.compile(_OPTION)


def keyword_message(message, keywords, words=()):
    """The engine's message with each option it names written as the keyword
    argument that sets it (`keywords` maps an option, without its dashes,
    to the keyword): "options --rounds and --continuation exclude each
    other" reads "arguments rounds and continuation exclude each other".
    An option of `words` (options whose values are words) followed by its
    value reads as the keyword given that text: "--update fermi" reads
    'update="fermi"'. Options without a keyword stay as they are."""
    def two(found):
        first, second = found.group(1), found.group(2)
        if first in keywords and second in keywords:
            return f"arguments {keywords[first]} and {keywords[second]}"
        return found.group(0)

    def one(found):
        option = found.group(1)
        return f"argument {keywords[option]}" if option in keywords else found.group(0)

    if words:
        given = _re.compile(rf"--({'|'.join(_re.escape(w) for w in words)}) ([a-z][a-z-]*)\b")
        message = given.sub(lambda found: f'{keywords[found.group(1)]}="{found.group(2)}"',
                            message)
    message = _TWO_OPTIONS.sub(two, message)
    message = _ONE_OPTION.sub(one, message)
    return _BARE_OPTION.sub(lambda found: keywords.get(found.group(1), found.group(0)), message)


def call_engine(function, arguments, keywords, *rest, words=()):
    """Calls `function(arguments, *rest)` and raises ValueError in the
    keyword arguments' words for the settings the engine refuses (`words`
    as keyword_message() takes them)."""
    try:
        return function(arguments, *rest)
    except _dilemma.UsageError as refused:
        raise ValueError(keyword_message(str(refused), keywords, words)) from None
