// Tests for strategies/probabilistic: each rule against scripted draws,
// counting the draws that it takes.

#include "strategies/probabilistic.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/move_letter.h"
#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::scripted_draws;
using test_support::move_letter;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// The largest draw, 1 - 2^-24, and the one just below one half.
constexpr float top_draw = 16777215.0f / 16777216.0f;
constexpr float below_half = 8388607.0f / 16777216.0f;

TEST(RandomChoiceTest, HalfAndAboveDefects) {
  static const struct {
    float x;
    int32_t move;
  } cases[] = {
      {0.0f, 0}, {below_half, 0}, {0.5f, 1}, {0.75f, 1}, {top_draw, 1}, {0.25f, 0},
  };
  for (const auto& c : cases) {
    for (int32_t before : {0, 1, 9999}) {
      match_state state;
      state.choice1 = state.choice2 = before;
      scripted_draws draws{c.x, c.x};
      random_choice(state, draws, 1);
      EXPECT_EQ(c.move, state.choice1) << "player 1, x = " << c.x << ", before " << before;
      EXPECT_EQ(before, state.choice2) << "player 1, x = " << c.x;
      state.choice1 = before;
      random_choice(state, draws, 2);
      EXPECT_EQ(c.move, state.choice2) << "player 2, x = " << c.x << ", before " << before;
      EXPECT_EQ(before, state.choice1) << "player 2, x = " << c.x;
      EXPECT_EQ(2, draws.calls) << "x = " << c.x;
    }
  }
}

// One case of stochastic or titfortat_forgiveness for player 1; the mirrored
// case is run for player 2 from the same numbers.
struct rule_case {
  const char* name;
  int32_t i;
  int32_t opponent_last;
  float p, q, forgive;
  float x;  // the only scripted draw
  int32_t before;
  int32_t move;
  int draws_taken;
};

using rule_function = void (*)(match_state&, random_decisions&, int32_t, int32_t);

void run_cases(rule_function rule, const rule_case* begin, const rule_case* end) {
  for (const rule_case* c = begin; c != end; ++c) {
    const std::string tag = std::string(c->name) + " (last " + std::to_string(c->opponent_last) +
                            ", x = " + std::to_string(c->x) + ")";
    match_state state;
    state.choice1 = c->before;
    state.choice2 = 4242;
    state.last2 = c->opponent_last;
    state.last1 = 1 - c->opponent_last;  // the player's own last move is never read
    state.p1 = c->p;
    state.q1 = c->q;
    state.forgive1 = c->forgive;
    state.p2 = state.q2 = state.forgive2 = 0.5f;
    scripted_draws draws{c->x};
    rule(state, draws, 1, c->i);
    EXPECT_EQ(c->move, state.choice1) << "player 1: " << tag;
    EXPECT_EQ(4242, state.choice2) << "player 1: " << tag;
    EXPECT_EQ(c->draws_taken, draws.calls) << "player 1: " << tag;

    match_state mirrored;
    mirrored.choice2 = c->before;
    mirrored.choice1 = 4242;
    mirrored.last1 = c->opponent_last;
    mirrored.last2 = 1 - c->opponent_last;
    mirrored.p2 = c->p;
    mirrored.q2 = c->q;
    mirrored.forgive2 = c->forgive;
    mirrored.p1 = mirrored.q1 = mirrored.forgive1 = 0.5f;
    scripted_draws mirrored_draws{c->x};
    rule(mirrored, mirrored_draws, 2, c->i);
    EXPECT_EQ(c->move, mirrored.choice2) << "player 2: " << tag;
    EXPECT_EQ(4242, mirrored.choice1) << "player 2: " << tag;
    EXPECT_EQ(c->draws_taken, mirrored_draws.calls) << "player 2: " << tag;
  }
}

TEST(StochasticTest, Decisions) {
  static const rule_case cases[] = {
      // Round 1: the move drawn at setup stands and nothing is drawn.
      {"round 1", 1, 0, 1, 1, 0, 0.0f, 1, 1, 0},
      {"round 1", 1, 1, 0, 0, 0, 0.9f, 0, 0, 0},
      {"round 1", 1, 9999, 0, 0, 0, 0.9f, 9999, 9999, 0},
      // After a cooperation p decides, after a defection q; strictly below.
      {"p", 2, 0, 0.3f, 0.9f, 0, 0.2f, 1, 0, 1},
      {"p", 2, 0, 0.3f, 0.9f, 0, 0.3f, 0, 1, 1},
      {"p", 2, 0, 0.3f, 0.0f, 0, 0.29f, 1, 0, 1},
      {"q", 5, 1, 0.9f, 0.3f, 0, 0.2f, 1, 0, 1},
      {"q", 5, 1, 0.9f, 0.3f, 0, 0.3f, 0, 1, 1},
      {"q", 10, 1, 0.0f, 0.3f, 0, 0.29f, 1, 0, 1},
      // p = 1 and q = 0 is tit for tat.
      {"p=1 q=0", 2, 0, 1, 0, 0, 0.0f, 1, 0, 1},
      {"p=1 q=0", 2, 0, 1, 0, 0, top_draw, 1, 0, 1},
      {"p=1 q=0", 2, 1, 1, 0, 0, 0.0f, 0, 1, 1},
      {"p=1 q=0", 2, 1, 1, 0, 0, top_draw, 0, 1, 1},
      // Both 0: always Defect; both 1: always Cooperate.
      {"p=q=0", 3, 0, 0, 0, 0, 0.0f, 0, 1, 1},
      {"p=q=0", 3, 1, 0, 0, 0, 0.0f, 0, 1, 1},
      {"p=q=1", 3, 0, 1, 1, 0, top_draw, 1, 0, 1},
      {"p=q=1", 3, 1, 1, 1, 0, top_draw, 1, 0, 1},
      // Beyond 1 acts as 1, below 0 as 0.
      {"p=1.5", 4, 0, 1.5f, -0.5f, 0, top_draw, 1, 0, 1},
      {"q=-0.5", 4, 1, 1.5f, -0.5f, 0, 0.0f, 0, 1, 1},
      {"q=5", 4, 1, 0, 5, 0, top_draw, 1, 0, 1},
      // Not a number compares false: Defect.
      {"p=nan", 6, 0, nan, 1, 0, 0.0f, 0, 1, 1},
      {"q=nan", 6, 1, 1, nan, 0, 0.0f, 0, 1, 1},
      // Another opponent's value: the draw is made, the move stands.
      {"last 9999", 2, 9999, 1, 1, 0, 0.0f, 1, 1, 1},
      {"last 9999", 2, 9999, 0, 0, 0, 0.9f, 0, 0, 1},
      {"last -1", 8, -1, 1, 1, 0, 0.0f, 9999, 9999, 1},
  };
  run_cases(stochastic, std::begin(cases), std::end(cases));
}

TEST(TitForTatForgivenessTest, Decisions) {
  static const rule_case cases[] = {
      // Round 1: Cooperate, no draw, whatever came before.
      {"round 1", 1, 1, 0, 0, -1, 0.0f, 1, 0, 0},
      {"round 1", 1, 9999, 0, 0, 0, 0.0f, 9999, 0, 0},
      // After a cooperation: Cooperate, no draw.
      {"after C", 2, 0, 0, 0, 0.5f, 0.0f, 1, 0, 0},
      {"after C", 2, 0, 0, 0, -1, 0.9f, 1, 0, 0},
      // After a defection: one draw, forgiven when forgive >= x.
      {"after D", 3, 1, 0, 0, 0.05f, 0.04f, 0, 0, 1},
      {"after D", 3, 1, 0, 0, 0.05f, 0.06f, 0, 1, 1},
      {"after D", 3, 1, 0, 0, 0.5f, 0.5f, 0, 0, 1},
      {"after D", 3, 1, 0, 0, 0.5f, 0.5f + 1.0f / 16777216.0f, 0, 1, 1},
      // Forgiveness 0 still forgives the draw 0.
      {"forgive 0", 4, 1, 0, 0, 0, 0.0f, 1, 0, 1},
      {"forgive 0", 4, 1, 0, 0, 0, 1.0f / 16777216.0f, 0, 1, 1},
      // 1 or more forgives every defection, a percentage such as 5 too.
      {"forgive 1", 5, 1, 0, 0, 1, top_draw, 1, 0, 1},
      {"forgive 5", 5, 1, 0, 0, 5, top_draw, 1, 0, 1},
      // Negative: plain tit for tat.
      {"forgive -1", 6, 1, 0, 0, -1, 0.0f, 0, 1, 1},
      {"forgive -1", 6, 0, 0, 0, -1, 0.0f, 1, 0, 0},
      {"forgive nan", 6, 1, 0, 0, nan, 0.0f, 0, 1, 1},
      // Another value is copied unchanged, without a draw.
      {"last 9999", 7, 9999, 0, 0, 1, 0.0f, 0, 9999, 0},
      {"last -5", 10, -5, 0, 0, 1, 0.0f, 1, -5, 0},
  };
  run_cases(titfortat_forgiveness, std::begin(cases), std::end(cases));
}

TEST(ProbabilisticTest, OtherPlayerNumbersDrawAndWriteNothing) {
  for (int32_t player : {0, 3, -1}) {
    match_state state;
    state.choice1 = state.choice2 = 7777;
    state.last1 = state.last2 = 1;
    state.p1 = state.p2 = state.q1 = state.q2 = 1;
    scripted_draws draws;
    random_choice(state, draws, player);
    stochastic(state, draws, player, 2);
    titfortat_forgiveness(state, draws, player, 1);
    titfortat_forgiveness(state, draws, player, 2);
    EXPECT_EQ(7777, state.choice1) << "player " << player;
    EXPECT_EQ(7777, state.choice2) << "player " << player;
    EXPECT_EQ(0, draws.calls) << "player " << player;
  }
}

// Over a game, stochastic with p = 1 and q = 0 answers each opponent's move
// with the same move, one draw per round from round 2.
TEST(StochasticTest, PlaysTitForTatFromRoundTwo) {
  const std::string opponent = "CDDCDCCDDC";
  match_state state;
  state.p1 = 1;
  state.q1 = 0;
  state.choice1 = 1;  // drawn at setup
  scripted_draws draws;
  for (int k = 0; k < 9; ++k) draws.add(k % 2 == 0 ? 0.0f : top_draw);
  std::string moves;
  for (int32_t i = 1; i <= 10; ++i) {
    stochastic(state, draws, 1, i);
    moves += move_letter(state.choice1);
    state.last2 = opponent[static_cast<size_t>(i - 1)] == 'D' ? 1 : 0;
  }
  EXPECT_EQ("DCDDCDCCDD", moves);
  EXPECT_EQ(9, draws.calls);
}

}  // namespace
}  // namespace dilemma
