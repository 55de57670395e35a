#ifndef DILEMMA_EVOLVE_SHARE_BOUNDS_H_
#define DILEMMA_EVOLVE_SHARE_BOUNDS_H_

// The least and the most an entry's count, summed over every state of some
// Moran runs, can be: a step moves one individual at most, so a count of
// c at the start is at least c - t and at most min(N, c + t) after t
// steps, and a run that fixed at step s (without mutation) has its fixed
// entry at N there, so at least N - (s - t) after t steps. A shard file's
// count sums are checked against them.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "evolve/moran.h"

namespace dilemma {

// The bounds of every entry's sum over `runs` of a population of
// `population` that starts from `counts`, with or without mutation. Costs
// O(runs log runs + entries log runs). REQUIRES: every count at most
// `population`; each run's fixed entry -1 or an entry, and -1 with
// mutation; at most 10^9 steps a run.
class share_bounds {
 public:
  share_bounds(const std::vector<uint32_t>& counts, uint64_t population, bool mutating,
               std::span<const moran_run> runs);

  // The least and the most entry e's sum can be. REQUIRES: e < entries.
  std::array<long double, 2> of(size_t e) const { return {lows_[e], highs_[e]}; }

 private:
  std::vector<long double> lows_, highs_;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SHARE_BOUNDS_H_
