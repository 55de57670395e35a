#ifndef DILEMMA_GAME_ROUND_RULES_H_
#define DILEMMA_GAME_ROUND_RULES_H_

// The rules of one game's rounds, without any dialogue: how a game starts,
// and how a round's two moves are settled. settle_moves() is the core that
// the tournament plays too: both payoffs, the defection flags and the last
// moves, all that the move rules read. settle_round() is the game's round
// around it: the labels, the histories and the totals that the game shows.

#include <cstdint>

#include "game/match_state.h"

namespace dilemma {

// The values of the current game that no strategy sees.
struct game_tally {
  int32_t total1 = 0, total2 = 0, total_sum = 0;
  move_label label1 = blank_label, label2 = blank_label;  // this round's labels
};

// A fresh run: the values that carry over from game to game (this round's
// and the last round's moves, the latest payoffs, the labels) go back to what a new
// match_state and game_tally hold. Probabilities and histories are left as
// they are.
void restart_run(match_state& state, game_tally& tally);

// Game start: clears the totals and the flags. Everything else carries over
// from the previous game.
void begin_game(match_state& state, game_tally& tally);

// Settles round `i` of a game once both moves are chosen: each player's
// payoff by `pay` (look_up_payoff(): a move other than 0 or 1 leaves the
// latest payoff found), the defection flags (only the move 1 is a
// defection; two rounds running means this round and the one before it in
// the same game, so round 1 does not look back at the game before), and the
// last moves. Inline and without a branch, since the tournament settles
// every round of every match here.
inline void settle_moves(match_state& state, const payoff_table& pay, int32_t i) {
  const int32_t move1 = state.choice1;
  const int32_t move2 = state.choice2;
  look_up_payoff(state, pay, move1, move2);
  state.score1 = state.score;
  look_up_payoff(state, pay, move2, move1);
  state.score2 = state.score;

  const int32_t defects1 = static_cast<int32_t>(move1 == defect);
  const int32_t defects2 = static_cast<int32_t>(move2 == defect);
  const int32_t looks_back = static_cast<int32_t>(i > 1);
  state.twice1 |= defects1 & static_cast<int32_t>(state.last1 == defect) & looks_back;
  state.twice2 |= defects2 & static_cast<int32_t>(state.last2 == defect) & looks_back;
  state.defected1 |= defects1;
  state.defected2 |= defects2;
  state.last1 = move1;
  state.last2 = move2;
}

// The game's whole round `i`: the labels (a move other than 0 or 1 keeps
// the previous label), the histories at slot `*mega` (skipped when `mega`
// is null or the histories are full), settle_moves() by the game's
// payoffs, and both totals.
void settle_round(match_state& state, game_tally& tally, int32_t i, int32_t* mega);

}  // namespace dilemma

#endif  // DILEMMA_GAME_ROUND_RULES_H_
