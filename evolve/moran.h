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
  // run (the measure with mutation, where no run fixes).
  std::vector<double> mean_shares;
};

// REQUIRES: counts.size() == game.entries.size(); N >= 2; every payoff >= 0.
// `steps_done`, when not null, counts the steps taken so far, for a
// progress display on another thread. Throws std::bad_alloc when memory
// runs out.
moran_results run_moran(const moran_setup& setup, std::atomic<uint64_t>* steps_done = nullptr);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_MORAN_H_
