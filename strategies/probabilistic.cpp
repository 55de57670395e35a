/*
 * Three rules that choose by random draws and write the move through view_of. A player other than
 * 1 or 2 returns before drawing, so the state and the draws stay untouched.
 */
#include "strategies/probabilistic.h"

namespace dilemma {

void random_choice(match_state& state, random_decisions& draws, int32_t player) {
  if (!is_player(player)) return;
  float x = draws.draw();
  view_of(state, player).choice = x >= 0.5f ? defect : cooperate;
}

void stochastic(match_state& state, random_decisions& draws, int32_t player, int32_t i) {
  if (!is_player(player) || i == 1) return;
  player_view me = view_of(state, player);
  // Drawn before the opponent's move is looked at, so a later round uses one draw whichever branch
  // follows.
  float x = draws.draw();
  if (me.opponent_last == cooperate) me.choice = x < me.p ? cooperate : defect;
  else if (me.opponent_last == defect) me.choice = x < me.q ? cooperate : defect;
}

void titfortat_forgiveness(match_state& state, random_decisions& draws, int32_t player,
                           int32_t i) {
  if (!is_player(player)) return;
  player_view me = view_of(state, player);
  if (i == 1) {
    me.choice = cooperate;
    return;
  }
  if (me.opponent_last == defect) {
    float x = draws.draw();
    me.choice = me.forgive >= x ? cooperate : defect;
  } else {
    me.choice = me.opponent_last;
  }
}

}  // namespace dilemma
