"""Runs whose tables cannot fit are refused before anything is played:
dilemma.OutOfMemory, both a MemoryError and a ValueError, with the
programs' message naming the table and its size."""

import os
import subprocess
import sys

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


# A child under an address-space limit a little above what it holds, which
# the tournament's counted tables (46 MB) fit or nearly fit: however the
# memory runs out, refused before the run or failing in it, the error is a
# MemoryError with the programs' "out of memory: ", never std::bad_alloc.
_SHORT_OF_MEMORY = """
import resource, sys
import dilemma
with open("/proc/self/statm") as statm:
    held = int(statm.read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (held + int(sys.argv[1]) * 1000000, resource.RLIM_INFINITY))
entries = [f"stochastic:p=0.{k:05d}1" for k in range(1, 801)]
try:
    dilemma.tournament(entries, rounds=1, repetitions=1, seed=1, jobs=1)
except MemoryError as short:
    print(str(short))
"""


@pytest.mark.parametrize("headroom_mb", [60, 80])
def test_memory_running_out_during_a_run_says_out_of_memory(headroom_mb):
    done = subprocess.run([sys.executable, "-c", _SHORT_OF_MEMORY, str(headroom_mb)],
                          capture_output=True, text=True, timeout=120, env=os.environ)
    assert done.stdout.startswith("out of memory: "), (done.stdout, done.stderr[-500:])
