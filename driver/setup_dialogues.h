#ifndef DILEMMA_DRIVER_SETUP_DIALOGUES_H_
#define DILEMMA_DRIVER_SETUP_DIALOGUES_H_

// The questions that follow a player's menu code before a game starts, and
// the listing of both players' recorded moves (menu code 10).

#include <cstdint>

#include "console/console_io.h"
#include "console/random_draws.h"
#include "game/match_state.h"
#include "strategies/mega_memory.h"
#include "strategies/move_chooser.h"

namespace dilemma {

// What the dialogues read and write. All references must outlive it.
struct dialogue_context {
  match_state& state;
  console_io& io;
  random_decisions& draws;
  mega_memory_state& memory;
  move_chooser& chooser;
};

// Asks the questions that strategy `code`'s row names, if any, and applies
// the answers through apply_setup_answers(). A null answer keeps the value
// the question had before: the player's move, its p, q and forgiveness, and
// `y`, which only the game loop holds.
//   opening:       asked until it is 0 or 1, 8888 (a random move) or 9999
//                  (the Mega Memory dialogue, whose unrecognised answer
//                  leaves 9999 standing as the move);
//   probabilities: y, p and q;
//   forgiveness:   the forgiveness probability.
void ask_setup_answers(dialogue_context& context, int32_t player, int32_t code, float& y);

// Lists the recorded slots 1 to mega - 1 of both histories, player 1 first.
void print_history(record_writer& out, const match_state& state, int32_t mega);

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_SETUP_DIALOGUES_H_
