#ifndef DILEMMA_GAME_SETUP_ANSWERS_H_
#define DILEMMA_GAME_SETUP_ANSWERS_H_

// The answers a player gives before a game, and what they set: the opening
// move of tit for tat and Pavlov, y, p and q of the stochastic strategy, and
// the forgiveness probability of tit for tat with forgiveness. The game asks
// for them in its dialogues, the tournament takes them from its entries;
// both apply them here, with the same draws.

#include <cstdint>

#include "console/random_draws.h"
#include "game/match_state.h"

namespace dilemma {

// How a tit-for-tat or Pavlov player opens.
enum class opening_choice {
  cooperate,
  defect,
  random,  // one draw x: Defect when x >= 0.5, otherwise Cooperate
};

struct setup_answers {
  opening_choice opening = opening_choice::cooperate;  // codes 3 and 4
  float y = 0, p = 0, q = 0;                           // code 8
  float forgive = 0;                                   // code 11
};

// Applies the answers that strategy `code` takes to `player`:
//   3, 4: the first-round move from `opening` (a random opening draws once);
//   8:    p and q, and the first-round move from one draw x: Cooperate when
//         x < y, otherwise Defect;
//   11:   the forgiveness probability.
// Values are stored as given. Other codes take no answers and draw nothing.
// REQUIRES: player is 1 or 2.
void apply_setup_answers(match_state& state, int32_t player, int32_t code,
                         const setup_answers& answers, random_decisions& draws);

}  // namespace dilemma

#endif  // DILEMMA_GAME_SETUP_ANSWERS_H_
