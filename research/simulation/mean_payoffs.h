#ifndef DILEMMA_RESEARCH_SIMULATION_MEAN_PAYOFFS_H_
#define DILEMMA_RESEARCH_SIMULATION_MEAN_PAYOFFS_H_

// The matrix of mean payoffs per round of a round robin: what the
// tournament's reports show and what the ecological model grows by.

#include <vector>

#include "research/simulation/round_robin.h"

namespace dilemma {

// The row entry's mean payoff per round against the column entry; against
// itself, the mean of both seats (0 when self-play is off and it never
// met itself). REQUIRES: row, column < results.entries().
double mean_payoff(const round_robin_results& results, size_t row, size_t column);

// payoff_matrix[row][column] is mean_payoff(results, row, column).
using payoff_matrix = std::vector<std::vector<double>>;
payoff_matrix mean_payoff_matrix(const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_MEAN_PAYOFFS_H_
