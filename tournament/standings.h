#ifndef DILEMMA_TOURNAMENT_STANDINGS_H_
#define DILEMMA_TOURNAMENT_STANDINGS_H_

// The numbers that a tournament's reports show, computed from its results
// and their matrix of mean payoffs (research/simulation/mean_payoffs.h):
// the ranking with each entry's statistics, the outcome frequencies of a
// pair and the match lengths. A number that the results cannot give (the
// deviation of a single repetition, a rate over no rounds) is NaN.

#include <cstdint>
#include <vector>

#include "research/simulation/mean_payoffs.h"
#include "research/simulation/round_robin.h"
#include "research/statistics/statistics.h"

namespace dilemma {

// Whether the matrix has a value in (row, column): not on the diagonal
// when self-play is off.
bool is_played(const run_setup& setup, size_t row, size_t column);

struct standing {
  size_t entry = 0;
  // The score: the mean of the entry's matrix row over its opponents, each
  // weighing the same (itself included with self-play).
  double mean = 0;
  // Over the entry's per-repetition means: sample standard deviation, the
  // 95% interval of the mean (centred on `mean`), the median.
  double sd = 0;
  interval interval_95;
  double median = 0;
  // The share of its moves that cooperated, each opponent weighing the
  // same (itself included with self-play, as the mean of both seats), as
  // in the score.
  double cooperation = 0;
  uint64_t wins = 0;       // matches against other entries with a higher payoff
  uint64_t draws = 0;
  uint64_t losses = 0;
};

// The entries ranked by score, best first; equal scores keep the order in
// which the entries were named. `stop`, when not null, ends the ranking
// with work_stopped, checked at every entry, once a stop is asked for.
std::vector<standing> rank_entries(const run_setup& setup, const round_robin_results& results,
                                   const work_progress* stop = nullptr);

// The entry's cooperation rate: the mean, over its opponents, of the share
// of its moves that cooperated against each, its moves against itself
// counted as the mean of both seats (with self-play; not at all without).
// Every pair plays the same rounds, so that this is the entry's cooperative
// moves over its rounds with the self-play match counted once. REQUIRES:
// entry < entries.
double cooperation_rate(const run_setup& setup, const round_robin_results& results,
                        size_t entry);

// The share of a pair's rounds that ended in each pair of moves, the row
// entry's first. REQUIRES: row <= column < entries.
struct outcome_frequencies {
  double cc = 0, cd = 0, dc = 0, dd = 0;
};
outcome_frequencies frequencies_of(const round_robin_results& results, size_t row,
                                   size_t column);

// A pair as one entry, the focal, saw it: its mean payoff per round (the
// matrix cell), the shares of the rounds ending in each pair of moves, its
// own move first, the rounds played and its wins, draws and losses. Against
// itself each is the mean of both seats: CD and DC are the same share, and
// wins equal losses (half the matches one seat won). REQUIRES: focal,
// opponent < entries.
struct focal_outcome {
  double mean = 0;
  outcome_frequencies shares;
  uint64_t rounds = 0;
  double wins = 0, draws = 0, losses = 0;
};
focal_outcome outcome_from_side(const round_robin_results& results, size_t focal,
                                size_t opponent);

// The entry's mean payoff per round in each repetition; none when it meets
// no one (a single entry without self-play), so that its row's statistics
// are all NaN.
std::vector<double> repetition_means_of(const run_setup& setup,
                                        const round_robin_results& results, size_t entry);

// The mean match length; with random lengths its deviation and 95%
// interval over the repetitions, with a fixed length a deviation of 0 and
// the length as both ends of the interval.
struct length_summary {
  double mean = 0, sd = 0;
  interval interval_95;
};
length_summary match_length_summary(const run_setup& setup,
                                    const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_STANDINGS_H_
