#ifndef DILEMMA_DRIVER_SETUP_DIALOGUES_H_
#define DILEMMA_DRIVER_SETUP_DIALOGUES_H_

// The questions that follow a player's menu code before a game starts, and
// the listing of both players' recorded moves (menu code 10).

#include <cstdint>

#include "console/console_io.h"
#include "console/random_draws.h"
#include "driver/match_state.h"
#include "strategies/mega_memory.h"

namespace dilemma {

// What the dialogues read and write. All references must outlive it.
struct dialogue_context {
  match_state& state;
  console_io& io;
  random_decisions& draws;
  mega_memory_state& memory;
};

// Asks the opening move of a tit-for-tat or Pavlov player until it gets 0 or
// 1 (stored as typed), 8888 (a random move) or 9999 (the Mega Memory
// dialogue, whose unrecognised answer leaves 9999 standing).
void choose_first_move(dialogue_context& context, int32_t player);

// Asks y, p and q of the stochastic strategy, stores them as typed, and
// draws the first-round move: Cooperate when the draw is below y.
void input_probabilities(dialogue_context& context, int32_t player, float& y);

// Asks the forgiveness probability and stores it as typed.
void input_forgiveness(dialogue_context& context, int32_t player);

// Lists the recorded slots 1 to mega - 1 of both histories, player 1 first.
void print_history(record_writer& out, const match_state& state, int32_t mega);

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_SETUP_DIALOGUES_H_
