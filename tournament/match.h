#ifndef DILEMMA_TOURNAMENT_MATCH_H_
#define DILEMMA_TOURNAMENT_MATCH_H_

// One tournament match: two entries play a game of a given number of rounds
// by the program's own strategy procedures and round rules, starting from a
// fresh state, with random decisions from the program's generator seeded for
// this match instead of from the clock.

#include <cstdint>
#include <utility>
#include <vector>

#include "console/random_draws.h"
#include "game/match_state.h"
#include "game/round_rules.h"
#include "strategies/play_strategy.h"
#include "tournament/strategy_spec.h"

namespace dilemma {

// Random decisions from a seeded generator: one draw per decision, no clock.
class seeded_decisions : public random_decisions {
 public:
  seeded_decisions();
  // Rebuilds the generator's state from `seed_word`.
  void reseed(uint32_t seed_word);
  float draw() override { return generator_.draw_uniform(); }

 private:
  random_generator generator_;
};

struct match_result {
  int32_t total1 = 0;  // the first entry's payoff over the match
  int32_t total2 = 0;
};

// Plays matches one after another, reusing its state between them.
class match_player {
 public:
  // REQUIRES: rounds >= 1.
  explicit match_player(int32_t rounds);

  // `first` plays as player 1, `second` as player 2. When `moves` is not
  // null it receives both moves of every round.
  match_result play(const strategy_spec& first, const strategy_spec& second,
                    uint32_t seed_word,
                    std::vector<std::pair<int32_t, int32_t>>* moves = nullptr);

 private:
  void set_up(const strategy_spec& spec, int32_t player);

  int32_t rounds_;
  match_state state_;
  game_tally tally_;
  seeded_decisions draws_;
  strategy_context context_;
};

// The seed word of repetition `repetition` of the match of entries `row`
// and `column`, from the tournament's seed.
uint32_t match_seed_word(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_MATCH_H_
