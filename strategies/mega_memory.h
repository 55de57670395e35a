#ifndef DILEMMA_STRATEGIES_MEGA_MEMORY_H_
#define DILEMMA_STRATEGIES_MEGA_MEMORY_H_

// The interactive rule: the user picks the player's move after seeing how
// often the opponent's position has defected and cooperated in every round
// of the run so far.

#include <cstdint>

#include "game/match_state.h"
#include "strategies/move_chooser.h"

namespace dilemma {

// What the rule keeps for the whole run: the counts of its last call and
// the last answer, which a null answer (a lone comma) leaves in place.
struct mega_memory_state {
  int32_t sum_mem1_d = 0;
  int32_t sum_mem1_c = 0;
  int32_t sum_mem2_d = 0;
  int32_t sum_mem2_c = 0;
  int32_t answer = -1;
};

// Counts both histories, asks `chooser` with the opponent's counts and sets
// the player's move from the answer: 0 Cooperate, 1 Defect, 3 the opponent's
// more frequent move (Cooperate on a tie), 4 the opposite (Defect on a tie).
// Any other answer leaves the move as it was. A player other than 1 or 2
// only counts.
void mega_memory(match_state& state, mega_memory_state& memory, move_chooser& chooser,
                 int32_t player);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_MEGA_MEMORY_H_
