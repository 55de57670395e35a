// Tests for strategies/memory_one: the chance that each previous outcome
// (own move first) and the first round select, the draw taken only for a
// chance strictly between 0 and 1, and the move written only to the
// player's own cell.

#include "strategies/memory_one.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::scripted_draws;

constexpr int32_t C = cooperate;
constexpr int32_t D = defect;
// The largest draw, 1 - 2^-24.
constexpr float top_draw = 16777215.0f / 16777216.0f;

struct memory_one_case {
  const char* name;
  memory_one_probabilities chances;  // cc, cd, dc, dd, open
  int32_t i;
  int32_t own_last, opponent_last;
  float x;  // the scripted draw, if one is taken
  int32_t move;
  int draws_taken;
};

const memory_one_case cases[] = {
    // Round 1: the opening chance, whatever the last moves hold.
    {"open 1", {0, 0, 0, 0, 1}, 1, D, D, 0.5f, C, 0},
    {"open 0", {1, 1, 1, 1, 0}, 1, C, C, 0.5f, D, 0},
    {"open 1/2, low draw", {1, 1, 1, 1, 0.5f}, 1, C, C, 0.25f, C, 1},
    {"open 1/2, draw at the chance", {1, 1, 1, 1, 0.5f}, 1, C, C, 0.5f, D, 1},
    // Later rounds: each outcome selects its own chance.
    {"CC selects cc", {1, 0, 0, 0, 0}, 2, C, C, 0.5f, C, 0},
    {"CD selects cd", {0, 1, 0, 0, 0}, 2, C, D, 0.5f, C, 0},
    {"DC selects dc", {0, 0, 1, 0, 0}, 2, D, C, 0.5f, C, 0},
    {"DD selects dd", {0, 0, 0, 1, 0}, 7, D, D, 0.5f, C, 0},
    {"CC, cc 0", {0, 1, 1, 1, 1}, 2, C, C, 0.5f, D, 0},
    {"CD, cd 0", {1, 0, 1, 1, 1}, 3, C, D, 0.5f, D, 0},
    {"DC, dc 0", {1, 1, 0, 1, 1}, 4, D, C, 0.5f, D, 0},
    {"DD, dd 0", {1, 1, 1, 0, 1}, 5, D, D, 0.5f, D, 0},
    // A chance strictly between 0 and 1: one draw, cooperate below it.
    {"cd 1/3, draw below", {1, 1.0f / 3, 0, 0, 1}, 2, C, D, 0.3f, C, 1},
    {"cd 1/3, draw above", {1, 1.0f / 3, 0, 0, 1}, 2, C, D, 0.34f, D, 1},
    {"dd tiny, draw 0", {0, 0, 0, 1e-30f, 1}, 2, D, D, 0.0f, C, 1},
    {"cc near 1, top draw", {top_draw, 0, 0, 0, 1}, 2, C, C, top_draw, D, 1},
    {"extort2 dc 1/3", {8.0f / 9, 0.5f, 1.0f / 3, 0, 1}, 2, D, C, 0.2f, C, 1},
};

TEST(MemoryOneTest, ChancesByOutcome) {
  for (const memory_one_case& c : cases) {
    for (int32_t player : {1, 2}) {
      const std::string tag = std::string(c.name) + ", player " + std::to_string(player);
      match_state state;
      const int32_t before_other = 4242;
      if (player == 1) {
        state.last1 = c.own_last;
        state.last2 = c.opponent_last;
        state.choice1 = 1 - c.move;
        state.choice2 = before_other;
      } else {
        state.last2 = c.own_last;
        state.last1 = c.opponent_last;
        state.choice2 = 1 - c.move;
        state.choice1 = before_other;
      }
      scripted_draws draws;
      for (int k = 0; k < c.draws_taken; ++k) draws.add(c.x);
      memory_one(state, draws, c.chances, player, c.i);
      EXPECT_EQ(c.move, player == 1 ? state.choice1 : state.choice2) << tag;
      EXPECT_EQ(before_other, player == 1 ? state.choice2 : state.choice1) << tag;
      EXPECT_EQ(c.draws_taken, draws.calls) << tag;
      EXPECT_EQ(0u, draws.remaining()) << tag;
    }
  }
}

// Tit for tat's and Pavlov's members over every outcome: no draw at all.
TEST(MemoryOneTest, DeterministicMembersDrawNothing) {
  const memory_one_probabilities tft{1, 0, 1, 0, 1};
  const memory_one_probabilities pavlov{1, 0, 0, 1, 1};
  for (int32_t own : {C, D}) {
    for (int32_t opponent : {C, D}) {
      match_state state;
      state.last1 = own;
      state.last2 = opponent;
      scripted_draws draws;
      memory_one(state, draws, tft, 1, 2);
      EXPECT_EQ(opponent, state.choice1);
      memory_one(state, draws, pavlov, 1, 2);
      EXPECT_EQ(own == opponent ? C : D, state.choice1);
      EXPECT_EQ(0, draws.calls);
    }
  }
}

}  // namespace
}  // namespace dilemma
