#ifndef DILEMMA_STRATEGIES_REACTIVE_H_
#define DILEMMA_STRATEGIES_REACTIVE_H_

// The deterministic move rules. Each writes only the move cell of `player`
// (choice1 for 1, choice2 for 2) and nothing at all for another number;
// where a rule does not write, the player's previous move stands. `i` is the
// round number, 1 to 10.

#include <cstdint>

#include "game/match_state.h"

namespace dilemma {

// Always Defect.
void alld(match_state& state, int32_t player);

// Always Cooperate.
void allc(match_state& state, int32_t player);

// Round 1: the opening move stands. Later: copies the opponent's last move,
// whatever value it holds.
void titfortat(match_state& state, int32_t player, int32_t i);

// Round 1: the opening move stands. Later: switches after a strictly lower
// payoff than the opponent's, cooperates after mutual defection (payoffs 1
// and 1), and otherwise repeats its move.
void pavlov(match_state& state, int32_t player, int32_t i);

// Cooperates until the opponent has defected in two rounds running in this
// game, then defects for the rest of it.
void titfortwotats(match_state& state, int32_t player);

// Cooperates until the opponent has defected in this game, then defects for
// the rest of it.
void spiteful(match_state& state, int32_t player);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_REACTIVE_H_
