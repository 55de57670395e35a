"""Cooperators and defectors on a lattice: the kaleidoscope that grows
from a single defector, and the cooperators' share for a few temptations.

    spatial_figures.py [FOLDER] [--program DILEMMA_EVOLVE]

The classic spatial game: payoffs R = 1, S = 0, T = B, P = 0, every cell
playing its eight neighbours and itself, and every generation each cell
taking the strategy of the best-scoring cell around it.

- FOLDER/spatial_kaleidoscope.png: a 99 x 99 lattice with fixed edges, of
  cooperators but for one defector in the centre, at B = 1.85, after
  KALEIDOSCOPE_GENERATION generations, as dilemma-evolve --frames draws
  it (blue: cooperator that stays one, red: defector that stays one,
  yellow: newly a defector, green: newly a cooperator).
- FOLDER/spatial_shares.png: the cooperators' share, generation by
  generation, from 90 % cooperators placed at random on a 200 x 200
  periodic lattice, from dilemma.spatial(), for one B in each of four
  ranges whose bounds are ratios of counts of neighbours (8/5, 5/3, 9/5,
  2): within a range every B plays the same game.

Needs the dilemma module on the Python path, matplotlib, and the
dilemma-evolve program (default: the one on the PATH).
"""

import argparse
import os
import shutil
import subprocess
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (after the backend is chosen)

import dilemma  # noqa: E402

KALEIDOSCOPE_SIZE = 99
KALEIDOSCOPE_GENERATION = 80
KALEIDOSCOPE_TEMPTATION = 1.85
TEMPTATIONS = [1.55, 1.7, 1.85, 2.1]
SHARES_SIZE = 200
SHARES_GENERATIONS = 200
SEED = 2026


def kaleidoscope(program, path):
    """Draws the lattice after KALEIDOSCOPE_GENERATION generations with the
    program's own --frames, and keeps that frame."""
    with tempfile.TemporaryDirectory() as work:
        frames = os.path.join(work, "frames")
        subprocess.run(
            [program, "spatial", f"--size={KALEIDOSCOPE_SIZE}", "--boundary=fixed", "--self",
             f"--temptation={KALEIDOSCOPE_TEMPTATION}", "--start=centre",
             f"--generations={KALEIDOSCOPE_GENERATION}",
             f"--every={KALEIDOSCOPE_GENERATION}", "--cell-pixels=5", f"--frames={frames}",
             "--seed=1", "allc", "alld"],
            check=True, stdout=subprocess.DEVNULL)
        last = sorted(name for name in os.listdir(frames) if name.endswith(".png"))[-1]
        shutil.copyfile(os.path.join(frames, last), path)


def shares(path):
    """Plots the cooperators' share against the generation, one line per B."""
    figure, axes = plt.subplots(figsize=(8, 4.5), dpi=120)
    for temptation in TEMPTATIONS:
        run = dilemma.spatial({"allc": 9, "alld": 1}, size=SHARES_SIZE,
                              generations=SHARES_GENERATIONS, self_play=True,
                              temptation=temptation, seed=SEED)
        axes.plot(run.trajectory.index, run.trajectory["allc"], label=f"B = {temptation}")
    axes.set_title(f"Cooperators on a {SHARES_SIZE} x {SHARES_SIZE} lattice "
                   "(payoffs 1, 0, B, 0; Moore neighbourhood with self-play; best update)",
                   fontsize=10)
    axes.set_xlabel("generation")
    axes.set_ylabel("share of cooperators")
    axes.set_ylim(0, 1)
    axes.grid(True, alpha=0.3)
    axes.legend(loc="center right", frameon=False)  # where no line runs
    figure.tight_layout()
    figure.savefig(path, bbox_inches="tight")
    plt.close(figure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.dirname(os.path.abspath(__file__)),
                        help="where the pictures go (default: this script's folder)")
    parser.add_argument("--program", default=shutil.which("dilemma-evolve") or "dilemma-evolve",
                        help="the dilemma-evolve program (default: the one on the PATH)")
    options = parser.parse_args()
    os.makedirs(options.folder, exist_ok=True)
    kaleidoscope(options.program, os.path.join(options.folder, "spatial_kaleidoscope.png"))
    shares(os.path.join(options.folder, "spatial_shares.png"))


if __name__ == "__main__":
    main()
