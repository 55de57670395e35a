// Tests for game/setup_answers: what each strategy's answers set, which
// draws they take, and that the other player is left alone.

#include "game/setup_answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::scripted_draws;

constexpr int32_t untouched_move = 4242;
constexpr float untouched_real = -7.0f;
constexpr float no_draw = -1.0f;  // the case takes no draw

// A state whose setup fields all hold values no answer gives.
match_state marked_state() {
  match_state state;
  state.choice1 = state.choice2 = untouched_move;
  state.p1 = state.p2 = state.q1 = state.q2 = untouched_real;
  state.forgive1 = state.forgive2 = untouched_real;
  return state;
}

struct applied {
  int32_t move;
  float p, q, forgive;
};

// The player's setup fields after applying, and the other player's.
applied own_fields(const match_state& state, int32_t player) {
  return player == 1 ? applied{state.choice1, state.p1, state.q1, state.forgive1}
                     : applied{state.choice2, state.p2, state.q2, state.forgive2};
}

void expect_fields(const applied& expected, const applied& actual, const std::string& tag) {
  EXPECT_EQ(expected.move, actual.move) << tag;
  EXPECT_EQ(expected.p, actual.p) << tag;
  EXPECT_EQ(expected.q, actual.q) << tag;
  EXPECT_EQ(expected.forgive, actual.forgive) << tag;
}

TEST(SetupAnswersTest, EachQuestionSetsItsFieldsWithItsDraw) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using enum setup_question;
  static const struct {
    const char* name;
    setup_question asked;
    opening_choice opening;
    float y, p, q, forgive;
    float draw;  // the one draw the case takes, or no_draw
    applied expected;
  } cases[] = {
      // Opening moves: tit for tat (3) and Pavlov (4). Only a random
      // opening draws: Defect when x >= 0.5.
      {"tft cooperate", opening, opening_choice::cooperate, 0, 0, 0, 0, no_draw,
       {cooperate, untouched_real, untouched_real, untouched_real}},
      {"tft defect", opening, opening_choice::defect, 0, 0, 0, 0, no_draw,
       {defect, untouched_real, untouched_real, untouched_real}},
      {"pavlov cooperate", opening, opening_choice::cooperate, 0, 0, 0, 0, no_draw,
       {cooperate, untouched_real, untouched_real, untouched_real}},
      {"pavlov defect", opening, opening_choice::defect, 0, 0, 0, 0, no_draw,
       {defect, untouched_real, untouched_real, untouched_real}},
      {"tft random 0", opening, opening_choice::random, 0, 0, 0, 0, 0.0f,
       {cooperate, untouched_real, untouched_real, untouched_real}},
      {"tft random below half", opening, opening_choice::random, 0, 0, 0, 0, 0.49999997f,
       {cooperate, untouched_real, untouched_real, untouched_real}},
      {"tft random half", opening, opening_choice::random, 0, 0, 0, 0, 0.5f,
       {defect, untouched_real, untouched_real, untouched_real}},
      {"pavlov random high", opening, opening_choice::random, 0, 0, 0, 0, 0.99f,
       {defect, untouched_real, untouched_real, untouched_real}},

      // Stochastic (8): p and q as given; the first move Cooperate when the
      // draw is below y.
      {"stochastic below y", probabilities, opening_choice::defect, 0.9f, 0.8f, 0.2f, 0.3f, 0.89f,
       {cooperate, 0.8f, 0.2f, untouched_real}},
      {"stochastic at y", probabilities, opening_choice::cooperate, 0.9f, 0.8f, 0.2f, 0.3f, 0.9f,
       {defect, 0.8f, 0.2f, untouched_real}},
      {"stochastic y 0", probabilities, opening_choice::cooperate, 0.0f, 0.5f, 0.5f, 0, 0.0f,
       {defect, 0.5f, 0.5f, untouched_real}},
      {"stochastic y 1", probabilities, opening_choice::cooperate, 1.0f, 0.0f, 1.0f, 0, 0.99999994f,
       {cooperate, 0.0f, 1.0f, untouched_real}},
      {"stochastic y above 1", probabilities, opening_choice::cooperate, 2.5f, -3.0f, 7.0f, 0, 0.5f,
       {cooperate, -3.0f, 7.0f, untouched_real}},
      {"stochastic y not a number", probabilities, opening_choice::cooperate, nan, 0.1f, 0.2f, 0,
       0.0f,
       {defect, 0.1f, 0.2f, untouched_real}},

      // Tit for tat with forgiveness (11): the probability as given, no draw,
      // the move left for round 1's rule.
      {"forgiveness", forgiveness, opening_choice::defect, 0.9f, 0.9f, 0.9f, 0.05f, no_draw,
       {untouched_move, untouched_real, untouched_real, 0.05f}},
      {"forgiveness 0", forgiveness, opening_choice::random, 0, 0, 0, 0.0f, no_draw,
       {untouched_move, untouched_real, untouched_real, 0.0f}},
  };
  const applied other_expected{untouched_move, untouched_real, untouched_real, untouched_real};
  for (const auto& c : cases) {
    for (int32_t player : {1, 2}) {
      const std::string tag = std::string(c.name) + ", player " + std::to_string(player);
      match_state state = marked_state();
      scripted_draws draws;
      if (c.draw != no_draw) draws.add(c.draw);
      setup_answers answers;
      answers.opening = c.opening;
      answers.y = c.y;
      answers.p = c.p;
      answers.q = c.q;
      answers.forgive = c.forgive;
      apply_setup_answers(state, player, c.asked, answers, draws);
      expect_fields(c.expected, own_fields(state, player), tag);
      expect_fields(other_expected, own_fields(state, player == 1 ? 2 : 1), tag);
      EXPECT_EQ(c.draw == no_draw ? 0 : 1, draws.calls) << tag;
    }
  }
}

// Without a question nothing is taken and nothing drawn, whatever the
// answers hold.
TEST(SetupAnswersTest, NoQuestionTakesNothing) {
  const applied untouched{untouched_move, untouched_real, untouched_real, untouched_real};
  for (int32_t player : {1, 2}) {
    const std::string tag = "player " + std::to_string(player);
    match_state state = marked_state();
    scripted_draws draws;
    setup_answers answers;
    answers.opening = opening_choice::random;
    answers.y = answers.p = answers.q = answers.forgive = 0.5f;
    apply_setup_answers(state, player, setup_question::none, answers, draws);
    expect_fields(untouched, own_fields(state, 1), tag);
    expect_fields(untouched, own_fields(state, 2), tag);
    EXPECT_EQ(0, draws.calls) << tag;
  }
}

// Nothing else in the state is an answer: scores, last moves, flags
// and histories are left as they were.
TEST(SetupAnswersTest, LeavesTheRestOfTheState) {
  for (setup_question asked : {setup_question::opening, setup_question::probabilities,
                                setup_question::forgiveness}) {
    match_state state;
    state.last1 = state.last2 = 8888;
    state.score1 = state.score2 = 5;
    state.defected1 = state.defected2 = 1;
    state.twice1 = state.twice2 = 1;
    state.mem1.record(1, defect_label);
    scripted_draws draws;
    if (asked != setup_question::forgiveness) draws.add(0.75f);
    setup_answers answers;
    answers.opening = opening_choice::random;
    apply_setup_answers(state, 1, asked, answers, draws);
    const std::string tag = "question " + std::to_string(static_cast<int>(asked));
    EXPECT_EQ(8888, state.last1) << tag;
    EXPECT_EQ(8888, state.last2) << tag;
    EXPECT_EQ(5, state.score1) << tag;
    EXPECT_EQ(1, state.defected2) << tag;
    EXPECT_EQ(1, state.twice2) << tag;
    EXPECT_EQ(1, state.mem1.defect_count()) << tag;
    EXPECT_EQ(0, state.mem2.defect_count()) << tag;
  }
}

}  // namespace
}  // namespace dilemma
