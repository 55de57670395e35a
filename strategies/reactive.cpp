/*
 * Turns the payoffs, last moves and defection flags already held in the match state into one
 * player's next move, so those must be up to date before a rule is called.
 */
#include "strategies/reactive.h"

namespace dilemma {

void alld(match_state& state, int32_t player) {
  if (is_player(player)) view_of(state, player).choice = defect;
}

void allc(match_state& state, int32_t player) {
  if (is_player(player)) view_of(state, player).choice = cooperate;
}

void titfortat(match_state& state, int32_t player, int32_t i) {
  if (!is_player(player) || i == 1) return;
  player_view me = view_of(state, player);
  me.choice = me.opponent_last;
}

void pavlov(match_state& state, int32_t player, int32_t i) {
  if (!is_player(player) || i == 1) return;
  player_view me = view_of(state, player);
  if (me.own_score < me.opponent_score) {
    if (me.own_last == defect) me.choice = cooperate;
    else if (me.own_last == cooperate) me.choice = defect;
  }
  // Equal payoffs skip the block above, so 1 and 1 needs a test of its own; a tie at another
  // payoff leaves the move as it was.
  if (me.own_score == 1 && me.opponent_score == 1) me.choice = cooperate;
}

void titfortwotats(match_state& state, int32_t player) {
  if (!is_player(player)) return;
  player_view me = view_of(state, player);
  me.choice = me.opponent_twice == 1 ? defect : cooperate;
}

void spiteful(match_state& state, int32_t player) {
  if (!is_player(player)) return;
  player_view me = view_of(state, player);
  me.choice = me.opponent_defected == 1 ? defect : cooperate;
}

}  // namespace dilemma
