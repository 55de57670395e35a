/*
 * Follows a population's shares from generation to generation under the replicator map. The run
 * scales the start to sum to 1, then feeds each result back into the map, storing every accepted
 * generation and noting when an entry first becomes too small. It ends at the requested count,
 * when the shares settle, or by an exception on a stop request or a full memory budget.
 */
#include "evolve/ecology.h"

#include <cmath>
#include <numeric>
#include <string>

#include "research/setup/usage_error.h"
#include "research/simulation/memory_need.h"

namespace dilemma {

std::vector<double> ecology_generation(const payoff_matrix& a, const std::vector<double>& shares) {
  const size_t n = shares.size();
  std::vector<double> grown(n);
  double total = 0;
  for (size_t i = 0; i < n; ++i) {
    double fitness = 0;
    for (size_t j = 0; j < n; ++j) fitness += a[i][j] * shares[j];
    // With payoffs {{3, 0}, {5, 1}} and shares of 0.5 each, the fitnesses are 1.5 and 3, the
    // products 0.75 and 1.5, and the new shares 1/3 and 2/3.
    grown[i] = shares[i] * fitness;
    total += grown[i];
  }
  // Avoids dividing by zero; the unchanged shares then make run_ecology() report a settled run.
  if (total <= 0) return shares;
  for (double& share : grown) share /= total;
  return grown;
}

ecology_result run_ecology(const payoff_matrix& a, const std::vector<double>& initial,
                           uint64_t generations, const work_progress* stop,
                           uint64_t most_bytes) {
  ecology_result result;
  // The rows that `most_bytes` holds, each a vector of its own.
  const uint64_t most_rows = most_bytes / (initial.size() * sizeof(double) + sizeof(initial));
  const double sum = std::accumulate(initial.begin(), initial.end(), 0.0);
  std::vector<double> shares = initial;
  for (double& share : shares) share /= sum;
  result.fell_below.resize(shares.size());
  const auto note_extinctions = [&](uint64_t generation) {
    for (size_t i = 0; i < shares.size(); ++i) {
      // The test asks whether a generation is present, not whether it is nonzero, so a mark at
      // generation 0 is kept. An entry that recovers keeps its first mark too.
      if (!result.fell_below[i] && shares[i] < extinction_share) result.fell_below[i] = generation;
    }
  };
  result.trajectory.push_back(shares);
  note_extinctions(0);
  for (uint64_t t = 1; t <= generations; ++t) {
    check_stop(stop);
    std::vector<double> next = ecology_generation(a, shares);
    double change = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
      change = std::max(change, std::fabs(next[i] - shares[i]));
    }
    // The settled generation is not stored: settling at t = 1 leaves only the start in the
    // trajectory.
    if (change <= settled_change) {
      result.settled = true;
      break;
    }
    shares = std::move(next);
    if (result.trajectory.size() >= most_rows) {
      throw out_of_memory("the trajectory of " + count_text(shares.size(), "entry", "entries") +
                          " over " + std::to_string(generations) + " generations outgrew the " +
                          size_text(most_bytes) + " left for it at generation " +
                          std::to_string(t));
    }
    result.trajectory.push_back(shares);
    // Must follow the update of `shares`, which the lambda reads by reference.
    note_extinctions(t);
  }
  return result;
}

}  // namespace dilemma
