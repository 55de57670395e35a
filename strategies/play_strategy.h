#ifndef DILEMMA_STRATEGIES_PLAY_STRATEGY_H_
#define DILEMMA_STRATEGIES_PLAY_STRATEGY_H_

// The game's dispatch: the move rule of a strategy's menu code.

#include <cstdint>

#include "strategies/move_rule.h"

namespace dilemma {

// Lets the rule of strategy `code` (its row's, with the row's default
// parameters) choose `player`'s move for round `i`. Codes without a rule
// (10, the history listing; anything no row has) do nothing, and so does
// the interactive rule (9) when `context` has no chooser.
void play_strategy(const strategy_context& context, int32_t code, int32_t player, int32_t i);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_PLAY_STRATEGY_H_
