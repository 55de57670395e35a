#ifndef DILEMMA_RESEARCH_SIMULATION_MATCH_H_
#define DILEMMA_RESEARCH_SIMULATION_MATCH_H_

// One tournament match: two entries play a game of a given number of rounds
// by the program's own strategy procedures and round rules, starting from a
// fresh state, with random decisions from the program's generator seeded for
// this match instead of from the clock. With noise, each chosen move may be
// flipped before it is played; the flips come from a generator of their own,
// so that they leave the strategies' draws where they were.

#include <cstdint>
#include <utility>
#include <vector>

#include "console/random_draws.h"
#include "game/match_state.h"
#include "game/round_rules.h"
#include "research/setup/strategy_spec.h"
#include "strategies/move_rule.h"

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

// How many rounds ended in each pair of moves, the row entry's (player 1's)
// move first.
struct outcome_counts {
  uint64_t cc = 0, cd = 0, dc = 0, dd = 0;
  uint64_t rounds() const { return cc + cd + dc + dd; }
  outcome_counts& operator+=(const outcome_counts& other) {
    cc += other.cc;
    cd += other.cd;
    dc += other.dc;
    dd += other.dd;
    return *this;
  }
  bool operator==(const outcome_counts&) const = default;
};

struct match_result {
  outcome_counts counts;
  // Each player's payoff over the match by the game's own payoffs
  // (game_payoffs), as the game would show its totals.
  int64_t total1 = 0;
  int64_t total2 = 0;
};

// The chance of flipping a move as the noise generator's threshold: a
// 32-bit draw below it flips. 0 for no noise at all, 2^32 for a flip every
// time; in between the chance is rounded to the nearest multiple of 2^-32.
// REQUIRES: 0 <= chance <= 1.
uint64_t noise_threshold(double chance);

// What a match is played under, besides its two entries.
struct match_conditions {
  int32_t rounds = 10;          // REQUIRES: rounds >= 1
  uint32_t seed_word = 0;       // the strategies' generator
  uint64_t noise_threshold = 0; // see noise_threshold(); 0 draws nothing
  uint64_t noise_seed = 0;      // the noise generator's seed
};

// Plays matches one after another, reusing its state between them.
class match_player {
 public:
  // `rounds`: the length of the matches that play() without conditions
  // plays. REQUIRES: rounds >= 1.
  explicit match_player(int32_t rounds = 10);
  // Its context refers to its own members.
  match_player(const match_player&) = delete;
  match_player& operator=(const match_player&) = delete;

  // `first` plays as player 1, `second` as player 2. When `moves` is not
  // null it receives both played moves of every round.
  match_result play(const strategy_spec& first, const strategy_spec& second,
                    const match_conditions& conditions,
                    std::vector<std::pair<int32_t, int32_t>>* moves = nullptr);

  // The same for the constructor's number of rounds, without noise.
  match_result play(const strategy_spec& first, const strategy_spec& second,
                    uint32_t seed_word,
                    std::vector<std::pair<int32_t, int32_t>>* moves = nullptr) {
    match_conditions conditions;
    conditions.rounds = rounds_;
    conditions.seed_word = seed_word;
    return play(first, second, conditions, moves);
  }

 private:
  void set_up(const strategy_spec& spec, int32_t player);
  template <bool noisy, bool remembering>
  outcome_counts play_rounds(const strategy_spec& first, const strategy_spec& second,
                             const match_conditions& conditions,
                             std::vector<std::pair<int32_t, int32_t>>* moves);

  int32_t rounds_;
  match_state state_;
  game_tally start_tally_;  // only for the game's own start of a match
  seeded_decisions draws_;
  move_record records_[2];  // for the rules that remember
  strategy_context context_;
};

// The seed word of repetition `repetition` of the match of entries `row`
// and `column`, from the tournament's seed: the strategies' draws.
uint32_t match_seed_word(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition);

// The seed of the same match's noise generator, from the same values but
// independent of the seed word.
uint64_t match_noise_seed(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_MATCH_H_
