#ifndef DILEMMA_EVOLVE_MORAN_H_
#define DILEMMA_EVOLVE_MORAN_H_

// The Moran process: a finite population of individuals, each playing one
// of the entries. Every step one individual reproduces, chosen with
// probability proportional to its fitness (its total payoff from one match
// against every other individual; all fitnesses zero: a uniform choice),
// and its offspring replaces an individual chosen uniformly, possibly the
// parent. A run ends when one entry has fixed or after `generations` steps.
// With mutation the offspring plays, with probability `mutation`, a
// uniformly chosen other entry instead, and every run goes on to
// `generations` steps.
//
// Only the newborn's matches are played at a step (N - 1 matches, against
// the individuals it meets), and pairs of deterministic entries without
// noise at a fixed length use one cached match. Runs are spread over
// setup.game.jobs threads; run r draws from generators seeded from
// (seed, r) only, so the results do not depend on the number of threads.
//
// Choices within the model:
// - Who plays first: at the start individual i meets j > i as player 1; a
//   newborn meets everyone as player 1. A match's draws (the strategies'
//   seed word, the noise and, with random_length, the match's own length
//   from the continuation probability) come from (seed, r, the two places
//   in the population, the step).
// - Cached pairs: every pair of deterministic entries, with no noise, a
//   fixed length and game.cache_deterministic_pairs, is played once before
//   the runs (the lower entry as player 1, the round robin's seed word).
//   When every entry that can appear (a count above zero, or any with
//   mutation) is deterministic so, individuals of an entry all have the
//   same fitness and a run follows the counts per entry alone (a step costs
//   O(entries)); otherwise it follows every individual with the outcome
//   counts of every pair it meets (a step costs O(N) and the N - 1 matches
//   that are not cached; memory 16 N^2 bytes per thread). The two ways
//   use their draws differently: turning the cache off changes which runs
//   a seed gives, not the process.
// - Fitness does not drift: an individual's outcome counts (CC, CD, DC, DD
//   over all its matches) are integers, added and taken away exactly as
//   its opponents change, and its fitness R CC + S CD + T DC + P DD is
//   computed afresh from them, never by adding and taking away doubles.
// - Mutation with a single entry has no other entry to choose: nothing
//   mutates, but the runs still go on to `generations` steps.

#include <atomic>
#include <cstdint>
#include <vector>

#include "research/round_robin.h"

namespace dilemma {

struct moran_setup {
  // Entries, match length, noise, payoffs, seed and jobs; repetitions and
  // self_play are not used.
  tournament_setup game;
  std::vector<uint32_t> counts;  // initial individuals of each entry; N = their sum >= 2
  double mutation = 0;           // [0, 1]
  uint64_t generations = 0;      // the most steps of a run, >= 1
  uint64_t runs = 1;             // >= 1
};

struct moran_run {
  int32_t fixed = -1;   // the entry that took over, -1 when none did
  uint64_t steps = 0;   // steps taken
};

struct moran_results {
  std::vector<moran_run> runs;  // in run order
  // Run 0's population: trajectory[t][e] is entry e's count after t steps
  // (t = 0 the start), for every step of run 0.
  std::vector<std::vector<uint32_t>> trajectory;
  // Each entry's share of the population averaged over every step of every
  // run (the measure with mutation, where no run fixes). The states after
  // 0, 1, ..., steps steps of each run weigh the same, the start included,
  // so that for one run it is the mean of the trajectory's rows over N.
  std::vector<double> mean_shares;
  // The matches played, over every run: N (N - 1) / 2 at a run's start and
  // N - 1 per step, less those taken from the cache, plus the cache's own.
  uint64_t matches_played = 0;
};

// REQUIRES: counts.size() == game.entries.size(); 2 <= N < 2^32; every
// payoff >= 0; mutation in [0, 1]; generations >= 1; runs >= 1.
// `steps_done`, when not null, counts the steps taken so far, for a
// progress display on another thread. Throws std::bad_alloc when memory
// runs out.
moran_results run_moran(const moran_setup& setup, std::atomic<uint64_t>* steps_done = nullptr);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_MORAN_H_
