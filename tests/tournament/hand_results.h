#ifndef DILEMMA_TESTS_TOURNAMENT_HAND_RESULTS_H_
#define DILEMMA_TESTS_TOURNAMENT_HAND_RESULTS_H_

// Tournament results written by hand, for testing the reports' arithmetic
// without playing a match.

#include <cstdint>
#include <string>
#include <vector>

#include "research/simulation/round_robin.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

inline run_setup setup_named(const std::vector<std::string>& names, int32_t rounds,
                                    uint64_t repetitions, bool self_play = true) {
  run_setup setup;
  for (const std::string& name : names) setup.entries.push_back(parse_strategy_spec(name));
  setup.rounds = rounds;
  setup.repetitions = repetitions;
  setup.self_play = self_play;
  setup.seed = 7;
  return setup;
}

inline void set_pair(round_robin_results& results, size_t row, size_t column,
                     outcome_counts counts, double row_mean, double column_mean,
                     uint64_t row_wins, uint64_t column_wins, uint64_t draws) {
  pair_outcome& pair = results.pair(row, column);
  pair.counts = counts;
  pair.row_mean = row_mean;
  pair.column_mean = column_mean;
  pair.row_wins = row_wins;
  pair.column_wins = column_wins;
  pair.draws = draws;
}

// ALLD, ALLC and tit for tat, 10 rounds, 3 repetitions, the default payoffs
// (R=3, S=0, T=5, P=1). Each match, from the move rules:
//   alld-alld  D D every round:           1 and 1 per round
//   alld-allc  D C every round:           5 and 0
//   alld-tft   D C, then D D nine times:  (5 + 9) / 10 = 1.4 and 9 / 10 = 0.9
//   allc-allc, allc-tft, tft-tft  C C:    3 and 3
// Counts over the 3 repetitions, the row's move first: alld-tft has 3 DC
// and 27 DD. Every repetition plays alike, so each entry's mean in every
// repetition is its score:
//   with self-play     alld (1 + 5 + 1.4) / 3 = 7.4 / 3, allc (0 + 3 + 3) / 3 = 2,
//                      tft (0.9 + 3 + 3) / 3 = 2.3
//   without self-play  alld (5 + 1.4) / 2 = 3.2, allc (0 + 3) / 2 = 1.5,
//                      tft (0.9 + 3) / 2 = 1.95
// ALLD wins all six of its matches against the others; ALLC and tit for tat
// draw their three.
inline round_robin_results alld_allc_tft(bool self_play) {
  round_robin_results results(3, 3);
  if (self_play) {
    set_pair(results, 0, 0, {0, 0, 0, 30}, 1, 1, 0, 0, 3);
    set_pair(results, 1, 1, {30, 0, 0, 0}, 3, 3, 0, 0, 3);
    set_pair(results, 2, 2, {30, 0, 0, 0}, 3, 3, 0, 0, 3);
  }
  set_pair(results, 0, 1, {0, 0, 30, 0}, 5, 0, 3, 0, 0);
  set_pair(results, 0, 2, {0, 0, 3, 27}, 1.4, 0.9, 3, 0, 0);
  set_pair(results, 1, 2, {30, 0, 0, 0}, 3, 3, 0, 0, 3);
  // Each repetition's means as the round robin divides them: the payoff
  // over the entry's rounds (both seats against itself, every other match
  // twice) by those rounds, 148 / 60, 120 / 60 and 138 / 60 with self-play,
  // 128 / 40, 60 / 40 and 78 / 40 without.
  const double means[3] = {self_play ? 148.0 / 60 : 3.2, self_play ? 2.0 : 1.5,
                           self_play ? 2.3 : 1.95};
  for (size_t e = 0; e < 3; ++e) {
    for (uint64_t k = 0; k < 3; ++k) results.repetition_mean(e, k) = means[e];
  }
  for (uint64_t k = 0; k < 3; ++k) results.length(k) = 10;
  return results;
}

}  // namespace dilemma

#endif  // DILEMMA_TESTS_TOURNAMENT_HAND_RESULTS_H_
