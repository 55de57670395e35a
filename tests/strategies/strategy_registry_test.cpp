// Tests for strategies/strategy_registry: rows that say their moves do not
// depend on a draw, names and menu codes that tell rows apart, and codes
// that no row has.

#include "strategies/strategy_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/round_rules.h"
#include "strategies/play_strategy.h"

namespace dilemma {
namespace {

// Draws that all return one value and count the calls.
class constant_draws : public random_decisions {
 public:
  explicit constant_draws(float value) : value_(value) {}
  float draw() override {
    ++calls;
    return value_;
  }
  int calls = 0;

 private:
  float value_;
};

// The parameter sets to try for a row: its defaults, and each of its
// parameters set to every certain value (0 and 1, or every opening).
std::vector<strategy_parameters> parameter_sets(const strategy_row& row) {
  std::vector<strategy_parameters> sets{row.defaults};
  for (const parameter_row& parameter : row.parameters) {
    for (const strategy_parameters& base : std::vector<strategy_parameters>(sets)) {
      strategy_parameters changed = base;
      if (parameter.kind == parameter_kind::opening) {
        for (opening_choice opening :
             {opening_choice::cooperate, opening_choice::defect, opening_choice::random}) {
          changed.opening = opening;
          sets.push_back(changed);
        }
      } else {
        for (float value : {0.0f, 1.0f}) {
          parameter.set(changed, value);
          sets.push_back(changed);
        }
      }
    }
  }
  return sets;
}

// Both players' moves over a game of `row` with `own` (player 1) against
// `opponent` with its defaults, every draw returning `x`.
std::vector<int32_t> game_moves(const strategy_row& row, const strategy_parameters& own,
                                const strategy_row& opponent, float x) {
  constexpr int32_t rounds = 10;
  match_state state;
  game_tally tally;
  constant_draws draws(x);
  const strategy_context context{state, draws, nullptr, nullptr};
  restart_run(state, tally);
  begin_game(state, tally);
  apply_setup_answers(state, 1, row.asks, setup_answers_of(own), draws);
  apply_setup_answers(state, 2, opponent.asks, setup_answers_of(opponent.defaults), draws);
  std::vector<int32_t> moves;
  for (int32_t i = 1; i <= rounds; ++i) {
    row.rule(context, own, 1, i);
    opponent.rule(context, opponent.defaults, 2, i);
    settle_round(state, tally, nullptr);
    moves.push_back(state.last1);
    moves.push_back(state.last2);
  }
  return moves;
}

// A row that says its moves do not depend on a draw with these parameters
// plays the same game whatever the draws return (the lowest and the
// highest draw), against every row whose defaults do not depend on one.
TEST(StrategyRegistryTest, RowsThatDoNotDrawPlayAlikeWhateverTheDraws) {
  for (const strategy_row& row : strategy_rows()) {
    for (const strategy_parameters& own : parameter_sets(row)) {
      if (row.draws(own)) continue;
      for (const strategy_row& opponent : strategy_rows()) {
        if (opponent.draws(opponent.defaults)) continue;
        const std::string tag = "code " + std::to_string(row.code) + " " + std::string(row.name) +
                                " against code " + std::to_string(opponent.code);
        EXPECT_EQ(game_moves(row, own, opponent, 0.0f), game_moves(row, own, opponent, 0.99999994f))
            << tag;
      }
    }
  }
}

// An entry's name or a menu code picks one row.
TEST(StrategyRegistryTest, NamesAndMenuCodesAreEachOnesOwn) {
  std::set<std::string> names;
  std::set<int32_t> menu_codes;
  for (const strategy_row& row : strategy_rows()) {
    if (!row.name.empty()) {
      EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    }
    if (!row.menu_line.empty()) {
      EXPECT_TRUE(menu_codes.insert(row.code).second) << row.code;
    }
  }
}

// A code without a row plays nothing, takes no answers and draws nothing;
// neither does the interactive rule where nobody answers it.
TEST(StrategyRegistryTest, CodesWithoutARuleLeaveTheMove) {
  for (int32_t code : {-1, 0, 9, 10, 12, 99, 1000}) {
    match_state state;
    state.choice1 = 4242;
    constant_draws draws(0.5f);
    const strategy_context context{state, draws, nullptr, nullptr};
    for (int32_t i = 1; i <= 3; ++i) play_strategy(context, code, 1, i);
    EXPECT_EQ(4242, state.choice1) << code;
    EXPECT_EQ(0, draws.calls) << code;
    EXPECT_EQ(setup_question::none, rule_row(code).asks) << code;
  }
}

}  // namespace
}  // namespace dilemma
