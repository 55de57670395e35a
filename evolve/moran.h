#ifndef DILEMMA_EVOLVE_MORAN_H_
#define DILEMMA_EVOLVE_MORAN_H_

// The Moran process: a finite population of individuals, each playing one
// of the entries. Every step one individual reproduces, chosen with
// probability proportional to its fitness (its total payoff from one match
// against every other individual; all fitnesses zero: a uniform choice),
// and its offspring replaces an individual chosen uniformly, possibly the
// parent. A run ends when one entry has fixed or after `max_steps` steps.
// With mutation the offspring plays, with probability `mutation`, a
// uniformly chosen other entry instead, and every run goes on to
// `max_steps` steps.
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
//   mutates, but the runs still go on to `max_steps` steps.

#include <cstdint>
#include <vector>

#include "evolve/share_grid.h"
#include "research/simulation/round_robin.h"
#include "research/simulation/work_progress.h"

namespace dilemma {

struct moran_setup {
  // Entries, match length, noise, payoffs, seed and jobs; repetitions and
  // self_play are not used.
  run_setup game;
  std::vector<uint32_t> counts;  // initial individuals of each entry; N = their sum >= 2
  double mutation = 0;           // [0, 1]
  uint64_t max_steps = 0;        // the most steps of a run, >= 1
  uint64_t runs = 1;             // >= 1
};

struct moran_run {
  int32_t fixed = -1;   // the entry that took over, -1 when none did
  uint64_t steps = 0;   // steps taken
};

struct moran_results {
  std::vector<moran_run> runs;  // in run order
  // Run 0's population: trajectory[t][e] is entry e's count after
  // trajectory_step(steps, t) steps of its `steps` (t = 0 the start): after
  // every step of a short run, at a stride in a long one
  // (evolve/trajectory_sampling.h).
  std::vector<std::vector<uint32_t>> trajectory;
  // Each entry's share of the population averaged over every step of every
  // run (the measure with mutation, where no run fixes). The states after
  // 0, 1, ..., steps steps of each run weigh the same, the start included,
  // so that for one run it is the mean of the trajectory's rows over N.
  std::vector<double> mean_shares;
  // Over every run: the grid sums and the squares of the runs' time sums.
  moran_sums sums;
  // The matches played, over every run: N (N - 1) / 2 at a run's start and
  // N - 1 per step, less those taken from the cache, plus the cache's own.
  uint64_t matches_played = 0;
};

// REQUIRES: counts.size() == game.entries.size(); 2 <= N < 2^32; every
// payoff >= 0; mutation in [0, 1]; max_steps >= 1; runs >= 1.
// `steps_done`, when not null, counts the steps taken so far, for a
// progress display on another thread, and ends the runs with work_stopped
// once a stop is asked for. Throws out_of_memory before any run when its
// tables (evolve/model_memory.h) cannot fit, std::bad_alloc when memory
// runs out later.
moran_results run_moran(const moran_setup& setup, work_progress* steps_done = nullptr);

// --- Shards ---------------------------------------------------------------
//
// The runs are summed in pieces of consecutive runs that setup.runs alone
// fixes: each piece adds up its runs' counts in run order, as doubles, and
// the pieces are added in piece order. The runs may be split into shards,
// consecutive ranges of whole pieces, each run on its own (on other
// machines) and combined afterwards into exactly the results of
// run_moran(), which is itself the combination of a single shard: run r's
// draws depend on the seed and r alone.

struct run_range {
  uint64_t first = 0;  // run index, from 0
  uint64_t end = 0;
  uint64_t size() const { return end - first; }
  bool holds(uint64_t run) const { return first <= run && run < end; }
};

// The pieces: at most max_moran_pieces, each of runs_per_piece runs but
// the last, which may have fewer.
constexpr uint64_t max_moran_pieces = 4096;
struct moran_pieces {
  uint64_t runs = 1;
  uint64_t runs_per_piece = 1;
  uint64_t count = 1;
  run_range runs_of(uint64_t piece) const {
    const uint64_t first = piece * runs_per_piece;
    return {first, first + runs_per_piece < runs ? first + runs_per_piece : runs};
  }
  // The pieces that a range of whole pieces covers, from first_piece().
  uint64_t first_piece(run_range range) const { return range.first / runs_per_piece; }
  uint64_t pieces_in(run_range range) const {
    return range.size() == 0 ? 0 : (range.end - 1) / runs_per_piece + 1 - first_piece(range);
  }
};
moran_pieces moran_piece_plan(const moran_setup& setup);

// The runs of shard `shard` (research/simulation/round_robin.h): whole pieces; the
// shards follow each other and each holds runs / shard.count runs to within
// one piece's, none when there are more shards than pieces.
run_range shard_runs(const moran_setup& setup, shard_position shard);

// What one shard found.
struct moran_part {
  run_range range;
  std::vector<moran_run> runs;  // the range's runs in order
  // piece_count_sums[p * entries + e]: entry e's count summed over every state of
  // the runs of the range's piece p, added run by run as doubles.
  std::vector<double> piece_count_sums;
  uint64_t matches_played = 0;  // by the runs; the cached pairs' not included
  moran_sums sums;              // over the range's runs
  // Run 0's trajectory (as in moran_results) when the range holds run 0,
  // else empty.
  std::vector<std::vector<uint32_t>> trajectory;
};

// Runs one shard, on threads as run_moran() does, with the same
// requirements and refusals.
moran_part run_moran_part(const moran_setup& setup, shard_position shard,
                          work_progress* steps_done = nullptr);

// Whether the runs of entries `game.entries` with `counts` and `mutation`
// follow the counts per entry alone (every pair that can meet is cached)
// rather than every individual.
bool moran_follows_entries(const run_setup& game, const std::vector<uint32_t>& counts,
                           double mutation);

// The threads that run shard `shard`: setup.game.jobs, at most one per
// piece of its runs, at least one.
uint64_t moran_threads(const moran_setup& setup, shard_position shard);

// The matches played once before the runs for the cached pairs: one per
// pair of deterministic entries, itself included, when pairs are cached.
uint64_t cached_match_count(const moran_setup& setup);

// Adds up the parts of a Moran process, one at a time in any order, into
// the results run_moran() gives. Keeps the parts until finish(), which
// makes the results.
class moran_combiner {
 public:
  explicit moran_combiner(const moran_setup& setup);

  // REQUIRES: `part` is a shard of this setup (its range from
  // shard_runs()) with one run per run of its range, entries count sums per piece
  // of its range, sums of the grid's size, and run 0's trajectory when it
  // holds run 0; no run added before.
  void add(moran_part part);

  // The results. REQUIRES: every run added.
  moran_results finish();

 private:
  moran_pieces pieces_;
  size_t entries_;
  uint64_t population_;
  uint64_t cached_matches_;
  std::vector<moran_part> parts_;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_MORAN_H_
