#ifndef DILEMMA_TOURNAMENT_ROUND_ROBIN_H_
#define DILEMMA_TOURNAMENT_ROUND_ROBIN_H_

// Every pair of entries, each entry also against itself, plays a number of
// repetitions of a match. The work is split over threads; every match has
// its own seed, so the results do not depend on how many threads ran.

#include <atomic>
#include <cstdint>
#include <vector>

#include "console/require.h"
#include "tournament/strategy_spec.h"

namespace dilemma {

struct tournament_setup {
  std::vector<strategy_spec> entries;
  int32_t rounds = 10;
  uint64_t repetitions = 100;
  uint64_t seed = 0;
  unsigned jobs = 1;
};

// The matches of one pair, the row entry playing as player 1.
struct pair_outcome {
  int64_t row_total = 0;
  int64_t column_total = 0;
  uint64_t row_wins = 0;
  uint64_t column_wins = 0;
  uint64_t draws = 0;
};

class round_robin_results {
 public:
  explicit round_robin_results(size_t entries)
      : entries_(entries), pairs_(entries * (entries + 1) / 2) {}

  size_t entries() const { return entries_; }
  // REQUIRES: row <= column < entries().
  pair_outcome& pair(size_t row, size_t column) { return pairs_[index(row, column)]; }
  const pair_outcome& pair(size_t row, size_t column) const {
    return pairs_[index(row, column)];
  }

 private:
  size_t index(size_t row, size_t column) const {
    DILEMMA_REQUIRE(row <= column && column < entries_);
    return row * entries_ - row * (row - 1) / 2 + (column - row);
  }

  size_t entries_;
  std::vector<pair_outcome> pairs_;
};

// Plays the whole tournament on the calling thread and up to setup.jobs - 1
// more; threads the system refuses are done without. `matches_done`, when
// not null, counts the matches played so far, for a progress display on
// another thread. Throws std::bad_alloc when memory runs out.
round_robin_results play_round_robin(const tournament_setup& setup,
                                     std::atomic<uint64_t>* matches_done = nullptr);

// The number of matches play_round_robin() plays.
uint64_t match_count(const tournament_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_ROUND_ROBIN_H_
