"""Runs whose tables cannot fit are refused before anything is played:
dilemma.OutOfMemory, both a MemoryError and a ValueError, with the
programs' message naming the table and its size."""

import pytest

import dilemma

# Sizes no machine holds: refused whatever its memory.
REFUSED = [
    # 10^6 random individuals: each one's matches with every other.
    (lambda: dilemma.moran({"random": 999999, "alld": 1}, seed=1, jobs=1),
     "the table of matches of 1000000 x 1000000 individuals needs 16 TB"),
    # The memory-one grid of step 0.05: 194481 entries, each pair's
    # outcomes kept twice, 72 bytes each.
    (lambda: dilemma.tournament(["memone-grid:step=0.05"], seed=1),
     "the table of 18911526921 pairs of 194481 entries needs 2.7 TB"),
    (lambda: dilemma.ecology(["memone-grid:step=0.05"], seed=1),
     "the table of 18911526921 pairs of 194481 entries needs 2.7 TB"),
    # The spatial model takes at most 65535 entries: 50625 here.
    (lambda: dilemma.spatial(["memone-grid:step=1/14"], seed=1),
     "the table of 1281470625 pairs of 50625 entries needs 185 GB"),
]


@pytest.mark.parametrize("run, table", REFUSED)
def test_a_run_that_cannot_fit_is_refused(run, table):
    with pytest.raises(dilemma.OutOfMemory) as refused:
        run()
    assert isinstance(refused.value, MemoryError)
    assert isinstance(refused.value, ValueError)
    message = str(refused.value)
    assert message.startswith("out of memory: " + table), message
    assert "; this process can have at most " in message


def test_the_refusal_is_caught_as_either_kind():
    for kind in (MemoryError, ValueError):
        with pytest.raises(kind, match="^out of memory: "):
            dilemma.moran({"random": 999999, "alld": 1}, seed=1)
