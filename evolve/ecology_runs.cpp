#include "evolve/ecology_runs.h"

#include <algorithm>
#include <utility>

#include "evolve/model_memory.h"
#include "research/simulation/parallel_pieces.h"
#include "research/simulation/round_robin.h"
#include "research/simulation/seed_mixing.h"
#include "research/statistics/running_moments.h"

namespace dilemma {

namespace {

// The most generations the band's grid holds, 0 included.
constexpr uint64_t band_grid_times = 1001;

// What the summary reads of one run.
struct run_samples {
  std::vector<std::vector<double>> at_grid;  // the shares at the band's grid
  std::vector<double> final_shares;
  uint64_t last = 0;  // the last generation run
};

run_samples samples_of(const ecology_result& run, uint64_t stride, size_t grid) {
  run_samples samples;
  const uint64_t last = run.trajectory.size() - 1;
  // After its last generation a run's shares stay as they were.
  for (size_t k = 0; k < grid; ++k) {
    samples.at_grid.push_back(run.trajectory[std::min<uint64_t>(k * stride, last)]);
  }
  samples.final_shares = run.trajectory.back();
  samples.last = last;
  return samples;
}

// The moments of each entry's share over the runs, at the grid and at the
// end.
class share_sums {
 public:
  share_sums(size_t grid, size_t entries)
      : at_grid_(grid, std::vector<running_moments>(entries)), final_(entries) {}

  void add(const run_samples& run) {
    for (size_t k = 0; k < at_grid_.size(); ++k) {
      for (size_t e = 0; e < final_.size(); ++e) at_grid_[k][e].add(run.at_grid[k][e]);
    }
    for (size_t e = 0; e < final_.size(); ++e) final_[e].add(run.final_shares[e]);
    last_ = std::max(last_, run.last);
  }

  void finish(ecology_runs& out, uint64_t stride) const {
    final_share_spread& spread = out.final_shares;
    for (const running_moments& share : final_) {
      spread.runs = share.count();
      spread.mean.push_back(share.mean());
      spread.sd.push_back(share.sample_sd());
      spread.ci.push_back(share_interval(share.mean_interval()));
    }
    ecology_band& band = out.band;
    const auto add_time = [&band](uint64_t generation,
                                  const std::vector<running_moments>& shares) {
      band.generations.push_back(generation);
      std::vector<double> mean, low, high;
      for (const running_moments& share : shares) {
        const interval range = share_interval(share.mean_interval());
        mean.push_back(share.mean());
        low.push_back(range.low);
        high.push_back(range.high);
      }
      band.mean.push_back(std::move(mean));
      band.low.push_back(std::move(low));
      band.high.push_back(std::move(high));
    };
    for (size_t k = 0; k < at_grid_.size() && k * stride < last_; ++k) {
      add_time(k * stride, at_grid_[k]);
    }
    // Every run has ended by then: their shares are their final ones.
    add_time(last_, final_);
  }

 private:
  std::vector<std::vector<running_moments>> at_grid_;
  std::vector<running_moments> final_;
  uint64_t last_ = 0;
};

}  // namespace

uint64_t ecology_run_seed(uint64_t seed, uint64_t run) {
  if (run == 0) return seed;
  return mix(mix(seed ^ 0x65636F6C6F6779ull) ^ run);  // "ecology"
}

uint64_t ecology_band_stride(uint64_t generations) {
  // The grid 0, s, 2s, ... holds generations / s + 1 times: at most
  // band_grid_times for every s above generations / band_grid_times.
  return generations / band_grid_times + 1;
}

ecology_runs run_ecology_runs(const run_setup& game, const std::vector<double>& initial,
                              uint64_t generations, uint64_t runs, work_progress* done) {
  // What the tables leave is shared by the trajectories of the runs at once.
  const uint64_t trajectory_bytes =
      require_memory(ecology_tables(game, generations, runs)) / ecology_runs_at_once(game, runs);
  ecology_runs out;
  const uint64_t stride = ecology_band_stride(generations);
  // One run has no band to draw.
  const size_t grid = runs > 1 ? generations / stride + 1 : 0;
  share_sums sums(grid, initial.size());
  // Runs are played a block at a time, one per thread, and then added up
  // in run order: a block's samples are all that is kept, and the sums do
  // not depend on the blocks. A run's round robin takes the threads left
  // over, with the same results whatever their number.
  const unsigned jobs = std::max(1u, game.jobs);
  for (uint64_t first = 0; first < runs; first += jobs) {
    const uint64_t block = std::min<uint64_t>(jobs, runs - first);
    const auto side_by_side = static_cast<unsigned>(block);
    std::vector<run_samples> samples(block);
    run_pieces(
        block, side_by_side, [] { return 0; },
        [&](size_t piece, int) {
          const uint64_t run = first + piece;
          run_setup setup = game;
          setup.seed = ecology_run_seed(game.seed, run);
          setup.jobs = std::max(1u, jobs / side_by_side);
          payoff_matrix matrix = mean_payoff_matrix(play_round_robin(setup, done));
          ecology_result played =
              run_ecology(matrix, initial, generations, done, trajectory_bytes);
          samples[piece] = samples_of(played, stride, grid);
          if (run == 0) {
            out.matrix = std::move(matrix);
            out.first = std::move(played);
          }
        });
    for (const run_samples& run : samples) sums.add(run);
  }
  sums.finish(out, stride);
  return out;
}

}  // namespace dilemma
