"""The installed Python module, used as a user would once it is installed:
imported from the folder it was installed in, it plays a tournament that
equals the installed dilemma-tournament's for the same settings, byte for
byte, and the scores of a case worked by hand.

    python3 -B - PACKAGES_DIR TOURNAMENT_PROGRAM <installed_module.py

Read from standard input, so that nothing beside this file can be imported
in place of the installed package. Prints each failure and ends with
status 1 after any.
"""

import os
import subprocess
import sys

import dilemma
from dilemma import _dilemma

packages_dir, program = sys.argv[1:]
failures = []

folder = os.path.realpath(packages_dir) + os.sep
for module in (dilemma, _dilemma):
    where = os.path.realpath(module.__file__)
    if not where.startswith(folder):
        failures.append(f"{module.__name__} imported from {where}, not from {folder}")

# Noise, another length and seeds: the document depends on every draw.
arguments = ["--seed", "20261217", "--noise", "0.05", "--rounds", "30",
             "--repetitions", "20", "tft", "alld", "pavlov", "gtft"]
result = dilemma.tournament(["tft", "alld", "pavlov", "gtft"], noise=0.05, rounds=30,
                            repetitions=20, seed=20261217)
done = subprocess.run([program, "--json", "-", *arguments], capture_output=True, text=True)
if done.returncode != 0:
    failures.append(f"{program} ended with status {done.returncode}: {done.stderr}")
elif result.json != done.stdout:
    failures.append(f"the module's document differs from {program}'s")

# ALLD earns 1 a round against itself and 5 against ALLC, ALLC 0 and 3:
# means per round of 3 and 1.5.
ranking = dilemma.tournament(["allc", "alld"], repetitions=3, seed=1).ranking
if list(ranking["name"]) != ["alld", "allc"] or list(ranking["mean"]) != [3.0, 1.5]:
    failures.append(f"ALLD and ALLC ranked\n{ranking}\nnot with means 3 and 1.5")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
