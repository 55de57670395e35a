#ifndef DILEMMA_TOURNAMENT_MATCH_REPLAY_H_
#define DILEMMA_TOURNAMENT_MATCH_REPLAY_H_

// One match of a tournament played again, move by move (--play): the
// first repetition of the pair of a run's two entries, under the same
// length, seed word and noise seed as the round robin plays it, so that a
// cell of the tournament's results can be seen round by round.

#include <cstdint>
#include <utility>
#include <vector>

#include "research/simulation/round_robin.h"

namespace dilemma {

struct replayed_match {
  // The second entry's place in the round robin: 1, or 0 when both entries
  // play alike, which the round robin would hold as one entry playing
  // against itself.
  uint32_t column = 1;
  match_conditions conditions;
  // Both played moves (after any flip) of every round, player 1's first.
  std::vector<std::pair<int32_t, int32_t>> moves;
};

// Repetition 1 (k = 0) of the match of setup.entries[0] (player 1) and
// setup.entries[1] in a round robin of these two entries with the setup's
// seed, length and noise. REQUIRES: two entries.
replayed_match replay_first_pair(const run_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_MATCH_REPLAY_H_
