"""Long runs from Python: Ctrl-C ends them with KeyboardInterrupt, other
Python threads run meanwhile, and progress=True shows a tqdm bar."""

import _thread
import threading
import time

import pytest

import dilemma

# Twenty strategies with noise, 200000 times: tens of millions of matches,
# far longer than any of the waits below.
LONG_RUN = dict(repetitions=200000, noise=0.1, seed=7)


def long_entries():
    return list(dilemma.strategies()["name"])[:20]


def test_ctrl_c_stops_a_long_run_promptly():
    entries = long_entries()
    timer = threading.Timer(0.3, _thread.interrupt_main)
    start = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        dilemma.tournament(entries, **LONG_RUN)
    stopped_after = time.monotonic() - start
    timer.join()
    # The run itself would take minutes; the stop comes at the next check.
    assert stopped_after < 5, f"stopped after {stopped_after:.1f} s"
    # The engine is fine afterwards.
    assert dilemma.tournament(["tft", "alld"], seed=1).settings["seed"] == 1


def test_other_threads_run_while_it_plays():
    ticks = []
    playing = threading.Event()
    finished = threading.Event()

    def count_ticks():
        playing.wait()
        while not finished.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    counter = threading.Thread(target=count_ticks)
    counter.start()
    playing.set()
    start = time.monotonic()
    dilemma.tournament(["tft", "random", "gtft", "pavlov"], repetitions=100000, noise=0.1,
                       seed=3, jobs=1)
    end = time.monotonic()
    finished.set()
    counter.join()
    during = [tick for tick in ticks if start < tick < end]
    # With the lock held throughout, the other thread could not tick at all.
    assert end - start > 0.2
    assert len(during) >= 5


def test_progress_bar_counts_every_match(capsys):
    pytest.importorskip("tqdm")
    dilemma.tournament(["tft", "random", "alld"], repetitions=20000, noise=0.1, seed=5,
                       progress=True)
    bar = capsys.readouterr().err
    # Three entries with self-play: 6 pairs, each played 20000 times.
    assert "tournament" in bar
    assert "120000/120000" in bar


def test_no_bar_unless_asked(capsys):
    dilemma.tournament(["tft", "random"], repetitions=2000, seed=5)
    assert capsys.readouterr().err == ""
