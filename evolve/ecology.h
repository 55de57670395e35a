#ifndef DILEMMA_EVOLVE_ECOLOGY_H_
#define DILEMMA_EVOLVE_ECOLOGY_H_

// The ecological model: an infinite population whose shares x change by
// the replicator map x_i <- x_i (A x)_i / sum_j x_j (A x)_j, where A[i][j]
// is entry i's mean payoff per round against entry j (mean_payoff_matrix()
// of a round robin with self-play).

#include <cstdint>
#include <optional>
#include <vector>

#include "research/simulation/mean_payoffs.h"
#include "research/simulation/work_progress.h"

namespace dilemma {

// A share change at or below this ends the run: the shares have settled.
constexpr double settled_change = 1e-12;
// A strategy whose share falls below this counts as gone.
constexpr double extinction_share = 0.001;

// One generation of the replicator map. When the population's mean payoff
// is 0 (every payoff zero) nothing can grow, and the shares stay.
// REQUIRES: A square of shares.size(), entries >= 0; shares sum to 1.
std::vector<double> ecology_generation(const payoff_matrix& a, const std::vector<double>& shares);

struct ecology_result {
  // trajectory[t]: the shares after t generations, t = 0 the start.
  std::vector<std::vector<double>> trajectory;
  // The first generation at which each entry's share was below
  // extinction_share; nothing when it never was. The start counts.
  std::vector<std::optional<uint64_t>> fell_below;
  bool settled = false;  // ended before `generations` because nothing moved
};

// Runs the map from `initial` (proportions, normalised here) for
// `generations` generations or until no share changes by more than
// settled_change. `stop`, when not null, ends the run with work_stopped at
// the next generation once a stop is asked for. Throws out_of_memory when
// the trajectory would take more than `most_bytes`. REQUIRES: initial not
// all zero, none negative.
ecology_result run_ecology(const payoff_matrix& a, const std::vector<double>& initial,
                           uint64_t generations, const work_progress* stop = nullptr,
                           uint64_t most_bytes = UINT64_MAX);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_ECOLOGY_H_
