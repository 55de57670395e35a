#ifndef DILEMMA_TOURNAMENT_BOXPLOT_SVG_H_
#define DILEMMA_TOURNAMENT_BOXPLOT_SVG_H_

// Each entry's mean payoff per round over the repetitions, as box plots.

#include <string>

#include "research/simulation/round_robin.h"

namespace dilemma {

// A standalone SVG document with one box plot per entry, in rank order,
// over its per-repetition means: the box from the first to the third
// quartile (one rect element per entry, the figure's only rects), a line at
// the median, whiskers to the most extreme values within 1.5 interquartile
// ranges of the box, a diamond at the mean, and a dot at the minimum and
// the maximum when they lie beyond the whiskers. Its size does not grow
// with the number of repetitions. A value axis, the names below, a title
// and the run's settings.
std::string format_boxplot(const run_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_BOXPLOT_SVG_H_
