#ifndef DILEMMA_STRATEGIES_MEMORY_ONE_H_
#define DILEMMA_STRATEGIES_MEMORY_ONE_H_

// The memory-one family, which the research programs offer beside the
// menu's strategies: the chance of cooperating depends only on the previous
// round's outcome. Tit for tat is (1, 0, 1, 0) opening with cooperation,
// Pavlov (1, 0, 0, 1); generous tit for tat and the zero-determinant
// extortioners are members too.

#include <cstdint>

#include "console/random_draws.h"
#include "game/match_state.h"

namespace dilemma {

// A code that no menu offers, for the research programs' entries.
constexpr int32_t memory_one_code = 100;

// Chances of cooperating after each outcome of the previous round, the
// player's own move first, and in round 1.
struct memory_one_probabilities {
  float cc = 1, cd = 0, dc = 1, dd = 0;
  float open = 1;
};

// Chooses `player`'s move for round `i` (round 1 by `open`, later rounds by
// the outcome of the state's last moves): cooperate when a draw falls below
// the chance. A chance of exactly 0 or 1 draws nothing, so a deterministic
// member plays, and leaves the draws, exactly like the rule it equals.
// REQUIRES: player is 1 or 2; every chance in [0, 1].
void memory_one(match_state& state, random_decisions& draws,
                const memory_one_probabilities& chances, int32_t player, int32_t i);

// The same in the shape of the strategy table's rules (move_rule.h), with
// the chances of `own`: the research match calls it for every move, so it
// has the rule's body inlined rather than calling memory_one().
struct strategy_context;
struct strategy_parameters;
void play_memory_one(const strategy_context& context, const strategy_parameters& own,
                     int32_t player, int32_t i);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_MEMORY_ONE_H_
