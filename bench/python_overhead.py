"""The Python module's cost over dilemma-tournament on the same round robin.

    python_overhead.py --tournament PATH --module DIR --work DIR [--runs N]

Plays one tournament of 32 entries with noise both as the program (the wall
time of its whole process, --json to a file, its report to /dev/null) and as
dilemma.tournament() in this interpreter (the wall time of the call and of
building the result's data frames; the interpreter's start and the import
are not counted), taking the best of N runs of each, one after the other so
that a busy machine slows both alike. Checks that both give the same JSON
document. Exits with status 3 when the module takes 5 % or more over the
program on one thread, or when the documents differ. The default number of
threads is shown too, without a target: how much two threads gain depends
on whether other work holds the second core at that moment, for the
program and the module alike.
"""

import argparse
import os
import resource
import subprocess
import sys
import time

SEED = 2026
ROUNDS = 200
NOISE = 0.05
REPETITIONS = 500
ENTRIES = [
    "alld", "allc", "tft", "tft:open=D", "pavlov", "tf2t", "spiteful", "random",
    "stochastic", "tft-forgive", "gtft", "gtft:g=0.1", "extort2", "firm-but-fair", "zdgtft2",
    "2tft", "hard-tft", "forgiving-tf2t", "gradual", "prober", "alternator", "soft-majority",
    "hard-majority", "handshake", "anti-tft", "bully", "fortress3", "fortress4",
    "memone:cc=0.9,cd=0.1,dc=0.9,dd=0.1", "lookup:b=1,table=CD,name=lookup-tft", "cycler:CCD",
    "fsm:1C1C,1D1D,name=fsm-tft",
]
# Less than this much more time than the program, as a fraction of its time.
TARGET = 0.05
# The result's data frames, built as a user touching them would; those this
# version of the module does not have are left out.
FRAMES = ("ranking", "matrix", "pairs", "scores")


def children_cpu():
    """The CPU time, user and system, of the children waited for so far."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def program_run(program, jobs, json_path):
    """The wall and CPU time in seconds of one run of the program writing
    its JSON."""
    command = [program, "--seed", str(SEED), "--rounds", str(ROUNDS), "--noise", str(NOISE),
               "--repetitions", str(REPETITIONS), "--json", json_path]
    if jobs is not None:
        command += ["--jobs", str(jobs)]
    start, start_cpu = time.perf_counter(), children_cpu()
    subprocess.run(command + ENTRIES, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start, children_cpu() - start_cpu


def module_run(dilemma, jobs):
    """The wall and CPU time in seconds (every thread of this process) of one
    call of dilemma.tournament() with the program's settings and of its data
    frames, and the document it gave."""
    frames = [name for name in FRAMES if hasattr(dilemma.TournamentResult, name)]
    start, start_cpu = time.perf_counter(), time.process_time()
    result = dilemma.tournament(ENTRIES, rounds=ROUNDS, noise=NOISE, repetitions=REPETITIONS,
                                seed=SEED, jobs=jobs)
    for name in frames:
        getattr(result, name)
    return (time.perf_counter() - start, time.process_time() - start_cpu), result.json


def best(times, more):
    """The least wall time and the least CPU time of both."""
    return tuple(min(pair) for pair in zip(times, more))


def overhead(program_best, module_best):
    """The module's wall time over the program's, as a fraction of it."""
    return module_best[0] / program_best[0] - 1


def compare(program, dilemma, jobs, runs, work, targeted):
    """The best wall and CPU times of the program and of the module for
    these jobs, the number of runs of each, and whether every document the
    module gave was the program's. A run is one of each in turn; while a
    `targeted` comparison misses the target after `runs`, more follow, up
    to three times as many: a burst of other work on the shared cores can
    slow every run of one."""
    json_path = os.path.join(work, "program.json")
    program_best = module_best = (float("inf"), float("inf"))
    same = True
    done = 0
    while done < runs or (targeted and done < 3 * runs and
                          overhead(program_best, module_best) >= TARGET):
        program_best = best(program_best, program_run(program, jobs, json_path))
        times, document = module_run(dilemma, jobs)
        module_best = best(module_best, times)
        with open(json_path, encoding="utf-8") as written:
            same = same and written.read() == document
        done += 1
    return program_best, module_best, done, same


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tournament", required=True, help="the dilemma-tournament program")
    parser.add_argument("--module", required=True,
                        help="the folder holding the built dilemma package")
    parser.add_argument("--work", required=True, help="a folder for the program's JSON")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    sys.path.insert(0, options.module)
    import dilemma

    os.makedirs(options.work, exist_ok=True)
    runs = max(1, options.runs)
    print(f"\nPython module against dilemma-tournament: {len(ENTRIES)} entries, {ROUNDS} rounds, "
          f"noise {NOISE}, {REPETITIONS} repetitions, seed {SEED}; best of {runs} runs (up to "
          f"{3 * runs} while a target is missed), the program's whole process\n  against dilemma.tournament() and its data frames (interpreter start "
          "and import not counted); the target is on wall time")
    print(f"  {'':24} {'program wall / CPU':>19} {'module wall / CPU':>19} {'overhead':>9}"
          f"{'runs':>6}")
    all_met = all_same = True
    for label, jobs, targeted in (("--jobs 1", 1, True),
                                  (f"default jobs ({os.cpu_count()})", None, False)):
        program_best, module_best, done, same = compare(options.tournament, dilemma, jobs, runs,
                                                        options.work, targeted)
        extra = overhead(program_best, module_best)
        met = extra < TARGET
        verdict = "(no target)"
        if targeted:
            all_met = all_met and met
            verdict = f"(target: under {TARGET * 100:.0f} %): {'met' if met else 'MISSED'}"
        all_same = all_same and same
        print(f"  {label:24} {program_best[0] * 1000:7.0f} / {program_best[1] * 1000:6.0f} ms "
              f"{module_best[0] * 1000:7.0f} / {module_best[1] * 1000:6.0f} ms "
              f"{extra * 100:7.1f} % {done:5} {verdict}")
    print(f"  the module's JSON document identical to the program's: {'yes' if all_same else 'NO'}")
    return 0 if all_met and all_same else 3


if __name__ == "__main__":
    sys.exit(main())
