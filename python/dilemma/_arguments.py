"""Settings from Python values to the command-line arguments the engine
reads, and the engine's refusals back to ValueError in Python's words."""

import numbers as _numbers
import re as _re

import numpy as _numpy

from dilemma import _dilemma

# The programs' messages quote at most this many characters of a value,
# and of a longer one its first CUT_START (research/setup/shown_text.h).
SHOWN_LIMIT = 200
CUT_START = 24


def one_line(text):
    r"""`text` as the programs' messages show it: \n and \t as those two
    characters, other control characters as \xHH; a lone surrogate that
    os.fsdecode() made of a byte that is not UTF-8 as that byte, \xHH, the
    programs' form for such a byte; any other lone surrogate as \uHHHH."""
    def shown(found):
        character = found.group(0)
        code = ord(character)
        if character == "\n":
            return "\\n"
        if character == "\t":
            return "\\t"
        if 0xDC80 <= code <= 0xDCFF:
            return f"\\x{code - 0xDC00:02x}"
        if code >= 0xD800:
            return f"\\u{code:04x}"
        return f"\\x{code:02x}"
    return _UNSHOWN.sub(shown, text)


_UNSHOWN = _re.compile("[\x00-\x1f\x7f\ud800-\udfff]")


def quoted(text):
    """`text` in double quotes as the programs' messages quote a value, cut
    when it is longer than they show: '"tftttt…" (10,000,000 characters)'."""
    if len(text) <= SHOWN_LIMIT:
        return one_line(f'"{text}"')
    return one_line(f'"{text[:CUT_START]}\u2026"') + f" ({len(text):,} characters)"


def shown(value):
    """A value of the wrong type, for a message: its repr ('10' for text),
    cut as the programs cut a value."""
    text = repr(value)
    if len(text) <= SHOWN_LIMIT:
        return text
    return f"{text[:CUT_START]}\u2026 ({len(text):,} characters)"


def plain(value):
    """A numpy scalar as the Python value it holds (np.bool_(True) is True,
    np.int64(3) is 3, np.float64(0.5) is 0.5); anything else as it is."""
    if isinstance(value, _numpy.generic) and not isinstance(value, (_numpy.str_, _numpy.bytes_)):
        return value.item()
    return value


def number(value, keyword=None):
    """A number as the command line takes it: exact for whole numbers;
    text (such as "1/3") as it is, for the engine to read. Anything else
    (a bool, a list, None) is refused, naming `keyword` when given."""
    value = plain(value)
    if isinstance(value, bool) or not isinstance(value, (_numbers.Real, str)):
        if keyword is None:
            raise ValueError(f"a number is expected, not {shown(value)}")
        raise ValueError(f"{keyword} must be a number, not {shown(value)}")
    if isinstance(value, _numbers.Integral):
        return str(int(value))
    if isinstance(value, str):
        return value
    return repr(float(value))


def whole_number(value, keyword):
    """A count or a seed: an int (a float or text goes to the engine, whose
    message says what it takes)."""
    value = plain(value)
    if isinstance(value, float):
        return number(value, keyword)
    if isinstance(value, bool) or not isinstance(value, _numbers.Integral):
        raise ValueError(f"{keyword} must be a whole number, not {shown(value)}")
    return str(int(value))


def truth(value, keyword):
    """A yes or no setting: a bool (numpy's too), nothing else."""
    value = plain(value)
    if not isinstance(value, bool):
        raise ValueError(f"{keyword} must be True or False, not {shown(value)}")
    return value


def payoff_list(values, keyword="payoffs"):
    """R, S, T and P as the value of --payoffs; a list of another length
    goes to the engine, which says how many it takes. Text with a comma is
    refused: it would pass for several numbers."""
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        raise ValueError(f"{keyword} must be a sequence of four numbers (R, S, T, P), "
                         f"not {shown(values)}")
    values = list(values)
    if any(isinstance(value, str) and "," in value for value in values):
        raise ValueError(f"{keyword} must be a sequence of four numbers (R, S, T, P), "
                         f"not {shown(tuple(values))}")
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
        raise ValueError(f"a strategy is spelt as text, not {shown(spelling)}")
    # The command line would read it as an option.
    if spelling.startswith("-"):
        raise ValueError(f"unknown strategy {quoted(spelling)}")
    return spelling


def _refuse_surrogates(arguments, keywords):
    """Refuses an argument holding a lone surrogate (os.fsdecode() makes
    one of each byte that is not UTF-8), which no character is: the
    message quotes it as the programs would the byte, and names the keyword
    or the entry it came from."""
    for argument in arguments:
        found = _SURROGATE.search(argument)
        if found is None:
            continue
        what = f"\\u{ord(found.group(0)):04x}"
        option, equals, value = argument.partition("=")
        if argument.startswith("--") and equals:
            keyword = keywords.get(option[2:], option)
            raise ValueError(f"bad value {quoted(value)} for {keyword}: text is expected, "
                             f"without a lone surrogate ({what})")
        raise ValueError(f"bad strategy {quoted(argument)}: text is expected, "
                         f"without a lone surrogate ({what})")


_SURROGATE = _re.compile("[\ud800-\udfff]")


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


def _values_of(arguments):
    """The values the user gave among the engine's arguments, as its
    messages quote them: the text after "=" of an option, and every other
    word that is no option (the entries)."""
    values = set()
    for argument in arguments:
        if argument.startswith("--"):
            option, equals, value = argument.partition("=")
            if equals:
                values.add(quoted(value))
        else:
            values.add(quoted(argument))
    return values


def _kept_values(message, arguments, rewrite):
    """`rewrite(message)` with the user's values that the message quotes
    left as they were typed: "fermi --k=1" stays so, not "fermi k=1"."""
    kept = []

    def keep(found):
        kept.append(found.group(0))
        return f"\ue000{len(kept) - 1}\ue001"

    values = sorted(_values_of(arguments), key=len, reverse=True)
    if values:
        message = _re.sub("|".join(_re.escape(value) for value in values), keep, message)
    message = rewrite(message)
    return _re.sub("\ue000([0-9]+)\ue001", lambda found: kept[int(found.group(1))], message)


def call_engine(function, arguments, keywords, *rest, words=()):
    """Calls `function(arguments, *rest)` and raises ValueError in the
    keyword arguments' words for the settings the engine refuses (`words`
    as keyword_message() takes them)."""
    _refuse_surrogates(arguments, keywords)
    try:
        return function(arguments, *rest)
    except _dilemma.UsageError as refused:
        message = _kept_values(str(refused), arguments,
                               lambda text: keyword_message(text, keywords, words))
        raise ValueError(message) from None
