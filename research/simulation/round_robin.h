#ifndef DILEMMA_RESEARCH_SIMULATION_ROUND_ROBIN_H_
#define DILEMMA_RESEARCH_SIMULATION_ROUND_ROBIN_H_

// Every pair of entries, each entry also against itself unless self-play is
// off, plays a number of repetitions of a match. Repetition k of every pair
// has the same length (common random numbers). The work is split over
// threads in pieces that the setup alone fixes, and every match has its own
// seed, so the results do not depend on how many threads ran.

#include <cstdint>
#include <vector>

#include "console/require.h"
#include "research/simulation/match.h"  // outcome_counts
#include "research/setup/run_setup.h"
#include "research/setup/strategy_spec.h"
#include "research/simulation/work_progress.h"
#include "research/simulation/zeroed_array.h"

namespace dilemma {

// Each side's payoff over rounds that ended as `counts` says: the row
// entry's is R cc + S cd + T dc + P dd, the column entry's R cc + T cd +
// S dc + P dd.
inline double row_payoff(const payoff_values& pay, const outcome_counts& counts) {
  return pay.reward * static_cast<double>(counts.cc) + pay.sucker * static_cast<double>(counts.cd) +
         pay.temptation * static_cast<double>(counts.dc) +
         pay.punishment * static_cast<double>(counts.dd);
}
inline double column_payoff(const payoff_values& pay, const outcome_counts& counts) {
  return pay.reward * static_cast<double>(counts.cc) +
         pay.temptation * static_cast<double>(counts.cd) +
         pay.sucker * static_cast<double>(counts.dc) + pay.punishment * static_cast<double>(counts.dd);
}

// At a fixed length, a side's mean payoff per round from its payoff over
// every repetition's rounds: the same double however the matches were
// split, so that a merge checks a shard's means exactly.
// REQUIRES: !setup.random_length.
inline double fixed_length_mean(const run_setup& setup, double payoff) {
  return payoff / (static_cast<double>(setup.repetitions) * static_cast<double>(setup.rounds));
}

// The length of every match of repetition k: setup.rounds, or with
// random_length a draw from a generator seeded from the seed and k alone,
// 1 + the number of further rounds that each followed with probability
// setup.continuation, at most max_match_length.
int32_t repetition_length(const run_setup& setup, uint64_t k);

// What repetition k of the match of entries `row` and `column` (row <=
// column; row == column against itself) is played under, its length
// `length` being repetition_length(setup, k): its seed word and, with
// noise, the noise and its seed. Every match of the round robin is played
// so, and a single cell can be played again alike.
match_conditions repetition_conditions(const run_setup& setup, uint32_t row, uint32_t column,
                                       uint64_t k, int32_t length);

// The matches of one pair over every repetition, the row entry playing as
// player 1.
struct pair_outcome {
  outcome_counts counts;
  // The mean over the repetitions of each side's payoff per round in the
  // repetition's match: every match weighs the same, whatever its length.
  double row_mean = 0;
  double column_mean = 0;
  uint64_t row_wins = 0;  // matches the row entry ended with more payoff
  uint64_t column_wins = 0;
  uint64_t draws = 0;
};

class round_robin_results {
 public:
  round_robin_results(size_t entries, uint64_t repetitions)
      : entries_(entries),
        repetitions_(repetitions),
        pairs_(entries * (entries + 1) / 2),
        repetition_means_(entries * repetitions),
        lengths_(repetitions) {}

  size_t entries() const { return entries_; }
  uint64_t repetitions() const { return repetitions_; }

  // Every pair, each entry against itself too (left at zero when
  // self-play is off). REQUIRES: row <= column < entries().
  pair_outcome& pair(size_t row, size_t column) { return pairs_[index(row, column)]; }
  const pair_outcome& pair(size_t row, size_t column) const {
    return pairs_[index(row, column)];
  }

  // The entry's mean payoff per round in repetition k: the mean, over its
  // opponents (itself included with self-play, as the mean of both seats),
  // of its payoff per round in that repetition's match.
  // REQUIRES: entry < entries(), k < repetitions().
  double& repetition_mean(size_t entry, uint64_t k) {
    return repetition_means_[entry * repetitions_ + k];
  }
  double repetition_mean(size_t entry, uint64_t k) const {
    return repetition_means_[entry * repetitions_ + k];
  }

  // The length of every match of repetition k. REQUIRES: k < repetitions().
  int32_t& length(uint64_t k) { return lengths_[k]; }
  int32_t length(uint64_t k) const { return lengths_[k]; }

 private:
  size_t index(size_t row, size_t column) const {
    DILEMMA_REQUIRE(row <= column && column < entries_);
    return row * entries_ - row * (row - 1) / 2 + (column - row);
  }

  size_t entries_;
  uint64_t repetitions_;
  std::vector<pair_outcome> pairs_;
  // entries x repetitions and repetitions values, which may run to
  // gigabytes: filled as the repetitions are played, not up front.
  zeroed_array<double> repetition_means_;
  zeroed_array<int32_t> lengths_;
};

// Plays the whole tournament on the calling thread and up to setup.jobs - 1
// more; threads the system refuses are done without. `matches_done`, when
// not null, counts the matches played so far, for a progress display on
// another thread, and ends the play with work_stopped once a stop is asked
// for, which every thread checks before each match. Throws out_of_memory
// before anything is played when its tables
// (research/simulation/round_robin_memory.h) cannot fit, std::bad_alloc
// when memory runs out later.
round_robin_results play_round_robin(const run_setup& setup,
                                     work_progress* matches_done = nullptr);

// The number of matches play_round_robin() plays.
uint64_t match_count(const run_setup& setup);

// --- Shards ---------------------------------------------------------------
//
// The pair list: every pair that plays, row by row, each row entry against
// itself (with self-play) and every later entry. A tournament may be split
// into shards, consecutive ranges of the pair list of about equal work, each
// played on its own (on other machines) and combined afterwards into exactly
// the results of play_round_robin(): every match has its own seed, the
// repetitions are summed in the same pieces, and each entry's
// per-repetition figures are kept as whole outcome counts until combined.

// Shard `index` of `count` (index from 0). REQUIRES: index < count.
struct shard_position {
  uint64_t index = 0;
  uint64_t count = 1;
};

struct pair_range {
  uint64_t first = 0;  // index in the pair list
  uint64_t end = 0;
  uint64_t size() const { return end - first; }
};

// The number of pairs in the pair list.
uint64_t pair_count(const run_setup& setup);

// The pairs of a shard. Shards follow each other along the pair list and
// balance the expected work: a pair played in every repetition weighs
// `repetitions`, a pair of deterministic entries played once (see
// cache_deterministic_pairs) much less.
pair_range shard_pairs(const run_setup& setup, shard_position shard);

// The matches a shard plays, as match_count() counts them.
uint64_t match_count(const run_setup& setup, shard_position shard);

// What one shard found.
struct round_robin_part {
  pair_range range;
  std::vector<pair_outcome> pairs;  // the range's pairs in order
  // tallies[entry * repetitions + k]: the entry's outcome counts, from its
  // own side, over its matches of the range in repetition k; every match
  // counts twice, a match against itself once from each seat.
  std::vector<outcome_counts> tallies;
};

// Plays one shard, on threads as play_round_robin() does, refusing as it
// does.
round_robin_part play_round_robin_part(const run_setup& setup, shard_position shard,
                                       work_progress* matches_done = nullptr);

// Adds up the parts of a tournament, one at a time in any order, into the
// results play_round_robin() gives. Keeps entries * repetitions tallies of
// 32 bytes each and the parts' pairs; the results are made only when every
// pair has come in. Throws out_of_memory when they cannot fit.
class round_robin_combiner {
 public:
  explicit round_robin_combiner(const run_setup& setup);

  // REQUIRES: `part` is a shard of this setup's pair list (its range from
  // shard_pairs()), with one pair per pair of its range and entries *
  // repetitions tallies; no pair added before.
  void add(round_robin_part part);

  // The results. REQUIRES: every pair of the pair list added.
  round_robin_results finish();

 private:
  const run_setup& setup_;
  std::vector<outcome_counts> tallies_;
  std::vector<round_robin_part> parts_;  // their pairs only
};

// An entry's mean payoff per round in a repetition, from its tally over the
// repetition's matches of `length` rounds against `opponents` opponents:
// what repetition_mean() holds. The payoff, exact for whole-number payoffs
// (below 2^53), divided once by the rounds: the double nearest the true
// mean (6938/3200 gives 2.168125), however the matches were split.
double repetition_mean_from(const payoff_values& pay, const outcome_counts& tally,
                           int32_t length, size_t opponents);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_ROUND_ROBIN_H_
