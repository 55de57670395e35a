"""dilemma.load(): the program's documents read back into the result the
module returns, a merge of shards too; hostile files refused."""

import json

import numpy as np
import pandas as pd
import pytest

import dilemma
import program
from dilemma import _load


def assert_same_result(loaded, played):
    assert loaded.json == played.json
    assert loaded.settings == played.settings
    for frame in ("ranking", "matrix", "pairs"):
        pd.testing.assert_frame_equal(getattr(loaded, frame), getattr(played, frame),
                                      check_exact=True)


@pytest.mark.parametrize("keywords", [
    dict(entries=["tft", "alld", "pavlov", "random"], noise=0.05, repetitions=30, seed=17),
    dict(entries=["gtft", "tft", "alld"], continuation=0.8, repetitions=12, seed=2,
         self_play=False),
])
def test_load_gives_back_the_run(keywords, tmp_path):
    played = dilemma.tournament(**keywords)
    path = tmp_path / "run.json"
    played.to_json(path)
    loaded = dilemma.load(path)
    assert_same_result(loaded, played)
    assert loaded.scores is None


def test_load_a_merge_of_three_shards(tmp_path):
    entries = ["tft", "pavlov", "gtft", "alld", "random"]
    settings = ["--seed", "99", "--noise", "0.05", "--repetitions", "40"]
    shards = []
    for i in (1, 2, 3):
        shard = tmp_path / f"shard_{i}.json"
        program.run(["--shard", f"{i}/3", "--json", str(shard), *settings, *entries])
        shards.append(str(shard))
    merged, scores = tmp_path / "merged.json", tmp_path / "scores.csv"
    program.run(["--merge", "--json", str(merged), "--scores-csv", str(scores), *shards])
    played = dilemma.tournament(entries, noise=0.05, repetitions=40, seed=99)
    # The merge writes the single run's document, byte for byte.
    assert merged.read_text(encoding="utf-8") == played.json
    loaded = dilemma.load(merged, scores=scores)
    assert_same_result(loaded, played)
    assert np.array_equal(loaded.scores, played.scores)


def valid_document():
    return json.loads(dilemma.tournament(["tft", "alld"], repetitions=2, seed=1).json)


def edited(change):
    document = valid_document()
    change(document)
    return json.dumps(document)


# (what the file holds, words the message must hold)
HOSTILE = [
    (b"\xff\xfe not text", "not UTF-8"),
    ("{", "not JSON"),
    ("[" * 100000 + "]" * 100000, "not JSON"),
    ('{"program": NaN}', "not a result document"),
    ('{"program": "dilemma-tournament", "program": "x"}', "appears twice"),
    ('["dilemma-tournament"]', "not a document of dilemma-tournament"),
    ('{"program": "other"}', "not a document of dilemma-tournament"),
    (lambda: edited(lambda d: d.pop("ranking")), "\"ranking\""),
    (lambda: edited(lambda d: d["settings"]["strategies"].append({"name": "tft"})),
     "appears twice"),
    (lambda: edited(lambda d: d["matrix"]["mean_payoff"].pop()), "mean_payoff"),
    (lambda: edited(lambda d: d["matrix"]["mean_payoff"][0].__setitem__(0, "3")),
     "mean_payoff"),
    (lambda: edited(lambda d: d["pairs"][0].__setitem__("rounds_played", -1)),
     "rounds_played"),
    (lambda: edited(lambda d: d["pairs"][0].pop("rounds_played")), "rounds_played"),
    (lambda: edited(lambda d: d["pairs"][1].__setitem__("cd", 2)), "share"),
    (lambda: edited(lambda d: d["pairs"][1].__setitem__("column", "nobody")), "column"),
    (lambda: edited(lambda d: d["ranking"][0].__setitem__("wins", True)), "wins"),
    (lambda: edited(lambda d: d["pairs"].pop()), "not every pair"),
    (lambda: edited(lambda d: d["settings"].__setitem__("seed", -1)), "seed"),
]


@pytest.mark.parametrize("content, words", HOSTILE)
def test_hostile_documents_are_refused(content, words, tmp_path):
    if callable(content):
        content = content()
    path = tmp_path / "bad.json"
    if isinstance(content, str):
        content = content.encode("utf-8")
    path.write_bytes(content)
    with pytest.raises(ValueError) as refused:
        dilemma.load(path)
    message = str(refused.value)
    assert message.startswith(f"{path}: ") and "\n" not in message
    assert words in message


def test_files_over_the_bound_are_refused(tmp_path, monkeypatch):
    played = dilemma.tournament(["tft", "alld"], repetitions=2, seed=1)
    path = tmp_path / "run.json"
    played.to_json(path)
    monkeypatch.setattr(_load, "MAX_BYTES", len(played.json) - 1)
    with pytest.raises(ValueError, match="larger than"):
        dilemma.load(path)
    with pytest.raises(ValueError, match="cannot read"):
        dilemma.load(tmp_path / "missing.json")


@pytest.mark.parametrize("edit, words", [
    (lambda lines: lines[:1], "scores where"),
    (lambda lines: ["name,rep,score", *lines[1:]], "header"),
    (lambda lines: [lines[0], lines[2], lines[1], *lines[3:]], "line 2"),
    (lambda lines: [*lines[:-1], lines[-1].rsplit(",", 1)[0] + ",inf"], "bad score"),
])
def test_scores_files_that_do_not_fit_are_refused(edit, words, tmp_path):
    document, scores = tmp_path / "run.json", tmp_path / "scores.csv"
    program.run(["--json", str(document), "--scores-csv", str(scores), "--seed", "3",
                 "--repetitions", "4", "tft", "alld"])
    lines = scores.read_text(encoding="utf-8").splitlines()
    scores.write_text("\n".join(edit(lines)) + "\n", encoding="utf-8")
    with pytest.raises(ValueError, match=words) as refused:
        dilemma.load(document, scores=scores)
    assert str(refused.value).startswith(f"{scores}: ")


def test_evolve_documents_go_to_the_evolution_results(tmp_path, monkeypatch):
    evolution = pytest.importorskip("dilemma._evolution")
    if not hasattr(evolution, "result_from_json"):
        pytest.skip("the evolution results are not in this build")
    text = json.dumps({"program": "dilemma-evolve", "version": "1.0.0"}) + "\n"
    monkeypatch.setattr(evolution, "result_from_json", lambda read: ("evolution", read))
    path = tmp_path / "evolve.json"
    path.write_text(text, encoding="utf-8")
    assert dilemma.load(path) == ("evolution", text)
