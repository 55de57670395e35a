#ifndef DILEMMA_DRIVER_ROUND_RULES_H_
#define DILEMMA_DRIVER_ROUND_RULES_H_

// The rules of one game's rounds, without any dialogue: which procedure
// plays a strategy code, and how a round's two moves update the labels, the
// defection logs and flags, the histories, the payoffs and the totals. The
// game loop writes its header, round lines and report around these; the
// tournament plays the very same rules without them.

#include <cstdint>
#include <vector>

#include "console/console_io.h"
#include "console/random_draws.h"
#include "driver/match_state.h"
#include "strategies/mega_memory.h"

namespace dilemma {

// The values of the current game that no strategy sees.
struct game_tally {
  // REQUIRES: rounds >= 1.
  explicit game_tally(int32_t rounds)
      : defects1(static_cast<size_t>(rounds)), defects2(static_cast<size_t>(rounds)) {}

  int32_t total1 = 0, total2 = 0, total_sum = 0;
  // Entry k - 1 is 1 if the player defected in round k of this game.
  std::vector<int32_t> defects1, defects2;
  move_label label1 = blank_label, label2 = blank_label;  // this round's labels
};

// What a strategy procedure may need besides the match state. `memory` and
// `io` serve the interactive strategy (code 9) only and may be null where
// it is never played.
struct strategy_context {
  match_state& state;
  random_decisions& draws;
  mega_memory_state* memory = nullptr;
  console_io* io = nullptr;
};

// Game start: clears the totals, the logs and the flags and sets the four
// payoffs. Everything else carries over from the previous game.
void begin_game(match_state& state, game_tally& tally);

// Lets the procedure of strategy `code` choose `player`'s move for round `i`.
// Codes without a procedure (10, or outside 1 to 11) do nothing.
void play_strategy(strategy_context& context, int32_t code, int32_t player, int32_t i);

// Settles round `i` once both moves are chosen: labels and logs (a move
// other than 0 or 1 keeps the previous label and logs nothing), the
// histories at slot `*mega` (skipped when `mega` is null or the histories
// are full), the flags, both payoffs and totals, and the last moves.
void settle_round(match_state& state, game_tally& tally, int32_t i, int32_t* mega);

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_ROUND_RULES_H_
