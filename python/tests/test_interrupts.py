"""Ctrl-C during the module's longest work: each call ends with
KeyboardInterrupt, and leaves no thread of the engine running and no file
behind.

The interrupt is a real SIGINT sent to this process, the way Ctrl-C sends
it, from a SIGALRM handler a moment after the call began; each call is
sized to run far longer than that, so the interrupt lands in its middle
whatever the machine's load. How soon the call ends is measured by
bench/interrupt_latency.py, never here."""

import contextlib
import os
import signal
import tempfile
import threading

import pytest

import dilemma


def threads_now():
    """The threads of this process as Python counts them and as the system
    does: the engine's own threads are not Python's and show only there."""
    return threading.active_count(), len(os.listdir("/proc/self/task"))


@contextlib.contextmanager
def ctrl_c_after(seconds):
    """Sends SIGINT to this process once, `seconds` after entering; the
    timer is cancelled and the handlers restored on the way out."""
    def send_sigint(signum, frame):
        os.kill(os.getpid(), signal.SIGINT)

    previous_alarm = signal.signal(signal.SIGALRM, send_sigint)
    previous_int = signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous_alarm)
        signal.signal(signal.SIGINT, previous_int)


@pytest.fixture
def quiet_folders(tmp_path, monkeypatch):
    """The working directory and the temporary folder of this test, both
    empty, for a call that must leave nothing in either."""
    work = tmp_path / "work"
    temporary = tmp_path / "tmp"
    work.mkdir()
    temporary.mkdir()
    monkeypatch.chdir(work)
    monkeypatch.setattr(tempfile, "tempdir", str(temporary))
    return work, temporary


def interrupted(call, seconds):
    """Runs call() with Ctrl-C after `seconds`; checks that it raised
    KeyboardInterrupt and that the threads are as they were before."""
    before = threads_now()
    with ctrl_c_after(seconds):
        with pytest.raises(KeyboardInterrupt):
            call()
    assert threads_now() == before


@pytest.fixture(scope="module", autouse=True)
def warmed_up():
    """One small run first, so that whatever the first call starts for good
    (numpy's and pandas' own threads) is in the counts before."""
    dilemma.tournament(["tft", "alld"], seed=1).ranking


def files_in(*folders):
    return sorted(str(path) for folder in folders for path in folder.rglob("*"))


# A round robin of the 625 memory-one strategies of the grid at step 0.25,
# 1000 rounds a match: hours of play on two threads.
def test_ctrl_c_stops_a_round_robin_of_many_pairs(quiet_folders):
    interrupted(lambda: dilemma.tournament(["memone-grid:step=0.25"], rounds=1000, seed=1,
                                           jobs=2), 1.0)
    assert files_in(*quiet_folders) == []
    # The engine plays on afterwards as before.
    assert dilemma.tournament(["tft", "alld"], seed=1).settings["seed"] == 1


# 10^8 repetitions of three pairs with noise: gigabytes of per-repetition
# tables and hours of play.
def test_ctrl_c_stops_an_ecology_of_many_repetitions(quiet_folders):
    interrupted(lambda: dilemma.ecology(["tft", "random", "gtft"], repetitions=10**8,
                                        noise=0.1, seed=1, jobs=1), 1.0)
    assert files_in(*quiet_folders) == []


# The document of 625 entries (195,625 pairs), some 70 MB of text, written
# to a file: stopped, it leaves neither the file nor its temporary.
def test_ctrl_c_stops_writing_a_large_document(quiet_folders):
    result = dilemma.tournament(["memone-grid:step=0.25"], rounds=1, repetitions=1, seed=1)
    target = quiet_folders[0] / "tournament.json"
    interrupted(lambda: result.to_json(target), 0.05)
    assert files_in(*quiet_folders) == []
