"""dilemma.load() against damaged documents: small documents of every
program and model, made here by the module, with each field that a
property of the result reads removed, retyped, resized or put out of its
range, must be refused with one ValueError naming the file and the field;
and any change of any field either is refused so or loads into a result
whose every property works."""

import json
import re

import pandas as pd
import pytest

import dilemma

# Small runs of every kind of document: few entries, few rounds.
RUNS = {
    # An entry with a label: its spelling is not its name.
    "tournament": lambda: dilemma.tournament(
        ["tft", "alld", "cycler:CCD,name=ccd"], rounds=5, repetitions=3, noise=0.1, seed=1),
    "tournament_continuation": lambda: dilemma.tournament(
        ["tft", "alld", "gtft"], continuation=0.5, repetitions=3, self_play=False, seed=2),
    "ecology": lambda: dilemma.ecology(
        {"tft": 2, "alld": 1, "cycler:CCD,name=ccd": 1}, generations=4, rounds=5,
        repetitions=2, seed=1),
    "ecology_runs": lambda: dilemma.ecology(
        {"tft": 2, "alld": 1, "random": 1}, generations=4, continuation=0.5, repetitions=2,
        runs=3, noise=0.1, seed=1),
    "moran": lambda: dilemma.moran(
        {"tft": 3, "alld": 2}, generations=200, runs=5, rounds=3, seed=1),
    # Past 4096 steps the trajectory is kept at a stride, with its steps.
    "moran_mutation": lambda: dilemma.moran(
        {"tft": 2, "alld": 1}, generations=5000, mutation=0.1, runs=2, rounds=2, seed=1),
    "spatial": lambda: dilemma.spatial(
        {"tft": 1, "alld": 1, "pavlov": 1}, size=4, generations=3, rounds=3, repetitions=2,
        runs=2, seed=1),
    # allc and alld alone: one-round games without repetitions; a strided
    # trajectory with its generations.
    "spatial_fermi": lambda: dilemma.spatial(
        ["allc", "alld"], size=3, start="centre", update="fermi", generations=4100, seed=1),
}


@pytest.fixture(scope="module")
def played():
    return {kind: run() for kind, run in RUNS.items()}


@pytest.fixture(scope="module")
def documents(played):
    return {kind: result.json for kind, result in played.items()}


# What a document does not hold: a tournament's scores (in the scores
# file), the Moran runs' outcomes, the lattice.
NOT_IN_DOCUMENTS = ("scores", "outcomes", "lattice")


@pytest.mark.parametrize("kind", RUNS)
def test_documents_of_every_kind_load_back_as_the_run(kind, played, tmp_path):
    path = tmp_path / f"{kind}.json"
    played[kind].to_json(path)
    loaded = dilemma.load(path)
    assert type(loaded) is type(played[kind])
    assert loaded.json == played[kind].json and loaded.settings == played[kind].settings
    for name in dir(type(loaded)):
        if not isinstance(getattr(type(loaded), name), property):
            continue
        mine, theirs = getattr(loaded, name), getattr(played[kind], name)
        if name in NOT_IN_DOCUMENTS:
            assert mine is None
        elif isinstance(mine, pd.DataFrame):
            pd.testing.assert_frame_equal(mine, theirs, check_exact=True)
        elif isinstance(mine, pd.Series):
            pd.testing.assert_series_equal(mine, theirs, check_exact=True)
        else:
            assert mine == theirs, name


# What each kind of field may not be: values of another type, by kind.
WRONG_TYPES = {
    "object": [None, [], "x", 1],
    "list": [None, {}, "x", 1],
    "text": [None, 1, [], True],
    "truth": [None, 1, "true", []],
    "word": [None, 1, "nonsense", []],
    "whole": [None, "1", 1.5, True, []],
    "number": [None, "1", True, [], {}],
}
SHARE = dict(kind="number", out=[-0.5, 1.5])

# The fields the results' properties read, by kind of document: a path
# ([*] stands for the first and the last item), its kind and options:
# out (values out of range), optional (may be missing), null (may be
# null), resize (a list whose length is fixed by other fields).
SETTINGS_COMMON = [
    ("settings", dict(kind="object")),
    ("settings.model", dict(kind="word")),
    ("settings.entries", dict(kind="list", resize=True)),
    ("settings.entries[*]", dict(kind="object")),
    ("settings.entries[*].name", dict(kind="text")),
    ("settings.entries[*].count", dict(kind="whole", out=[0, -5, 1000001])),
    ("settings.noise", dict(kind="number", out=[-0.5, 1.5])),
    ("settings.payoffs", dict(kind="object")),
    *[(f"settings.payoffs.{key}", dict(kind="number", out=[2e6])) for key in "RSTP"],
    ("settings.seed", dict(kind="whole", out=[-1, 2**64])),
]
RESULTS_TABLE = [
    ("results", dict(kind="object")),
    ("results.strategies", dict(kind="list", resize=True)),
    ("results.strategies[*]", dict(kind="object")),
    ("results.strategies[*].name", dict(kind="text")),
]
TRAJECTORY = [
    ("trajectory", dict(kind="list", resize=True)),
    ("trajectory[*]", dict(kind="list", resize=True)),
    ("trajectory[*][*]", SHARE),
]
PAYOFF_MATRIX = [
    ("results.payoff_matrix", dict(kind="list", resize=True)),
    ("results.payoff_matrix[*]", dict(kind="list", resize=True)),
    ("results.payoff_matrix[*][*]", dict(kind="number", out=[-1, 6])),
]
ECOLOGY_COMMON = SETTINGS_COMMON + RESULTS_TABLE + TRAJECTORY + PAYOFF_MATRIX + [
    ("settings.repetitions", dict(kind="whole", out=[0])),
    ("settings.generations", dict(kind="whole", out=[0, 3])),
    ("results.generations", dict(kind="whole", out=[-1, 5])),
    ("results.settled", dict(kind="truth")),
    ("results.strategies[*].initial_share", SHARE),
    ("results.strategies[*].final_share", SHARE),
    ("results.strategies[*].below_0_1_percent_at", dict(kind="whole", null=True, out=[-1, 5])),
]
ECOLOGY = ECOLOGY_COMMON + [
    ("settings.rounds", dict(kind="whole", out=[0, 100001])),
    ("settings.entries[2].spelling", dict(kind="text", optional=True)),
]
ECOLOGY_RUNS = ECOLOGY_COMMON + [
    ("settings.continuation", dict(kind="number", out=[-0.5, 1])),
    ("settings.runs", dict(kind="whole", out=[0, 2])),
    ("results.runs", dict(kind="whole", out=[0, 2])),
    ("results.strategies[*].runs_mean", SHARE),
    ("results.strategies[*].runs_sd", dict(kind="number", null=True, out=[-1])),
    ("results.strategies[*].ci_low", dict(SHARE, null=True)),
    ("results.strategies[*].ci_high", dict(SHARE, null=True)),
    ("results.mean_shares_over_runs", dict(kind="object")),
    ("results.mean_shares_over_runs.generations", dict(kind="list", resize=True)),
    ("results.mean_shares_over_runs.generations[*]", dict(kind="whole", out=[-1, 5])),
    *[entry for key in ("mean", "ci_low", "ci_high") for entry in [
        (f"results.mean_shares_over_runs.{key}", dict(kind="list", resize=True)),
        (f"results.mean_shares_over_runs.{key}[*]", dict(kind="list", resize=True)),
        (f"results.mean_shares_over_runs.{key}[*][*]", dict(SHARE, null=key != "mean"))]],
]
MORAN = SETTINGS_COMMON + RESULTS_TABLE + TRAJECTORY + [
    ("settings.rounds", dict(kind="whole", out=[0])),
    ("settings.mutation", dict(kind="number", out=[-0.1, 1.5])),
    ("settings.runs", dict(kind="whole", out=[0, 10**8])),
    ("settings.max_steps", dict(kind="whole", out=[0])),
    ("results.runs", dict(kind="whole", out=[0, 1000])),
    ("results.unfixed_runs", dict(kind="whole", out=[-1, 1000])),
    ("results.strategies[*].fixations", dict(kind="whole", out=[-1, 1000])),
    ("results.strategies[*].fixation_probability", SHARE),
    ("results.strategies[*].ci_low", SHARE),
    ("results.strategies[*].ci_high", SHARE),
    ("results.strategies[*].mean_share", SHARE),
    ("results.steps_to_fixation", dict(kind="object")),
    ("results.steps_to_fixation.mean", dict(kind="number", null=True, out=[-1, 10**6])),
    ("results.steps_to_fixation.median", dict(kind="number", null=True, out=[-1, 10**6])),
]
MORAN_MUTATION = MORAN + [
    ("trajectory_steps", dict(kind="list", resize=True)),
    ("trajectory_steps[*]", dict(kind="whole", out=[-1, 10**6])),
]
SPATIAL = SETTINGS_COMMON + RESULTS_TABLE + TRAJECTORY + PAYOFF_MATRIX + [
    ("settings.size", dict(kind="whole", out=[2, 4097])),
    ("settings.neighbourhood", dict(kind="word")),
    ("settings.boundary", dict(kind="word")),
    ("settings.self", dict(kind="truth")),
    ("settings.start", dict(kind="word")),
    ("settings.update", dict(kind="word")),
    ("settings.generations", dict(kind="whole", out=[0, 2])),
    ("settings.runs", dict(kind="whole", out=[0, 3])),
    ("results.runs", dict(kind="whole", out=[0, 3])),
    ("results.last_half", dict(kind="object")),
    ("results.last_half.from", dict(kind="whole", out=[-1, 1])),
    ("results.last_half.to", dict(kind="whole", out=[-1, 1])),
    *[(f"results.strategies[*].{key}", SHARE)
      for key in ("initial_share", "final_share", "mean_share", "sd_share", "runs_mean")],
    ("results.strategies[*].runs_sd", dict(kind="number", null=True, out=[-1])),
    ("results.strategies[*].ci_low", dict(SHARE, null=True)),
    ("results.strategies[*].ci_high", dict(SHARE, null=True)),
]
SPATIAL_BEST = SPATIAL + [
    ("settings.rounds", dict(kind="whole", out=[0])),
    ("settings.repetitions", dict(kind="whole", out=[0])),
]
SPATIAL_FERMI = [field for field in SPATIAL if field[0] not in (
    "settings.generations", "settings.runs", "results.runs")] + [
    ("settings.rounds", dict(kind="whole", out=[0, 2])),
    ("settings.k", dict(kind="number", out=[0, -1, 2e6])),
    ("settings.generations", dict(kind="whole", out=[0, 4099])),
    ("settings.runs", dict(kind="whole", out=[0, 2])),
    ("results.runs", dict(kind="whole", out=[0, 2])),
    ("trajectory_generations", dict(kind="list", resize=True)),
    ("trajectory_generations[*]", dict(kind="whole", out=[-1, 10**6])),
]
TOURNAMENT = [
    ("settings", dict(kind="object")),
    ("settings.strategies", dict(kind="list", resize=True)),
    ("settings.strategies[*]", dict(kind="object")),
    ("settings.strategies[*].name", dict(kind="text")),
    ("settings.length", dict(kind="object")),
    ("settings.noise", dict(kind="number", out=[-0.5, 1.5])),
    ("settings.payoffs", dict(kind="object")),
    *[(f"settings.payoffs.{key}", dict(kind="number", out=[2e6])) for key in "RSTP"],
    ("settings.self_play", dict(kind="truth")),
    ("settings.repetitions", dict(kind="whole", out=[0, 4])),
    ("settings.seed", dict(kind="whole", out=[-1, 2**64])),
    ("ranking", dict(kind="list", resize=True)),
    ("ranking[*]", dict(kind="object")),
    ("ranking[*].rank", dict(kind="whole", out=[0, 7])),
    ("ranking[*].name", dict(kind="text")),
    ("ranking[*].mean", dict(kind="number", null=True, out=[100])),
    ("ranking[*].median", dict(kind="number", null=True, out=[-100])),
    ("ranking[*].ci_low", dict(kind="number", null=True)),
    ("ranking[*].ci_high", dict(kind="number", null=True)),
    ("ranking[*].sd", dict(kind="number", null=True, out=[-1])),
    ("ranking[*].cooperation", dict(SHARE, null=True)),
    *[(f"ranking[*].{key}", dict(kind="whole", out=[-1])) for key in ("wins", "draws", "losses")],
    ("matrix", dict(kind="object")),
    ("matrix.strategies", dict(kind="list", resize=True)),
    ("matrix.mean_payoff", dict(kind="list", resize=True)),
    ("matrix.mean_payoff[*]", dict(kind="list", resize=True)),
    ("matrix.mean_payoff[0][1]", dict(kind="number", out=[-1, 6])),
    ("matrix.mean_payoff[2][0]", dict(kind="number", out=[-1, 6])),
    ("pairs", dict(kind="list", resize=True)),
    ("pairs[*]", dict(kind="object")),
    ("pairs[*].row", dict(kind="text")),
    ("pairs[*].column", dict(kind="text")),
    *[(f"pairs[*].{key}", dict(kind="whole", out=[-1, 4]))
      for key in ("row_wins", "column_wins", "draws")],
    ("pairs[*].rounds_played", dict(kind="whole", out=[-1, 0])),
    *[(f"pairs[*].{key}", SHARE) for key in ("cc", "cd", "dc", "dd")],
]
TOURNAMENT_ROUNDS = TOURNAMENT + [
    ("settings.length.rounds", dict(kind="whole", out=[0, 6])),
    ("settings.strategies[2].spelling", dict(kind="text", optional=True)),
]
TOURNAMENT_CONTINUATION = TOURNAMENT + [
    ("settings.length.continuation", dict(kind="number", out=[-0.5, 1])),
    # Null only where an entry meets itself, and self-play is off.
    ("matrix.mean_payoff[1][1]", dict(kind="number", null=True, out=[3])),
]
FIELDS = {
    "tournament": TOURNAMENT_ROUNDS,
    "tournament_continuation": TOURNAMENT_CONTINUATION,
    "ecology": ECOLOGY,
    "ecology_runs": ECOLOGY_RUNS,
    "moran": MORAN,
    "moran_mutation": MORAN_MUTATION,
    "spatial": SPATIAL_BEST,
    "spatial_fermi": SPATIAL_FERMI,
}


def steps_of(pattern, document):
    """The places a path names in `document`: its keys and indices, [*]
    taken as the first and the last item."""
    places = [[]]
    for token in re.findall(r"[^.\[\]]+|\[[^\]]*\]", pattern):
        expanded = []
        for steps in places:
            if token == "[*]":
                count = len(value_at(document, steps))
                expanded += [steps + [k] for k in sorted({0, count - 1})]
            elif token.startswith("["):
                expanded.append(steps + [int(token[1:-1])])
            else:
                expanded.append(steps + [token])
        places = expanded
    return places


def value_at(document, steps):
    for step in steps:
        document = document[step]
    return document


def shown(steps):
    """A place as the messages name it: settings.entries[0].count."""
    text = ""
    for step in steps:
        text += f"[{step}]" if isinstance(step, int) else (f".{step}" if text else step)
    return text


def damaged(document, steps, change):
    """A copy of `document` with `change` applied at `steps`: ("remove",),
    ("set", value) or ("resize", how)."""
    copy = json.loads(json.dumps(document))
    parent, key = value_at(copy, steps[:-1]), steps[-1]
    if change[0] == "remove":
        del parent[key]
    elif change[0] == "set":
        parent[key] = change[1]
    else:
        items = parent[key]
        if change[1] == "shorter":
            items.pop()
        elif change[1] == "longer":
            items.append(json.loads(json.dumps(items[-1])))
        else:
            items.clear()
    return copy


def changes_of(options, steps):
    """Every change that makes a field as `options` describe it wrong (an
    item of a list is removed by resizing the list)."""
    removable = isinstance(steps[-1], str) and not options.get("optional")
    changes = [("remove",)] if removable else []
    changes += [("set", value) for value in WRONG_TYPES[options["kind"]]
                if not (value is None and options.get("null"))]
    changes += [("set", value) for value in options.get("out", [])]
    if options.get("resize"):
        changes += [("resize", how) for how in ("shorter", "longer", "empty")]
    return changes


def refusal(path, text):
    """The message of load() refusing `text` written at `path`, or None
    when it loads."""
    path.write_text(text, encoding="utf-8")
    try:
        dilemma.load(path)
    except ValueError as refused:
        return str(refused)
    return None


@pytest.mark.parametrize("kind", FIELDS)
def test_every_field_a_property_reads_is_checked(kind, documents, tmp_path):
    document = json.loads(documents[kind])
    path = tmp_path / f"{kind}.json"
    assert refusal(path, documents[kind]) is None
    faults, tried = [], 0
    for pattern, options in FIELDS[kind]:
        places = steps_of(pattern, document)
        assert places, pattern
        for steps in places:
            field = shown(steps)
            if isinstance(steps[-1], str) and steps[-1] not in value_at(document, steps[:-1]):
                faults.append(f"{field}: not in the document")
                continue
            for change in changes_of(options, steps):
                tried += 1
                message = refusal(path, json.dumps(damaged(document, steps, change)))
                if message is None:
                    faults.append(f"{field} {change}: loaded")
                elif not (message.startswith(f"{path}: ") and "\n" not in message
                          and field in message):
                    faults.append(f"{field} {change}: {message}")
    assert tried > 50
    assert not faults, "\n".join(faults)


# Any value at any place: of every type, in and out of every range.
ANY_VALUES = [None, True, "x", [], {}, 0, -1, 0.5, 2, 10**20, 10**400]

# The sweep's documents: the strided runs above are long to read again and
# again; these have the same fields but the strided times.
SWEPT = {**{kind: RUNS[kind] for kind in RUNS if kind not in ("moran_mutation",
                                                                  "spatial_fermi")},
         "moran_mutation": lambda: dilemma.moran(
             {"tft": 2, "alld": 1}, generations=30, mutation=0.1, runs=2, rounds=2, seed=1),
         "spatial_fermi": lambda: dilemma.spatial(
             ["allc", "alld"], size=3, start="centre", update="fermi", generations=5, seed=1)}


def every_place(value, steps=()):
    """Every place in a document, lists by their first and last items."""
    yield list(steps)
    if isinstance(value, dict):
        for key, item in value.items():
            yield from every_place(item, (*steps, key))
    elif isinstance(value, list):
        for k in sorted({0, len(value) - 1} & set(range(len(value)))):
            yield from every_place(value[k], (*steps, k))


def described(steps, change):
    """A change as a message shows it: the place and the change, cut short."""
    text = f"{shown(steps)} {change}"
    return text if len(text) <= 100 else text[:100] + "..."


def use_everything(result):
    """Reads every property of a result and calls its readers."""
    repr(result)
    result.document()
    for name in dir(type(result)):
        if isinstance(getattr(type(result), name), property):
            getattr(result, name)
    if hasattr(result, "lattice_names"):
        result.lattice_names()


@pytest.mark.parametrize("kind", SWEPT)
def test_any_change_is_refused_or_gives_a_working_result(kind, tmp_path):
    document = json.loads(SWEPT[kind]().json)
    path = tmp_path / f"{kind}.json"
    loaded = refused = 0
    for steps in every_place(document):
        if not steps:
            continue
        changes = [("remove",)] + [("set", value) for value in ANY_VALUES]
        if isinstance(value_at(document, steps), list):
            changes += [("resize", how) for how in ("shorter", "longer")]
        for change in changes:
            if change[0] == "resize" and not value_at(document, steps):
                continue
            path.write_text(json.dumps(damaged(document, steps, change)), encoding="utf-8")
            try:
                result = dilemma.load(path)
            except ValueError as wrong:
                message = str(wrong)
                assert message.startswith(f"{path}: ") and "\n" not in message, message
                refused += 1
                continue
            try:
                use_everything(result)
            except Exception as failed:  # every failure of a loaded result is a fault
                raise AssertionError(f"{described(steps, change)}: loaded, then "
                                     f"{type(failed).__name__}: {failed}") from failed
            loaded += 1
    # The sweep reached both ends: changes refused and changes that load.
    assert refused > 100 and loaded > 0
