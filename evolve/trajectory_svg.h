#ifndef DILEMMA_EVOLVE_TRAJECTORY_SVG_H_
#define DILEMMA_EVOLVE_TRAJECTORY_SVG_H_

// The figure of a run: each entry's share of the population against the
// generation (or step), and for Moran a second panel of estimates with
// their 95% intervals (evolve/estimate_panel.h): the fixation
// probabilities over several runs, or with mutation the time-averaged
// shares.
//
// Colours follow the names (research/reports/strategy_looks.h). The legend
// names at most legend_limit entries, those with the largest final share,
// and ends with "others (N)"; the other entries are drawn first, as thin
// light grey lines under the named ones. When the evolution has a band
// (several runs), each named entry's mean share over the runs is a solid
// line in a translucent band of its 95% interval, with run 1's trajectory
// as a faint thin line; the rest are grey mean lines.

#include <string>

#include "evolve/evolution.h"
#include "research/reports/svg_canvas.h"

namespace dilemma {

// The most points drawn of a line: longer trajectories are subsampled
// evenly, the first and last generations always kept.
constexpr size_t max_plotted_points = 1000;

// The figure, fitted to `size` when given: the plots take the room the
// heading, axes and legend leave; when even the smallest plots would not
// fit, the whole figure is scaled down into the size, every text within it.
std::string format_trajectory_svg(const evolution& run, figure_size size = {});

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_TRAJECTORY_SVG_H_
