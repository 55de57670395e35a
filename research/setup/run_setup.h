#ifndef DILEMMA_RESEARCH_SETUP_RUN_SETUP_H_
#define DILEMMA_RESEARCH_SETUP_RUN_SETUP_H_

// What a research run plays: its entries, the payoffs, the length of its
// matches and the noise, and how it is repeated, seeded and spread over
// threads. Both programs fill it from their options; the round robin reads
// all of it, the evolution models what their matches need.

#include <cstdint>
#include <vector>

#include "game/match_state.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

// The payoffs of one round: R to both for mutual cooperation, S to a
// cooperator against a defector, T to that defector, P to both for mutual
// defection. They score the moves; no move rule depends on them. By default
// they are the game's own.
struct payoff_values {
  double reward = game_payoffs[outcome_of(cooperate, cooperate)];
  double sucker = game_payoffs[outcome_of(cooperate, defect)];
  double temptation = game_payoffs[outcome_of(defect, cooperate)];
  double punishment = game_payoffs[outcome_of(defect, defect)];
};

// The longest match a continuation probability may give.
constexpr int32_t max_match_length = 100000;

struct run_setup {
  std::vector<strategy_spec> entries;
  int32_t rounds = 10;       // every match's length, unless random_length
  bool random_length = false;
  double continuation = 0;   // with random_length: the chance of one more round, in [0, 1)
  double noise = 0;          // the chance that a chosen move is flipped, in [0, 1]
  payoff_values payoffs;
  bool self_play = true;
  uint64_t repetitions = 100;
  uint64_t seed = 0;
  unsigned jobs = 1;
  // Whether a pair of deterministic entries (is_deterministic()) is played
  // once and counted for every repetition when there is no noise and the
  // length is fixed. The results are the same either way; off for
  // benchmarks and tests only.
  bool cache_deterministic_pairs = true;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_RUN_SETUP_H_
