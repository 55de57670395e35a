/*
 * Both entry points run choose, which picks one of five chances from the round number and the
 * state's last moves, then turns it into a move.
 */
#include "strategies/memory_one.h"

#include "console/require.h"
#include "strategies/move_rule.h"

namespace dilemma {

namespace {

// The one body of both entry points, inlined into each.
inline void choose(match_state& state, random_decisions& draws,
                   const memory_one_probabilities& chances, int32_t player, int32_t i) {
  DILEMMA_REQUIRE(is_player(player));
  const int32_t own_last = player == 1 ? state.last1 : state.last2;
  const int32_t opponent_last = player == 1 ? state.last2 : state.last1;
  float chance = chances.open;
  if (i > 1) {
    if (own_last == cooperate) {
      // For player 2 after it played C and player 1 played D, this picks cd, since its own move
      // comes first.
      chance = opponent_last == cooperate ? chances.cc : chances.cd;
    } else {
      chance = opponent_last == cooperate ? chances.dc : chances.dd;
    }
  }
  int32_t& choice = player == 1 ? state.choice1 : state.choice2;
  // The certain cases are tested first because a needless draw would shift the sequence for every
  // later draw. Otherwise a chance of 0.3 cooperates on a draw of 0.25.
  if (chance == 1.0f) {
    choice = cooperate;
  } else if (chance == 0.0f) {
    choice = defect;
  } else {
    choice = draws.draw() < chance ? cooperate : defect;
  }
}

}  // namespace

void memory_one(match_state& state, random_decisions& draws,
                const memory_one_probabilities& chances, int32_t player, int32_t i) {
  choose(state, draws, chances, player, i);
}

void play_memory_one(const strategy_context& context, const strategy_parameters& own,
                     int32_t player, int32_t i) {
  choose(context.state, context.draws, own.memory_one, player, i);
}

}  // namespace dilemma
