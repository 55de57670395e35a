#ifndef DILEMMA_EVOLVE_SHARE_GRID_H_
#define DILEMMA_EVOLVE_SHARE_GRID_H_

// The mean share over Moran runs, kept exactly: every run's counts at a
// fixed grid of steps summed over the runs in whole numbers (and their
// squares, for an interval), so that runs summed in any order, on any
// number of threads or in shards, give the same sums.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace dilemma {

// An exact sum of squares of counts summed over a run's states: up to
// (10^6 * (10^9 + 1))^2 * 10^7, past 64 bits.
__extension__ typedef unsigned __int128 wide_count;

// The grid: every step from 0 to 31, then 32 points for every doubling of
// the step (32, 34, ..., 94; 96, 100, ..., 220; ...), and max_steps last.
// Most runs fix early, so the early steps are drawn finely; a limit of
// 10^9 steps takes 800 points. REQUIRES: max_steps >= 1.
constexpr uint64_t share_grid_per_doubling = 32;
uint64_t share_grid_points(uint64_t max_steps);
// Point `point`'s step; max_steps for the last. REQUIRES: point < points.
uint64_t share_grid_step(uint64_t max_steps, uint64_t point);

// Whole-number sums over runs. Counts at most 10^6 over at most 10^7 runs
// keep the squares below 2^64.
struct moran_sums {
  // counts[k * entries + e]: entry e's count at grid point k summed over
  // the runs; squares[k * entries + e]: its square, so summed.
  std::vector<uint64_t> counts, squares;
  // run_squares[e]: over the runs, the square of the run's time sum, entry
  // e's count summed over the run's states (its time-averaged share times
  // N (steps + 1)).
  std::vector<wide_count> run_squares;

  void resize(size_t grid_points, size_t entries);
  // REQUIRES: the same sizes.
  void add(const moran_sums& other);
};

// The bytes of one moran_sums of `grid_points` points and `entries`
// entries (unlimited_bytes past 2^64 - 1, research/simulation/memory_need.h).
uint64_t moran_sums_bytes(uint64_t grid_points, uint64_t entries);

// Whether runs on `threads` threads sum into a moran_sums of their own each,
// added up at the end, rather than all into one: only while those copies
// are small (at most 64 MB each), since a shared one costs an atomic
// addition per count.
bool share_grid_per_thread(uint64_t grid_points, uint64_t entries, uint64_t threads);

// Adds one run at a time to a moran_sums as the run goes.
class share_grid_recorder {
 public:
  // REQUIRES: `sums` sized for share_grid_points(max_steps) and the
  // entries; it must outlive the recorder. With `shared`, recorders on
  // other threads add to the same `sums` while this one does: the grid's
  // sums are added atomically, the runs' squares under `*shared`.
  share_grid_recorder(moran_sums& sums, uint64_t max_steps, std::mutex* shared = nullptr);

  // A run starts.
  void start() {
    next_point_ = 0;
    next_step_ = 0;
  }
  // The state after `step` steps. REQUIRES: steps 0, 1, 2, ... in turn.
  void note(uint64_t step, const std::vector<uint32_t>& counts) {
    if (next_point_ < points_ && step == next_step_) add(counts);
  }
  // The run ended in the state `counts`, the last noted, with `time_sums`
  // (each entry's count summed over its states): a run that fixed holds
  // that state at the grid's later points.
  void finish(const std::vector<uint32_t>& counts, const std::vector<uint64_t>& time_sums);

 private:
  void add(const std::vector<uint32_t>& counts);

  moran_sums* sums_;
  std::mutex* shared_;
  uint64_t max_steps_;
  uint64_t points_;
  uint64_t next_point_ = 0;
  uint64_t next_step_ = 0;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SHARE_GRID_H_
