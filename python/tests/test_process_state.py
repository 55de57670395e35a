"""The module leaves alone what every thread of the process shares: the
umask, the signal dispositions, the working directory and the
environment. Another thread creating files while results are written
keeps its files' modes."""

import os
import stat
import sys
import threading

import pytest

import dilemma

# os.umask as the tests use it, whatever the module's calls are watched by.
_SET_UMASK = os.umask


def shared_state():
    """What the threads of this process share, read without changing it:
    the umask and the signals caught and ignored (/proc/self/status), the
    working directory and the environment."""
    with open("/proc/self/status", encoding="ascii") as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return {"umask": fields["Umask"].strip(), "caught": fields["SigCgt"].strip(),
            "ignored": fields["SigIgn"].strip(), "cwd": os.getcwd(),
            "environment": dict(os.environ)}


@pytest.fixture
def umask_022():
    previous = _SET_UMASK(0o022)
    yield
    _SET_UMASK(previous)


@pytest.fixture
def umask_calls(monkeypatch):
    """Every umask the code under test sets, even for a moment (a moment
    too short for another thread to be caught in it but rarely)."""
    calls = []

    def watched(mask):
        calls.append(mask)
        return _SET_UMASK(mask)

    monkeypatch.setattr(os, "umask", watched)
    return calls


@pytest.fixture
def threads_switching_often():
    # The threads take turns at every chance: a moment's change of shared
    # state by one is then seen by the other.
    previous = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    yield
    sys.setswitchinterval(previous)


def test_files_created_while_to_json_writes_keep_the_umask(tmp_path, umask_022, umask_calls,
                                                           threads_switching_often):
    result = dilemma.tournament(["tft", "alld"], rounds=1, repetitions=1, seed=1)
    target = tmp_path / "result.json"
    stop = threading.Event()

    def write_results():
        while not stop.is_set():
            result.to_json(target)

    writer = threading.Thread(target=write_results)
    writer.start()
    modes = set()
    try:
        for k in range(3000):
            path = tmp_path / f"other_{k}"
            os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666))
            modes.add(stat.S_IMODE(os.stat(path).st_mode))
            os.unlink(path)
    finally:
        stop.set()
        writer.join()
    assert modes == {0o644}
    assert umask_calls == []
    assert stat.S_IMODE(target.stat().st_mode) == 0o644
    assert target.read_text(encoding="utf-8") == result.json
    # Nothing left behind but the result.
    assert [p.name for p in tmp_path.iterdir()] == ["result.json"]


def test_no_call_changes_what_other_threads_see(tmp_path, umask_calls,
                                                threads_switching_often):
    before = shared_state()
    seen = []
    stop = threading.Event()

    def watch():
        while not stop.is_set():
            state = shared_state()
            if state != before:
                seen.append(state)

    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        results = [
            dilemma.tournament(["tft", "alld", "random"], rounds=20, repetitions=20, seed=1),
            dilemma.ecology(["tft", "alld"], generations=20, rounds=5, repetitions=5, seed=1),
            dilemma.moran({"tft": 5, "alld": 5}, generations=200, runs=20, rounds=5, seed=1),
            dilemma.spatial(["tft", "alld"], size=8, generations=5, rounds=5, repetitions=2,
                            seed=1),
        ]
        for k, result in enumerate(results):
            path = tmp_path / f"result_{k}.json"
            result.to_json(path)
            dilemma.load(path)
    finally:
        stop.set()
        watcher.join()
    assert seen == []
    assert umask_calls == []
    assert shared_state() == before
