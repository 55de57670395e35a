#ifndef DILEMMA_TOURNAMENT_REPORT_H_
#define DILEMMA_TOURNAMENT_REPORT_H_

// What a tournament's results say: a ranking of the entries, the matrix of
// mean payoffs per round, and the same results as CSV and as an SVG heatmap.

#include <cstdint>
#include <string>
#include <vector>

#include "tournament/round_robin.h"

namespace dilemma {

struct standing {
  size_t entry = 0;
  int64_t total = 0;     // payoff over every match, both seats against itself
  uint64_t rounds = 0;   // rounds behind that total
  uint64_t wins = 0;     // matches against other entries with a higher payoff
  uint64_t draws = 0;
  uint64_t losses = 0;
  double mean() const { return rounds == 0 ? 0.0 : static_cast<double>(total) / rounds; }
};

// The entries ranked by mean payoff per round, then total, then the order in
// which they were named.
std::vector<standing> rank_entries(const tournament_setup& setup,
                                   const round_robin_results& results);

// The row entry's mean payoff per round against the column entry; against
// itself, the mean of both seats.
double mean_payoff(const tournament_setup& setup, const round_robin_results& results,
                   size_t row, size_t column);

// The ranking table and the matrix, as printed on standard output.
std::string format_report(const tournament_setup& setup, const round_robin_results& results);

// One header line, then one row per pair (each entry against itself too).
std::string format_csv(const tournament_setup& setup, const round_robin_results& results);

// The matrix as a standalone SVG document.
std::string format_svg(const tournament_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_REPORT_H_
