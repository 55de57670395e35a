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

// Which answers a strategy takes; none takes more than one kind.
enum class setup_question {
  none,
  opening,        // tit for tat and Pavlov
  probabilities,  // y, p and q of the stochastic strategy
  forgiveness,    // tit for tat with forgiveness
};

struct setup_answers {
  opening_choice opening = opening_choice::cooperate;
  float y = 0, p = 0, q = 0;
  float forgive = 0;
};

// Applies to `player` the answers that `asked` names:
//   opening:       the first-round move from `opening` (a random opening
//                  draws once);
//   probabilities: p and q, and the first-round move from one draw x:
//                  Cooperate when x < y, otherwise Defect;
//   forgiveness:   the forgiveness probability.
// Values are stored as given. With none, nothing is taken or drawn.
// REQUIRES: player is 1 or 2.
void apply_setup_answers(match_state& state, int32_t player, setup_question asked,
                         const setup_answers& answers, random_decisions& draws);

}  // namespace dilemma

#endif  // DILEMMA_GAME_SETUP_ANSWERS_H_
