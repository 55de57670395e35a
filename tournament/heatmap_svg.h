#ifndef DILEMMA_TOURNAMENT_HEATMAP_SVG_H_
#define DILEMMA_TOURNAMENT_HEATMAP_SVG_H_

// The matrix of mean payoffs as a heatmap.

#include <string>

#include "research/simulation/round_robin.h"

namespace dilemma {

// A standalone SVG document: one cell (one rect element, the figure's only
// rects) per row and column, both in rank order, coloured on a viridis-like
// scale from the least to the most a round can pay (the smallest and the
// largest of R, S, T, P) and labelled with its value in black or white,
// whichever reads better; a colour bar with its values; a title and the
// run's settings. Without self-play the diagonal is an empty grey cell.
// The margins grow with the longest name.
std::string format_svg(const run_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_HEATMAP_SVG_H_
