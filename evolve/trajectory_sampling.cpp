/*
 * Thins a run's states to a bounded number of rows in two ways that must agree: formulas that know
 * the length beforehand, and a recorder that drops rows as the run goes.
 */
#include "evolve/trajectory_sampling.h"

#include <utility>

#include "console/require.h"

namespace dilemma {

uint64_t trajectory_stride(uint64_t steps) {
  // The grid holds steps / s + 1 states.
  uint64_t stride = 1;
  while (steps / stride + 1 > trajectory_grid_states) stride *= 2;
  return stride;
}

uint64_t trajectory_rows(uint64_t steps) {
  const uint64_t stride = trajectory_stride(steps);
  // 10000 steps need stride 4, as stride 2 would give 5001 states, and so keep 2501 rows; 10001
  // steps keep 2502.
  return steps / stride + 1 + (steps % stride != 0 ? 1 : 0);
}

uint64_t trajectory_step(uint64_t steps, uint64_t row) {
  DILEMMA_REQUIRE(row < trajectory_rows(steps));
  const uint64_t stride = trajectory_stride(steps);
  return row <= steps / stride ? row * stride : steps;
}

void trajectory_recorder::note(uint64_t step, const std::vector<uint32_t>& counts) {
  if (step == 0) {
    rows_.clear();
    stride_ = 1;
  }
  // The stride is a power of two.
  if ((step & (stride_ - 1)) != 0) return;
  if (rows_.size() == trajectory_grid_states) {
    // Rows 0, 2, 4, ... are the multiples of the doubled stride.
    for (size_t k = 1; 2 * k < rows_.size(); ++k) rows_[k] = std::move(rows_[2 * k]);
    rows_.resize((rows_.size() + 1) / 2);
    stride_ *= 2;
    if ((step & (stride_ - 1)) != 0) return;
  }
  rows_.push_back(counts);
  last_kept_ = step;
}

void trajectory_recorder::finish(uint64_t step, const std::vector<uint32_t>& counts) {
  // A last step on the grid was already stored by note().
  if (step != last_kept_) rows_.push_back(counts);
}

}  // namespace dilemma
