"""Bad arguments to tournament() and match() raise ValueError: the program's
message for what the program refuses, the keyword argument named where the
program names its option; Python's own words for values of the wrong
type."""

import re

import pytest

import dilemma
import program

OPTIONS = {"--rounds": "rounds", "--continuation": "continuation", "--noise": "noise",
           "--payoffs": "payoffs", "--repetitions": "repetitions", "--seed": "seed",
           "--jobs": "jobs"}


def in_keywords(message):
    """The program's message as the function says it: "option --noise"
    reads "argument noise", a bare "--noise" reads "noise"."""
    message = re.sub(r"\boption (--[a-z-]+)", r"argument \1", message)
    for option, keyword in OPTIONS.items():
        message = message.replace(option, keyword)
    return message


T = dilemma.tournament
M = dilemma.match
ENTRIES = ["tft", "alld"]

# (function, keyword arguments, the program's arguments with the same fault)
REFUSED_BY_THE_PROGRAM = [
    (T, dict(entries=["tft", "nosuchstrategy"]), ["tft", "nosuchstrategy"]),
    (T, dict(entries=ENTRIES, noise=1.5), ["--noise", "1.5", *ENTRIES]),
    (T, dict(entries=ENTRIES, noise="lots"), ["--noise", "lots", *ENTRIES]),
    (T, dict(entries=ENTRIES, rounds=0), ["--rounds", "0", *ENTRIES]),
    (T, dict(entries=ENTRIES, rounds=2.5), ["--rounds", "2.5", *ENTRIES]),
    (T, dict(entries=ENTRIES, repetitions=0), ["--repetitions", "0", *ENTRIES]),
    (T, dict(entries=ENTRIES, seed=-1), ["--seed=-1", *ENTRIES]),
    (T, dict(entries=ENTRIES, seed=2**64), ["--seed", str(2**64), *ENTRIES]),
    (T, dict(entries=ENTRIES, jobs=0), ["--jobs", "0", *ENTRIES]),
    (T, dict(entries=ENTRIES, payoffs=[3, 0, 5]), ["--payoffs", "3,0,5", *ENTRIES]),
    (T, dict(entries=ENTRIES, payoffs=(3, 0, 5, 1, 2)), ["--payoffs", "3,0,5,1,2", *ENTRIES]),
    (T, dict(entries=ENTRIES, continuation=1.5), ["--continuation", "1.5", *ENTRIES]),
    (T, dict(entries=["tft", "tft"]), ["tft", "tft"]),
    (M, dict(a="tft", b="nosuchstrategy"), ["--play", "tft", "nosuchstrategy"]),
    (M, dict(a="tft", b="alld", noise=-0.1), ["--play", "--noise=-0.1", *ENTRIES]),
    (M, dict(a="tft", b="alld", rounds=0), ["--play", "--rounds", "0", *ENTRIES]),
    (M, dict(a="tft", b="alld", payoffs=(1, 2)), ["--play", "--payoffs", "1,2", *ENTRIES]),
]


@pytest.mark.parametrize("function, keywords, arguments", REFUSED_BY_THE_PROGRAM)
def test_the_programs_refusals(function, keywords, arguments):
    keywords.setdefault("seed", 1)
    if not any(argument.startswith("--seed") for argument in arguments):
        arguments = ["--seed", "1", *arguments]
    expected = in_keywords(program.complaint(arguments))
    with pytest.raises(ValueError) as refused:
        function(**keywords)
    assert str(refused.value) == expected


# (function, keyword arguments, the message)
REFUSED_HERE = [
    (T, dict(entries=ENTRIES, rounds=20, continuation=0.5),
     "arguments rounds and continuation exclude each other"),
    (M, dict(a="tft", b="alld", rounds=20, continuation=0.5),
     "arguments rounds and continuation exclude each other"),
    (T, dict(entries=ENTRIES, self_play="no"), "self_play must be True or False, not 'no'"),
    (T, dict(entries=ENTRIES, progress=1), "progress must be True or False, not 1"),
    (T, dict(entries=ENTRIES, noise=True), "noise must be a number, not True"),
    (T, dict(entries=ENTRIES, noise=None), "noise must be a number, not None"),
    (T, dict(entries=ENTRIES, rounds="10"), "rounds must be a whole number, not '10'"),
    (T, dict(entries=ENTRIES, repetitions=False),
     "repetitions must be a whole number, not False"),
    (T, dict(entries=ENTRIES, seed=1.0j), "seed must be a whole number, not 1j"),
    (T, dict(entries=ENTRIES, payoffs="3,0,5,1"),
     "payoffs must be a sequence of four numbers (R, S, T, P), not '3,0,5,1'"),
    (T, dict(entries=ENTRIES, payoffs=[3, None, 5, 1]), "payoffs must be a number, not None"),
    (T, dict(entries=5), "entries must be a list of strategies, not 5"),
    (T, dict(entries=["tft", 3]), "a strategy is spelt as text, not 3"),
    (T, dict(entries=[]), "at least one strategy is needed"),
    (M, dict(a="tft", b=None), "a strategy is spelt as text, not None"),
    (M, dict(a="tft", b="alld", seed=True), "seed must be a whole number, not True"),
    (M, dict(a="tft", b="alld", continuation=[0.5]),
     "continuation must be a number, not [0.5]"),
]


@pytest.mark.parametrize("function, keywords, message", REFUSED_HERE)
def test_refusals_name_the_keyword(function, keywords, message):
    keywords.setdefault("seed", 1)
    with pytest.raises(ValueError) as refused:
        function(**keywords)
    assert str(refused.value) == message
