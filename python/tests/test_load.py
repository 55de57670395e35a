"""dilemma.load(): the program's documents read back into the result the
module returns, a merge of shards too; hostile files refused."""

import json
import os
import subprocess
import threading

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
    (lambda: edited(lambda d: d.pop("ranking")), "ranking is missing"),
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
    with pytest.raises(ValueError, match=f"the document is larger than {len(played.json) - 1} "):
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
    played = dilemma.ecology(["tft", "alld"], generations=3, rounds=2, repetitions=1, seed=4)
    path = tmp_path / "evolve.json"
    played.to_json(path)
    # Once checked, the document's text is built as the run's own.
    monkeypatch.setattr(evolution, "result_from_json", lambda read: ("evolution", read))
    assert dilemma.load(path) == ("evolution", played.json)


def moran_document():
    return json.loads(dilemma.moran({"tft": 3, "alld": 2}, generations=50, runs=4, rounds=2,
                                    seed=3).json)


# Damaged dilemma-evolve documents: (the change, the field the message names).
EVOLVE_DAMAGE = [
    (lambda d: d["settings"].pop("entries"), "settings.entries is missing"),
    (lambda d: d.__setitem__("settings", []), "settings must be an object"),
    (lambda d: d.__setitem__("trajectory", []), "trajectory must hold at least 1 item"),
    (lambda d: d["settings"]["entries"][0].__setitem__("count", -5),
     "settings.entries[0].count must be a whole number from 1"),
    (lambda d: d["settings"].__setitem__("model", None), "settings.model must be one of"),
]


@pytest.mark.parametrize("change, words", EVOLVE_DAMAGE)
def test_damaged_evolve_documents_are_refused_naming_the_field(change, words, tmp_path):
    document = moran_document()
    change(document)
    path = tmp_path / "moran.json"
    path.write_text(json.dumps(document), encoding="utf-8")
    with pytest.raises(ValueError) as refused:
        dilemma.load(path)
    assert str(refused.value).startswith(f"{path}: not a document dilemma-evolve writes: ")
    assert words in str(refused.value)


@pytest.mark.parametrize("number, words", [
    ("1" * 5000, "a whole number of 5000 digits, too long for Python to convert"),
    ("-" + "9" * 4301, "a whole number of 4301 digits, too long for Python to convert"),
    ("1e400", "a number beyond the range of double precision"),
    ("-1e400", "a number beyond the range of double precision"),
])
def test_numbers_python_cannot_hold_are_refused_as_such(number, words, tmp_path):
    path = tmp_path / "numbers.json"
    path.write_text('{"program": "dilemma-evolve", "seed": ' + number + "}", encoding="utf-8")
    with pytest.raises(ValueError) as refused:
        dilemma.load(path)
    assert str(refused.value) == f"{path}: not a result document: {words}"


@pytest.mark.parametrize("program, model, entries", [
    ("tournament", [], ["tft", "alld", "random"]),
    ("evolve", ["moran", "--runs", "4"], ["tft", "alld"]),
])
def test_shard_files_are_refused_as_shard_files(program, model, entries, tmp_path):
    path = tmp_path / "shard.json"
    executable = os.environ["DILEMMA_TOURNAMENT" if program == "tournament" else
                            "DILEMMA_EVOLVE"]
    program_name = f"dilemma-{program}"
    subprocess.run([executable, *model, "--shard", "1/2", "--json", str(path), "--seed", "5",
                    *entries], check=True, capture_output=True)
    with pytest.raises(ValueError) as refused:
        dilemma.load(path)
    assert str(refused.value) == (
        f"{path}: a shard file of {program_name}, not a result document: "
        f"{program_name} --merge turns a run's shard files into its result document")


def bytes_read_by(call):
    """The bytes the process reads while `call` runs (/proc/self/io counts
    them; its own text, read first, is taken off)."""
    def read_count():
        with open("/proc/self/io", "rb", buffering=0) as io:
            text = io.read(4096)
        return int(text.split(b"rchar:")[1].split()[0]), len(text)
    before, own = read_count()
    call()
    after, _ = read_count()
    return after - before - own


def test_a_device_of_zeros_is_refused_after_its_first_piece():
    def refused():
        with pytest.raises(ValueError) as refusal:
            dilemma.load("/dev/zero")
        assert str(refusal.value) == "/dev/zero: not JSON: Expecting value"

    assert bytes_read_by(refused) <= _load._PIECE_BYTES


@pytest.mark.parametrize("start", [b"\0", b"  \n\x7fELF", b"<html>", b"\r\n#!/bin/sh"])
def test_a_file_that_cannot_begin_a_json_text_is_refused_as_such(tmp_path, start):
    path = tmp_path / "not.json"
    path.write_bytes(start + b"\0" * 1000)
    with pytest.raises(ValueError) as refusal:
        dilemma.load(path)
    assert str(refusal.value) == f"{path}: not JSON: Expecting value"


def test_a_fifo_fed_without_end_is_read_no_further_than_the_bound(tmp_path, monkeypatch):
    monkeypatch.setattr(_load, "MAX_BYTES", 100000)
    fifo = tmp_path / "endless"
    os.mkfifo(fifo)
    written = []

    def feed():
        try:
            with open(fifo, "wb") as out:
                while True:
                    out.write(b" " * 4096)
                    out.flush()
                    written.append(4096)
        except BrokenPipeError:  # the reader stopped
            pass

    feeder = threading.Thread(target=feed)
    feeder.start()
    try:
        def refused():
            with pytest.raises(ValueError, match="the document is larger than 100000 bytes"):
                dilemma.load(fifo)
        assert bytes_read_by(refused) == 100001
    finally:
        feeder.join(timeout=30)
    assert not feeder.is_alive() and sum(written) > 100000
