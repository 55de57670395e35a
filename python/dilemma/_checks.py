"""The words in which a document read from a file is checked before any
result is built from it: each check takes an object, a member's key and
the object's place in the document ("settings.entries[2]"), and returns
the member's value or raises Refused naming the member's place and what
it must be."""

import math as _math
import sys as _sys

# The largest whole number the programs write (a seed: 64 bits).
LARGEST_WHOLE = (1 << 64) - 1

_LARGEST_DOUBLE = _sys.float_info.max


# The types a JSON number is read as (bool, a subclass of int, is not one).
_PLAIN_NUMBERS = (int, float)


class Refused(Exception):
    """What is wrong with a document: the place of the field and what it
    must be, for the message that names the file."""


def place(where, key):
    """The place of item `key` of the value at `where`: "settings.entries"
    for ("settings", "entries"), "trajectory[3]" for ("trajectory", 3)."""
    if isinstance(key, int):
        return f"{where}[{key}]"
    return f"{where}.{key}" if where else key


def is_whole(value):
    return isinstance(value, int) and not isinstance(value, bool)


def is_number(value):
    """A JSON number read as int or float, finite and within the range of
    a double (what the tables hold)."""
    if isinstance(value, float):
        return _math.isfinite(value)
    return is_whole(value) and abs(value) <= _LARGEST_DOUBLE


def member(item, key, where):
    """item[key]; Refused when `item` is no object or lacks `key`. A whole
    `key` takes an item of a list whose length the caller checked."""
    if isinstance(key, int):
        return item[key]
    if not isinstance(item, dict):
        raise Refused(f"{where or 'the document'} must be an object")
    if key not in item:
        raise Refused(f"{place(where, key)} is missing")
    return item[key]


def object_member(item, key, where):
    value = member(item, key, where)
    if not isinstance(value, dict):
        raise Refused(f"{place(where, key)} must be an object")
    return value


def text(item, key, where):
    value = member(item, key, where)
    if not isinstance(value, str):
        raise Refused(f"{place(where, key)} must be a text")
    return value


def truth(item, key, where):
    value = member(item, key, where)
    if not isinstance(value, bool):
        raise Refused(f"{place(where, key)} must be true or false")
    return value


def word(item, key, where, words):
    value = member(item, key, where)
    if not isinstance(value, str) or value not in words:
        listed = ", ".join(f'"{w}"' for w in words)
        raise Refused(f"{place(where, key)} must be one of {listed}")
    return value


def whole(item, key, where, low=0, high=LARGEST_WHOLE, null=False):
    """A whole number from `low` to `high`; None when `null` allows a JSON
    null."""
    value = member(item, key, where)
    if value is None and null:
        return None
    if not is_whole(value) or not low <= value <= high:
        raise Refused(f"{place(where, key)} must be a whole number from {low} to {high}"
                      + (" or null" if null else ""))
    return value


def number(item, key, where, low=-_math.inf, high=_math.inf, null=False, below=False,
           slack=0):
    """A number from `low` to `high` (below `high` when `below`), give or
    take `slack` for rounding; None when `null` allows a JSON null."""
    value = member(item, key, where)
    return number_value(value, place(where, key), low, high, null, below, slack)


def number_value(value, where, low=-_math.inf, high=_math.inf, null=False, below=False,
                 slack=0):
    if value is None and null:
        return None
    if not is_number(value) or not (low - slack <= value and (
            value < high if below else value <= high + slack)):
        raise Refused(f"{where} must be {_number_words(low, high, null, below)}")
    return value


def share(item, key, where, null=False):
    """A share: a number from 0 to 1."""
    return number(item, key, where, 0, 1, null)


def listing(item, key, where, length=None, of=None, least=0):
    """A list; of `length` items when given, `of` saying what fixes that
    length ("one per entry"), else of at least `least` items."""
    value = member(item, key, where)
    named = place(where, key)
    if not isinstance(value, list):
        raise Refused(f"{named} must be a list")
    if length is not None and len(value) != length:
        raise Refused(f"{named} must hold {length} items ({of}), not {len(value)}")
    if len(value) < least:
        raise Refused(f"{named} must hold at least {least} item{'s' if least != 1 else ''}")
    return value


def numbers(item, key, where, length, of, low=-_math.inf, high=_math.inf, null=False,
            slack=0):
    """A list of `length` numbers from `low` to `high`, give or take
    `slack` (or null)."""
    values = listing(item, key, where, length, of)
    # The common case at the speed of the built-ins: long lists of numbers
    # within the bounds and a double's range (JSON has no NaN).
    lowest = max(low - slack, -_LARGEST_DOUBLE)
    highest = min(high + slack, _LARGEST_DOUBLE)
    if not null and all(type(value) in _PLAIN_NUMBERS for value in values) and \
            (not values or lowest <= min(values) and max(values) <= highest):
        return values
    named = place(where, key)
    for k, value in enumerate(values):
        number_value(value, place(named, k), low, high, null, slack=slack)
    return values


def rising(item, key, where, high=LARGEST_WHOLE):
    """A list of whole numbers rising from 0, none above `high`."""
    values = listing(item, key, where)
    named = place(where, key)
    previous = -1
    for k, value in enumerate(values):
        if k == 0:
            require(is_whole(value) and value == 0, f"{named}[0] must be 0")
        else:
            require(is_whole(value) and previous < value <= high,
                    f"{named}[{k}] must be a whole number above {named}[{k - 1}] "
                    f"and at most {high}")
        previous = value
    return values


def require(condition, what):
    """Refused saying `what` (naming the fields) unless `condition`."""
    if not condition:
        raise Refused(what)


def _number_words(low, high, null, below):
    if low == 0 and high == 1 and not below:
        words = "a share from 0 to 1"
    elif _math.isinf(low) and _math.isinf(high):
        words = "a number"
    elif _math.isinf(high):
        words = f"a number of at least {_shown(low)}"
    elif _math.isinf(low):
        words = f"a number of at most {_shown(high)}"
    else:
        words = f"a number from {_shown(low)} to {'below ' if below else ''}{_shown(high)}"
    return words + (" or null" if null else "")


def _shown(value):
    """A bound as the messages show it: 3 for 3.0."""
    return str(int(value)) if float(value).is_integer() else repr(value)
