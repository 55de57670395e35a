#ifndef DILEMMA_TOURNAMENT_PAIR_CHECKS_H_
#define DILEMMA_TOURNAMENT_PAIR_CHECKS_H_

// What a pair's totals over the repetitions imply about the rest of its
// results, so that a shard file whose means or wins contradict its counts
// is refused: at a fixed length the means follow exactly from the counts;
// with random lengths each mean lies within the bounds that the counts and
// the repetitions' lengths allow; wins and draws fit the counts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "research/simulation/round_robin.h"

namespace dilemma {

// The repetitions' lengths, shortest first, in groups of equal length.
class length_profile {
 public:
  // REQUIRES: every length at least 1.
  explicit length_profile(const std::vector<int32_t>& lengths);

  // The lowest and highest mean over the repetitions of one side's payoff
  // per round, when the rounds of all repetitions together ended as
  // `counts` (cc, cd, dc, dd) and each outcome pays `pay`. REQUIRES:
  // counts.rounds() is the sum of the lengths.
  std::array<double, 2> mean_bounds(const std::array<double, 4>& pay,
                                    const outcome_counts& counts) const;

  int32_t longest() const { return groups_.empty() ? 0 : groups_.back().length; }

 private:
  struct group {
    int32_t length;
    uint64_t rounds_before;       // of the shorter groups
    uint64_t repetitions_before;
  };
  // The repetitions that the `rounds` shortest rounds fill, fractions
  // included.
  double repetitions_filled(uint64_t rounds) const;

  std::vector<group> groups_;
  uint64_t rounds_ = 0;
  uint64_t repetitions_ = 0;
};

// Throws shard_error "damaged shard file: WHAT: ..." when the pair's means,
// wins or draws contradict its counts. `identical` says that every
// repetition of the pair plays the same match (deterministic entries, no
// noise, a fixed length). REQUIRES: counts and wins that add up to the
// rounds and repetitions of `setup`.
void check_pair_results(const run_setup& setup, const length_profile& lengths,
                        bool identical, const pair_outcome& pair, const std::string& what);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_PAIR_CHECKS_H_
