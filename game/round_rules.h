#ifndef DILEMMA_GAME_ROUND_RULES_H_
#define DILEMMA_GAME_ROUND_RULES_H_

// The rules of one game's rounds, without any dialogue: how a game starts,
// and how a round's two moves are settled. settle_moves() is the core that
// the tournament plays too; settle_round() is the game's round around it,
// with the labels, the histories and the totals that the game shows.

#include <cstdint>

#include "game/match_state.h"

namespace dilemma {

// The values of the current game that no strategy sees.
struct game_tally {
  int32_t total1 = 0, total2 = 0, total_sum = 0;
  move_label label1 = blank_label, label2 = blank_label;  // this round's labels
};

// A fresh run: the values that carry over from game to game (this round's
// moves, the latest payoffs, the labels) go back to what a new match_state
// and game_tally hold. Probabilities and histories are left as they are.
void restart_run(match_state& state, game_tally& tally);

// Game start: clears the totals and the flags, and the last moves go back
// to Cooperate: no rule reads them in round 1, and two defections running
// are two of the same game. Everything else carries over from the previous
// game.
void begin_game(match_state& state, game_tally& tally);

// What the caller knows of the moves it settles: the game's may be any
// value a player typed, the tournament's are always 0 or 1.
enum class move_values { any, zero_or_one };

// Settles a round once both moves are chosen: each player's payoff by
// `pay`, the defection flags and the last moves, all that the move rules
// read. A pair of moves with a value other than 0 or 1 is not looked up:
// both players score the latest payoff found, player 2's of the round
// before. Only the move 1 is a defection. Inline, and for moves 0 and 1
// without a branch, since the tournament settles every round of every
// match here and noisy moves would make a branch unpredictable.
template <move_values values = move_values::any>
inline void settle_moves(match_state& state, const payoff_table& pay) {
  constexpr bool zero_or_one = values == move_values::zero_or_one;
  const int32_t move1 = state.choice1;
  const int32_t move2 = state.choice2;
  if (zero_or_one || ((move1 | move2) & ~1) == 0) {
    state.score1 = payoff_of(pay, move1, move2);
    state.score2 = payoff_of(pay, move2, move1);
  } else {
    state.score1 = state.score2;
  }
  // For 0 and 1 the move is its own defection count.
  const auto defection = [](int32_t move) {
    return zero_or_one ? move : static_cast<int32_t>(move == defect);
  };
  const int32_t defects1 = defection(move1);
  const int32_t defects2 = defection(move2);
  state.twice1 |= defects1 & defection(state.last1);
  state.twice2 |= defects2 & defection(state.last2);
  state.defected1 |= defects1;
  state.defected2 |= defects2;
  state.last1 = move1;
  state.last2 = move2;
}

// The game's whole round: the labels (a move other than 0 or 1 keeps the
// previous label), the histories at slot `*mega` (skipped when `mega` is
// null or the histories are full), settle_moves() by the game's payoffs,
// and both totals.
void settle_round(match_state& state, game_tally& tally, int32_t* mega);

}  // namespace dilemma

#endif  // DILEMMA_GAME_ROUND_RULES_H_
