/*
 * Reads mean payoffs out of round-robin results, singly or as a full square matrix.
 */
#include "research/simulation/mean_payoffs.h"

namespace dilemma {

double mean_payoff(const round_robin_results& results, size_t row, size_t column) {
  if (row == column) {
    const pair_outcome& pair = results.pair(row, row);
    return (pair.row_mean + pair.column_mean) / 2;
  }
  // Each pair is read with its smaller index as the row: entry 2 against entry 0 is the column
  // side of pair(0, 2).
  if (row < column) return results.pair(row, column).row_mean;
  return results.pair(column, row).column_mean;
}

payoff_matrix mean_payoff_matrix(const round_robin_results& results) {
  const size_t n = results.entries();
  payoff_matrix matrix(n, std::vector<double>(n));
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = 0; column < n; ++column) {
      matrix[row][column] = mean_payoff(results, row, column);
    }
  }
  return matrix;
}

}  // namespace dilemma
