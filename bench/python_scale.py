"""The Python module against dilemma-tournament on a tournament of 1,296
entries, time and peak memory.

    python_scale.py --tournament PATH --module DIR [--runs N]

Plays memone-grid:step=0.2 (6^4 = 1,296 memory-one entries, 1,679,616
ordered pairs) for one round and one repetition, seed 1, both as the
program and as dilemma.tournament(), each run in a fresh process: the
program's whole process (its report on /dev/null), and a fresh interpreter
that imports the module (not counted) and then calls dilemma.tournament()
and builds the result's ranking, matrix, pairs and scores (counted). Peak
memory is the process's maximum resident set (getrusage of that child),
the interpreter and its imports included. Best of N runs of each, one
after the other so that a busy machine slows both alike. Targets: the
module's call and frames within 1.5 times the program's wall time, and
the call's peak under 300 MB; exits with status 3 when one is missed. The
peak with all four frames held at once is shown beside it, without a
target: the pairs frame (148 MB) comes on top of the 60 MB of results
that the result keeps for its document.
"""

import argparse
import os
import subprocess
import sys
import time

SEED = 1
ENTRIES = ["memone-grid:step=0.2"]
TIME_TARGET = 1.5  # the module's wall time over the program's
MEMORY_TARGET_MB = 300

# The module's side, in a fresh interpreter: the time of the call, then
# with the frames, and the peak resident set after the call alone.
CHILD = """
import sys, time
sys.path.insert(0, sys.argv[1])
import dilemma

def peak_kb():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])

start, start_cpu = time.perf_counter(), time.process_time()
result = dilemma.tournament(%r, rounds=1, repetitions=1, seed=%d)
played = time.perf_counter() - start
played_peak = peak_kb()
frames = result.ranking, result.matrix, result.pairs, result.scores
print(played, time.perf_counter() - start, time.process_time() - start_cpu, played_peak)
""" % (ENTRIES, SEED)


def measured(command, keep_output):
    """Runs `command` in a child; its standard output (when kept, else on
    /dev/null: None), wall and CPU time
    (user and system, every thread) in seconds and peak resident set in MB,
    its own, from wait4."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stderr=subprocess.DEVNULL,
                             stdout=subprocess.PIPE if keep_output else subprocess.DEVNULL)
    output = child.stdout.read() if keep_output else None
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    wall = time.perf_counter() - start
    if child.returncode != 0:
        sys.exit(f"python_scale: {command[0]} failed with status {child.returncode}")
    return output, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def program_run(program):
    """The program's wall time, CPU time and peak MB."""
    _, wall, cpu, peak = measured([program, "--seed", str(SEED), "--rounds", "1",
                                   "--repetitions", "1", *ENTRIES], False)
    return wall, cpu, peak


def module_run(module):
    """The module's wall time of the call, of the call and the frames, their
    CPU time, the peak MB after the call and that of the whole process."""
    output, _, _, peak = measured([sys.executable, "-c", CHILD, module], True)
    played, with_frames, cpu, played_peak_kb = output.split()
    return float(played), float(with_frames), float(cpu), int(played_peak_kb) / 1024, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tournament", required=True, help="the dilemma-tournament program")
    parser.add_argument("--module", required=True,
                        help="the folder holding the built dilemma package")
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    runs = max(1, options.runs)
    program_best = (float("inf"),) * 3
    module_best = (float("inf"),) * 5
    for _ in range(runs):
        program_best = tuple(map(min, program_best, program_run(options.tournament)))
        module_best = tuple(map(min, module_best, module_run(os.path.abspath(options.module))))
    program_wall, program_cpu, program_peak = program_best
    played, with_frames, module_cpu, played_peak, module_peak = module_best
    ratio = with_frames / program_wall
    time_met = ratio <= TIME_TARGET
    memory_met = played_peak < MEMORY_TARGET_MB
    print(f"\nPython module against dilemma-tournament: {ENTRIES[0]} (1,296 entries), 1 round, "
          f"1 repetition, seed {SEED}; best of {runs} fresh processes each")
    print(f"  {'':48} {'wall':>8} {'CPU':>8} {'peak':>7}")
    print(f"  {'program, whole process (its report: 12.7 MB)':48} {program_wall * 1000:5.0f} ms "
          f"{program_cpu * 1000:5.0f} ms {program_peak:4.0f} MB")
    print(f"  {'module, tournament() alone':48} {played * 1000:5.0f} ms {'':8} "
          f"{played_peak:4.0f} MB")
    print(f"  {'module, with ranking, matrix, pairs, scores':48} {with_frames * 1000:5.0f} ms "
          f"{module_cpu * 1000:5.0f} ms {module_peak:4.0f} MB")
    print("  (the module's peaks include the interpreter and its imports of numpy and pandas)")
    print(f"  time: {ratio:.2f} times the program's (target: at most {TIME_TARGET}): "
          f"{'met' if time_met else 'MISSED'}")
    print(f"  memory of tournament(): {played_peak:.0f} MB (target: under "
          f"{MEMORY_TARGET_MB} MB): {'met' if memory_met else 'MISSED'}; with the four frames "
          f"held: {module_peak:.0f} MB (no target)")
    return 0 if time_met and memory_met else 3


if __name__ == "__main__":
    sys.exit(main())
