"""Score against noise: tit for tat, Pavlov, generous tit for tat and
always-defect in round robins with noise from 0 to 0.1.

    noise_sweep.py [FOLDER] [--table FILE]

Plays one tournament of the four (with self-play, 10 rounds, 1000
repetitions, a fixed seed) at each of 11 noise levels with
dilemma.tournament(), and draws each one's mean payoff per round, with its
95 % confidence interval as a band, against the noise into
FOLDER/noise_sweep.png (default: the folder of this script). --table also
writes the numbers plotted as CSV. Needs the dilemma module on the Python
path and matplotlib.
"""

import argparse
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (after the backend is chosen)
import pandas as pd  # noqa: E402

import dilemma  # noqa: E402

ENTRIES = ["tft", "pavlov", "gtft", "alld"]
LABELS = {"tft": "tit for tat", "pavlov": "Pavlov (win-stay, lose-shift)",
          "gtft": "generous tit for tat (g = 1/3)", "alld": "always defect"}
NOISE_LEVELS = [step / 100 for step in range(11)]
ROUNDS = 10
REPETITIONS = 1000
SEED = 2026


def sweep():
    """One row per noise level and entry: noise, name, mean, ci_low,
    ci_high and cooperation, from that level's ranking."""
    tables = []
    for noise in NOISE_LEVELS:
        ranking = dilemma.tournament(ENTRIES, rounds=ROUNDS, noise=noise,
                                     repetitions=REPETITIONS, seed=SEED).ranking
        tables.append(ranking[["name", "mean", "ci_low", "ci_high", "cooperation"]]
                      .assign(noise=noise))
    table = pd.concat(tables, ignore_index=True)
    return table[["noise", "name", "mean", "ci_low", "ci_high", "cooperation"]]


def plot(table, path):
    """Draws each entry's mean against the noise, its interval as a band."""
    figure, axes = plt.subplots(figsize=(8, 5), dpi=120)
    for name in ENTRIES:
        rows = table[table["name"] == name].sort_values("noise")
        line, = axes.plot(rows["noise"], rows["mean"], marker="o", markersize=4,
                          label=LABELS[name])
        axes.fill_between(rows["noise"], rows["ci_low"], rows["ci_high"],
                          color=line.get_color(), alpha=0.25, linewidth=0)
    axes.set_title(f"Score against noise: round robin with self-play, {ROUNDS} rounds, "
                   f"{REPETITIONS} repetitions", fontsize=11)
    axes.set_xlabel("noise (chance that each chosen move is flipped)")
    axes.set_ylabel("mean payoff per round (band: 95 % interval)")
    axes.margins(x=0.02)
    axes.grid(True, alpha=0.3)
    # Below the axes, where it hides no line.
    axes.legend(loc="upper center", bbox_to_anchor=(0.5, -0.13), ncol=2, frameon=False)
    figure.tight_layout()
    figure.savefig(path, bbox_inches="tight")
    plt.close(figure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.dirname(os.path.abspath(__file__)),
                        help="where noise_sweep.png goes (default: this script's folder)")
    parser.add_argument("--table", help="also write the numbers plotted to this CSV file")
    options = parser.parse_args()
    table = sweep()
    os.makedirs(options.folder, exist_ok=True)
    plot(table, os.path.join(options.folder, "noise_sweep.png"))
    if options.table:
        table.to_csv(options.table, index=False)


if __name__ == "__main__":
    main()
