/*
 * Sums the counts of Moran runs at a fixed grid of steps, in whole numbers. A recorder takes one
 * run at a time: start() rewinds it to point 0, note() passes on the states that fall on the grid,
 * and finish() fills the points left and adds the squared time sums. Recorders on several threads
 * either share one moran_sums, through atomic additions and a mutex, or own one each, joined by
 * moran_sums::add().
 */
#include "evolve/share_grid.h"

#include <atomic>

#include "research/simulation/memory_need.h"

namespace dilemma {

namespace {

// Point k before the last: 2^s (P + o) - P for s = k / P and o = k % P,
// with P = share_grid_per_doubling.
uint64_t doubling_step(uint64_t point) {
  // Point 33 has s = 1 and o = 1, so its step is (33 << 1) - 32 = 34.
  const uint64_t per = share_grid_per_doubling;
  return ((per + point % per) << (point / per)) - per;
}

}  // namespace

uint64_t share_grid_points(uint64_t max_steps) {
  uint64_t points = 0;
  while (doubling_step(points) < max_steps) ++points;
  // The loop counted the points below max_steps; the one more is max_steps itself. For 33 that is
  // points 0 to 32, then point 33, whose step share_grid_step() cuts from 34 to 33.
  return points + 1;
}

uint64_t share_grid_step(uint64_t max_steps, uint64_t point) {
  const uint64_t step = doubling_step(point);
  return step < max_steps ? step : max_steps;
}

void moran_sums::resize(size_t grid_points, size_t entries) {
  counts.assign(grid_points * entries, 0);
  squares.assign(grid_points * entries, 0);
  run_squares.assign(entries, 0);
}

void moran_sums::add(const moran_sums& other) {
  for (size_t k = 0; k < counts.size(); ++k) counts[k] += other.counts[k];
  for (size_t k = 0; k < squares.size(); ++k) squares[k] += other.squares[k];
  for (size_t e = 0; e < run_squares.size(); ++e) run_squares[e] += other.run_squares[e];
}

uint64_t moran_sums_bytes(uint64_t grid_points, uint64_t entries) {
  // A count and its square at each point, a run square per entry.
  return bytes_plus(bytes_times(grid_points, entries, 2 * sizeof(uint64_t)),
                    bytes_times(entries, sizeof(wide_count)));
}

bool share_grid_per_thread(uint64_t grid_points, uint64_t entries, uint64_t threads) {
  constexpr uint64_t most_per_thread = uint64_t{64} << 20;
  return threads > 1 && moran_sums_bytes(grid_points, entries) <= most_per_thread;
}

share_grid_recorder::share_grid_recorder(moran_sums& sums, uint64_t max_steps,
                                         std::mutex* shared)
    : sums_(&sums),
      shared_(shared),
      max_steps_(max_steps),
      points_(share_grid_points(max_steps)),
      next_step_(share_grid_step(max_steps, 0)) {}

void share_grid_recorder::add(const std::vector<uint32_t>& counts) {
  const size_t at = static_cast<size_t>(next_point_) * counts.size();
  if (shared_ != nullptr) {
    for (size_t e = 0; e < counts.size(); ++e) {
      const uint64_t count = counts[e];
      if (count == 0) continue;
      // Relaxed order is enough: only the totals matter, and no other data is published through
      // them.
      std::atomic_ref<uint64_t>(sums_->counts[at + e]).fetch_add(count, std::memory_order_relaxed);
      std::atomic_ref<uint64_t>(sums_->squares[at + e])
          .fetch_add(count * count, std::memory_order_relaxed);
    }
  } else {
    for (size_t e = 0; e < counts.size(); ++e) {
      const uint64_t count = counts[e];
      sums_->counts[at + e] += count;
      sums_->squares[at + e] += count * count;
    }
  }
  ++next_point_;
  next_step_ = share_grid_step(max_steps_, next_point_);
}

void share_grid_recorder::finish(const std::vector<uint32_t>& counts,
                                 const std::vector<uint64_t>& time_sums) {
  while (next_point_ < points_) add(counts);
  // Stays empty, and locks nothing, when the sums belong to this recorder alone.
  std::unique_lock<std::mutex> guard;
  if (shared_ != nullptr) guard = std::unique_lock<std::mutex>(*shared_);
  for (size_t e = 0; e < time_sums.size(); ++e) {
    // Widened before the product, so that the square is taken in 128 bits.
    const wide_count time_sum = time_sums[e];
    sums_->run_squares[e] += time_sum * time_sum;
  }
}

}  // namespace dilemma
