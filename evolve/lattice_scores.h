#ifndef DILEMMA_EVOLVE_LATTICE_SCORES_H_
#define DILEMMA_EVOLVE_LATTICE_SCORES_H_

// The score of one cell, as the lattice defines it: the sum over the
// entries it meets, in increasing index, of (games against the entry) x
// (mean payoff against it). For the lattice's updates only.

#include <array>
#include <cstdint>

#include "evolve/lattice.h"

namespace dilemma {

// The most games a cell plays: 8 neighbours and itself.
inline constexpr unsigned kMostGames = 9;

// The score of a cell of entry `own` whose `games` opponents (neighbours,
// and the cell itself with self-interaction) are in `opponents`, which it
// sorts. REQUIRES: games <= kMostGames.
double score_against(const pair_payoffs& payoffs, uint16_t own, uint16_t* opponents,
                     unsigned games);

// Every score a cell of two entries can have, by its entry, the number of
// its neighbours of entry 1 and the number of its neighbours on the
// lattice; self-interaction included as the lattice says.
class two_entry_scores {
 public:
  // REQUIRES: payoffs.entries == 2.
  two_entry_scores(const pair_payoffs& payoffs, bool self);
  // Every score 0, for when there is no such table to make.
  two_entry_scores() = default;

  // REQUIRES: own < 2, ones <= present <= 8.
  double at(uint16_t own, unsigned ones, unsigned present) const {
    return table_[(own * kMostGames + ones) * kMostGames + present];
  }

 private:
  std::array<double, 2 * kMostGames * kMostGames> table_{};
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_SCORES_H_
