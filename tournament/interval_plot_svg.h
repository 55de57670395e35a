#ifndef DILEMMA_TOURNAMENT_INTERVAL_PLOT_SVG_H_
#define DILEMMA_TOURNAMENT_INTERVAL_PLOT_SVG_H_

// Each entry's mean payoff per round and its 95% interval, one row per
// entry in rank order: the form of format_boxplot (tournament/
// boxplot_svg.h) for more entries than box plots can show.

#include <string>

#include "research/reports/svg_canvas.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

std::string format_interval_plot(const run_setup& setup, const round_robin_results& results,
                                 figure_size size = {});

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_INTERVAL_PLOT_SVG_H_
