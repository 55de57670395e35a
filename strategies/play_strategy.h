#ifndef DILEMMA_STRATEGIES_PLAY_STRATEGY_H_
#define DILEMMA_STRATEGIES_PLAY_STRATEGY_H_

// Which procedure plays a strategy's menu code.

#include <cstdint>

#include "console/random_draws.h"
#include "game/match_state.h"
#include "strategies/mega_memory.h"
#include "strategies/move_chooser.h"

namespace dilemma {

// What the rules that decide on their own use. Both references must outlive it.
struct strategy_context {
  match_state& state;
  random_decisions& draws;
};

// Lets the procedure of strategy `code` choose `player`'s move for round `i`.
// Codes without a procedure here (9, the interactive choice; 10; anything
// outside 1 to 11) do nothing.
void play_strategy(const strategy_context& context, int32_t code, int32_t player, int32_t i);

// The same for every code, code 9 asking `chooser` and keeping its answer in
// `memory`.
void play_strategy(const strategy_context& context, mega_memory_state& memory,
                   move_chooser& chooser, int32_t code, int32_t player, int32_t i);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_PLAY_STRATEGY_H_
