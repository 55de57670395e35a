/*
 * Turns one kind of setup answer into match state: a first move, stored probabilities, or both. A
 * draw is taken only for a random opening or for the stochastic strategy's first move, so which
 * question is asked also decides where later draws start.
 */
#include "game/setup_answers.h"

#include "console/require.h"

namespace dilemma {

namespace {

int32_t opening_move(opening_choice opening, random_decisions& draws) {
  if (opening == opening_choice::cooperate) return cooperate;
  if (opening == opening_choice::defect) return defect;
  return draws.draw() >= 0.5f ? defect : cooperate;
}

}  // namespace

void apply_setup_answers(match_state& state, int32_t player, setup_question asked,
                         const setup_answers& answers, random_decisions& draws) {
  DILEMMA_REQUIRE(is_player(player));
  // Tournaments apply answers before every match: no view is built here.
  int32_t& choice = player == 1 ? state.choice1 : state.choice2;
  switch (asked) {
    case setup_question::opening:
      choice = opening_move(answers.opening, draws);
      break;
    case setup_question::probabilities:
      (player == 1 ? state.p1 : state.p2) = answers.p;
      (player == 1 ? state.q1 : state.q2) = answers.q;
      // The comparison is strict, so a draw equal to y defects: y = 0.25 with a draw of 0.25 gives
      // Defect.
      choice = draws.draw() < answers.y ? cooperate : defect;
      break;
    case setup_question::forgiveness:
      (player == 1 ? state.forgive1 : state.forgive2) = answers.forgive;
      break;
    case setup_question::none:
      break;
  }
}

}  // namespace dilemma
