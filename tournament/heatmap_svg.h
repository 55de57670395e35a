#ifndef DILEMMA_TOURNAMENT_HEATMAP_SVG_H_
#define DILEMMA_TOURNAMENT_HEATMAP_SVG_H_

// The matrix of mean payoffs as a heatmap.

#include <string>

#include "research/reports/svg_canvas.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// A standalone SVG document: rows and columns in rank order, each cell
// coloured on a viridis-like scale from the least to the most a round can
// pay (the smallest and the largest of R, S, T, P); a colour bar with its
// values; a title and the run's settings. Without self-play the diagonal
// is an empty grey cell.
//
// Its size: `size` when given (every text kept inside it, names cut short
// with an ellipsis, subtitle lines dropped when it is too small for
// them), otherwise cells 46 pixels wide up to a figure 680 wide (a page's
// width), cells shrinking beyond. Names take at most a quarter of the
// width.
//
// Up to 150 entries each cell is one rect element (class "cell"), the
// figure's only rects. Up to 25 entries, when the cells are wide enough,
// each holds its value in black or white, whichever reads better. When the
// cells are closer than 14 pixels (the labels' line) only every k-th row
// and column is named, k = 2, 5, 10, 20, 50, ..., from rank 1, each label
// led by its rank ("21. tft") and marked on the edge of the matrix.
// Above 150 entries a rect per cell would make a document of megabytes
// that no one can see at a page's width: the cells are averaged in square
// blocks of at least 2 pixels, each block's colour taken to one of 64
// levels, and each run of blocks of one level along a row is one rect
// (class "run").
std::string format_svg(const run_setup& setup, const round_robin_results& results,
                       figure_size size = {});

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_HEATMAP_SVG_H_
