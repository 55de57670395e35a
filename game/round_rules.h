#ifndef DILEMMA_GAME_ROUND_RULES_H_
#define DILEMMA_GAME_ROUND_RULES_H_

// The rules of one game's rounds, without any dialogue: how a game starts,
// and how a round's two moves update the labels, the defection logs and
// flags, the histories, the payoffs and the totals. The game loop writes its
// header, round lines and report around these; the tournament plays the very
// same rules without them.

#include <cstdint>
#include <vector>

#include "console/require.h"
#include "game/match_state.h"

namespace dilemma {

// The values of the current game that no strategy sees.
struct game_tally {
  // REQUIRES: rounds >= 1.
  explicit game_tally(int32_t rounds)
      : defects1(static_cast<size_t>(rounds)), defects2(static_cast<size_t>(rounds)) {
    DILEMMA_REQUIRE(rounds >= 1);
  }

  int32_t total1 = 0, total2 = 0, total_sum = 0;
  // Entry k - 1 is 1 if the player defected in round k of this game.
  std::vector<int32_t> defects1, defects2;
  move_label label1 = blank_label, label2 = blank_label;  // this round's labels
};

// A fresh run: the values that carry over from game to game (this round's
// and the last round's moves, the payoffs, the labels) go back to what a new
// match_state and game_tally hold. Probabilities and histories are left as
// they are.
void restart_run(match_state& state, game_tally& tally);

// Game start: clears the totals, the logs and the flags and sets the four
// payoffs. Everything else carries over from the previous game.
void begin_game(match_state& state, game_tally& tally);

// Settles round `i` once both moves are chosen: labels and logs (a move
// other than 0 or 1 keeps the previous label and logs nothing), the
// histories at slot `*mega` (skipped when `mega` is null or the histories
// are full), the flags, both payoffs and totals, and the last moves.
void settle_round(match_state& state, game_tally& tally, int32_t i, int32_t* mega);

}  // namespace dilemma

#endif  // DILEMMA_GAME_ROUND_RULES_H_
