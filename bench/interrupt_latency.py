"""How soon the Python module raises KeyboardInterrupt after Ctrl-C.

    interrupt_latency.py --module DIR [--work DIR]

Each scenario runs in a fresh interpreter (with the dilemma package of
DIR): the child starts a call that would run for minutes or more, this
process sends it SIGINT a while later (as Ctrl-C does) and the child
notes when KeyboardInterrupt reached it; the latency is the time between
the two (both read CLOCK_MONOTONIC, which the processes share). The
scenarios:

- a round robin of the 625 strategies of memone-grid:step=0.25, 1000
  rounds a match, on two threads (195,625 pairs a repetition);
- the ecological model of tft, random and gtft with 10^8 repetitions and
  noise 0.1, on one thread (gigabytes of per-repetition tables);
- to_json(path) of the 1,296-entry tournament of memone-grid:step=0.2, one
  round, one repetition (a document of hundreds of megabytes), the run
  itself done before the interrupt.

Each is interrupted at 0.3, 1 and 3 seconds into the call (the document at
0.1 and 0.3 s, while it is written: on a fast disk the whole call may end
first, which is shown and not counted). Exits with status 3 when a latency
is 0.25 s or more, or when no interrupt of a scenario came in time to be
measured.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

# KeyboardInterrupt within this many seconds of the signal.
TARGET = 0.25

# The child: prepares, says "ready", makes the call on the next line of its
# input, and says when KeyboardInterrupt reached it (or that the call ended).
CHILD = r"""
import os, sys, time
sys.path.insert(0, sys.argv[1])
import dilemma
scenario = sys.argv[2]
if scenario == "tournament":
    call = lambda: dilemma.tournament(["memone-grid:step=0.25"], rounds=1000, seed=1, jobs=2)
elif scenario == "ecology":
    call = lambda: dilemma.ecology(["tft", "random", "gtft"], repetitions=10**8, noise=0.1,
                                   seed=1, jobs=1)
else:
    result = dilemma.tournament(["memone-grid:step=0.2"], rounds=1, repetitions=1, seed=1)
    target = os.path.join(sys.argv[3], "tournament.json")
    call = lambda: result.to_json(target)
print("ready", flush=True)
sys.stdin.readline()
try:
    print("started", time.monotonic(), flush=True)
    call()
    print("finished", time.monotonic(), flush=True)
except KeyboardInterrupt:
    print("interrupted", time.monotonic(), flush=True)
"""

SCENARIOS = (
    ("tournament", "round robin, memone-grid:step=0.25, 1000 rounds, 2 jobs", (0.3, 1, 3)),
    ("ecology", "ecology, tft random gtft, 10^8 repetitions, noise 0.1", (0.3, 1, 3)),
    ("document", "to_json() of the 1,296-entry tournament", (0.1, 0.3)),
)


def latency(module, scenario, delay, work):
    """Seconds from SIGINT to KeyboardInterrupt in a fresh child interrupted
    `delay` seconds into the call; None when the call ended first."""
    child = subprocess.Popen([sys.executable, "-c", CHILD, module, scenario, work],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        if child.stdout.readline().strip() != "ready":
            raise RuntimeError(f"the {scenario} child failed to start")
        child.stdin.write("go\n")
        child.stdin.flush()
        words = child.stdout.readline().split()
        if not words or words[0] != "started":
            raise RuntimeError(f"the {scenario} child failed to start its call")
        time.sleep(max(0.0, float(words[1]) + delay - time.monotonic()))
        sent = time.monotonic()
        os.kill(child.pid, signal.SIGINT)
        words = child.stdout.readline().split()
        if not words or words[0] != "interrupted":
            return None
        return float(words[1]) - sent
    finally:
        child.kill()
        child.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--module", required=True,
                        help="the folder holding the built dilemma package")
    parser.add_argument("--work", help="a folder for the documents (default: a temporary one)")
    options = parser.parse_args()
    print(f"\nPython module, Ctrl-C to KeyboardInterrupt (target: under {TARGET} s), each "
          "from a fresh process:")
    all_met = True
    with tempfile.TemporaryDirectory() as temporary:
        work = options.work or temporary
        os.makedirs(work, exist_ok=True)
        for scenario, label, delays in SCENARIOS:
            figures = []
            measured = 0
            for delay in delays:
                seconds = latency(options.module, scenario, delay, work)
                if seconds is None:
                    figures.append(f"at {delay:g} s: the call ended first")
                    continue
                measured += 1
                met = seconds < TARGET
                all_met = all_met and met
                figures.append(f"at {delay:g} s: {seconds:.3f} s{'' if met else ' MISSED'}")
            if measured == 0:
                all_met = False
                figures.append("NOTHING MEASURED")
            print(f"  {label}\n    " + ", ".join(figures))
    print(f"  every interrupt within {TARGET} s: {'met' if all_met else 'MISSED'}")
    return 0 if all_met else 3


if __name__ == "__main__":
    sys.exit(main())
