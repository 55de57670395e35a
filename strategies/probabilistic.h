#ifndef DILEMMA_STRATEGIES_PROBABILISTIC_H_
#define DILEMMA_STRATEGIES_PROBABILISTIC_H_

// The move rules that decide with random draws. Each decision takes one
// fresh draw x, 0 <= x < 1, from `draws`; a draw is taken only where the rule
// says. Probabilities are used as typed: values at or beyond 0 and 1 simply
// make the outcome certain, and a not-a-number compares false.

#include <cstdint>

#include "console/random_draws.h"
#include "game/match_state.h"

namespace dilemma {

// Every round: Defect when x >= 0.5, otherwise Cooperate.
void random_choice(match_state& state, random_decisions& draws, int32_t player);

// Round 1: the move drawn at setup stands, nothing is drawn. Later: one draw
// every round; after the opponent cooperated, Cooperate when x < p, after it
// defected, Cooperate when x < q, otherwise Defect; after any other value the
// previous move stands.
void stochastic(match_state& state, random_decisions& draws, int32_t player, int32_t i);

// Round 1: Cooperate. Later: after the opponent defected, one draw, and
// Cooperate when forgive >= x, otherwise Defect; after anything else, the
// opponent's last move copied unchanged, with no draw.
void titfortat_forgiveness(match_state& state, random_decisions& draws, int32_t player,
                           int32_t i);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_PROBABILISTIC_H_
