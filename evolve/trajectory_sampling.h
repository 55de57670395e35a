#ifndef DILEMMA_EVOLVE_TRAJECTORY_SAMPLING_H_
#define DILEMMA_EVOLVE_TRAJECTORY_SAMPLING_H_

// Run 1's trajectory at a cost bounded whatever the run's length: the
// states after steps 0, s, 2s, ... (the grid) and after the run's last step,
// where the stride s is the smallest power of two that leaves at most
// trajectory_grid_states states on the grid. A run of fewer steps than
// that keeps every state, one row per step.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dilemma {

constexpr uint64_t trajectory_grid_states = 4096;

// The stride of a run of `steps` steps.
uint64_t trajectory_stride(uint64_t steps);

// The rows a run of `steps` steps keeps: the grid's, and one more when the
// last step is off the grid. At most trajectory_grid_states + 1.
uint64_t trajectory_rows(uint64_t steps);

// The step after which row `row` was taken. REQUIRES: row < trajectory_rows(steps).
uint64_t trajectory_step(uint64_t steps, uint64_t row);

// Keeps the rows of a run while it goes, without knowing its length: the
// stride doubles, and every other row goes, each time the grid is full.
// "rows" must remain live while this recorder is in use.
class trajectory_recorder {
 public:
  explicit trajectory_recorder(std::vector<std::vector<uint32_t>>& rows) : rows_(rows) {}

  // The state after `step` steps. REQUIRES: steps 0, 1, 2, ... in turn.
  void note(uint64_t step, const std::vector<uint32_t>& counts);

  // The run ended after `step` steps, in the state `counts`, the last noted.
  void finish(uint64_t step, const std::vector<uint32_t>& counts);

 private:
  std::vector<std::vector<uint32_t>>& rows_;
  uint64_t stride_ = 1;
  uint64_t last_kept_ = 0;  // the step of the last row on the grid
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_TRAJECTORY_SAMPLING_H_
