#ifndef DILEMMA_EVOLVE_TRAJECTORY_SVG_H_
#define DILEMMA_EVOLVE_TRAJECTORY_SVG_H_

// The figure of a run: each entry's share of the population against the
// generation (or step), one line per entry in the Okabe-Ito palette, with
// a legend; for Moran with several runs, a second panel with each entry's
// fixation probability and its 95% interval.

#include <string>

#include "evolve/evolution.h"

namespace dilemma {

// The most points drawn of a line: longer trajectories are subsampled
// evenly, the first and last generations always kept.
constexpr size_t max_plotted_points = 1000;

std::string format_trajectory_svg(const evolution& run);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_TRAJECTORY_SVG_H_
