"""Long runs from Python: other Python threads run meanwhile, and
progress=True shows a tqdm bar (Ctrl-C: test_interrupts.py)."""

import threading
import time

import pytest

import dilemma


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
