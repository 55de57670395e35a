#ifndef DILEMMA_TOURNAMENT_BOXPLOT_SVG_H_
#define DILEMMA_TOURNAMENT_BOXPLOT_SVG_H_

// Each entry's mean payoff per round over the repetitions: box plots for a
// few entries, a sorted interval plot for many.

#include <cstddef>
#include <string>

#include "research/reports/svg_canvas.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// The most entries drawn as box plots; more make an interval plot.
constexpr size_t max_box_plots = 25;

// A standalone SVG document with a title and the run's settings, its value
// axis spanning what one round can pay (the smallest to the largest of R,
// S, T, P), whatever the results, so that runs with other seeds draw on
// the same axis; the values at its marks all with the same decimals. Each
// strategy drawn in its colour, with the marker of its variant when
// another name in the figure has that colour (research/reports/
// strategy_looks.h; the variants follow the entries' order, not the
// ranking, so a name looks the same whatever its rank).
//
// Up to max_box_plots entries: one box plot per entry, in rank order, over
// its per-repetition means: the box from the first to the third quartile
// (one rect element per entry, class "box", the figure's only rects), a
// line at the median, whiskers to the most extreme values within 1.5
// interquartile ranges of the box, the entry's marker at the mean, and a
// small circle (class "outlier") at the minimum and the maximum when they
// lie beyond the whiskers; names slanted below.
//
// More entries: one row per entry (a group of class "entry"), best at the
// top, with its mean as a marker and its 95% interval as a line (none from
// a single repetition), the values along the bottom; names at the left.
//
// Its size does not grow with the number of repetitions. It is `size`
// when given, every text kept inside it; otherwise at most 680 wide.
// When rows or boxes are closer than 14 pixels only every k-th is named
// (k = 2, 5, 10, 20, ... from rank 1), each label led by its rank.
std::string format_boxplot(const run_setup& setup, const round_robin_results& results,
                           figure_size size = {});

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_BOXPLOT_SVG_H_
