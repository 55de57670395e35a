/*
 * Translates the options into the setup of the Moran, spatial or ecology model, runs it and
 * reshapes what it returns into one evolution record. run_evolution() chooses the path: Moran
 * results go through moran_evolution(), which needs only the options and the results, while the
 * other two models fill the record directly. Trajectories of counts are turned into shares on the
 * way; the ecology's are shares already. evolution_work() builds its total with the same setup
 * helpers as the run, so a change to those helpers reaches both.
 */
#include "evolve/evolution.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "evolve/model_memory.h"
#include "evolve/trajectory_sampling.h"
#include "research/statistics/statistics.h"

namespace dilemma {

namespace {

// Options made by hand may leave the runs at 0: one run.
uint64_t ecology_run_count(const evolve_options& options) {
  return std::max<uint64_t>(1, options.runs);
}

// Self-play is switched on whatever the options say. Both the match count and the run itself use
// this setup, so they agree on the matches to play.
run_setup ecology_tournament(const evolve_options& options) {
  run_setup setup = options.common.setup;
  setup.self_play = true;  // a population meets its own kind too
  return setup;
}

}  // namespace

moran_setup moran_setup_of(const evolve_options& options) {
  moran_setup setup;
  setup.game = options.common.setup;
  setup.counts = options.counts;
  setup.mutation = options.mutation;
  // For this model the options' generations are a limit on steps.
  setup.max_steps = options.generations;
  setup.runs = options.runs;
  return setup;
}

// Mirrors moran_setup_of() field by field: a setting added to only one of the two is lost when a
// setup is turned into options and back.
evolve_options moran_options_of(const moran_setup& setup) {
  evolve_options options;
  options.model = evolve_model::moran;
  options.common.setup = setup.game;
  options.common.seed_given = true;
  options.counts = setup.counts;
  options.mutation = setup.mutation;
  options.generations = setup.max_steps;
  options.runs = setup.runs;
  return options;
}

namespace {

// The mean share over the runs at the grid's steps, with its 95% Student t
// interval over the runs (clamped to [0, 1]), from the exact sums; up to
// the longest run's end.
share_band moran_band(const moran_results& results, uint64_t population, uint64_t max_steps) {
  share_band band;
  const size_t n = results.mean_shares.size();
  const auto runs = static_cast<double>(results.runs.size());
  band.runs = results.runs.size();
  // The quantile has runs - 1 degrees of freedom and the variance divides by the same number, so
  // at least two runs are needed; moran_evolution() checks that.
  const double t = student_t_quantile(0.975, runs - 1);
  const double scale = static_cast<double>(population);
  // The grid's points up to the first at or after the longest run's end:
  // past it nothing changes.
  uint64_t longest = 0;
  for (const moran_run& one : results.runs) longest = std::max(longest, one.steps);
  size_t points = 0;
  // The sums are one flat table with n numbers per grid point: 12 counts for 3 entries make 4
  // points.
  const size_t grid = n == 0 ? 0 : results.sums.counts.size() / n;
  // The test looks at the point before, so the first one at or past the end is still taken. With
  // points at 0, 10, 20, 30 and a longest run of 15 steps, 0, 10 and 20 are kept.
  while (points < grid && (points == 0 || share_grid_step(max_steps, points - 1) < longest)) {
    ++points;
  }
  for (size_t k = 0; k < points; ++k) {
    band.times.push_back(share_grid_step(max_steps, k));
    std::vector<double> mean(n), low(n), high(n);
    for (size_t e = 0; e < n; ++e) {
      const uint64_t sum = results.sums.counts[k * n + e];
      const uint64_t squares = results.sums.squares[k * n + e];
      // runs times the sum of squared deviations, exactly where it fits
      const long double spread = static_cast<long double>(squares) * runs -
                                 static_cast<long double>(sum) * static_cast<long double>(sum);
      // Counts of 4 and 6 in two runs give a sum of 10 and squares of 52: the spread is 2 * 52 -
      // 100 = 4 and the variance 4 / (2 * 1) = 2. The maximum with 0 stops rounding from handing a
      // negative number to the square root.
      const double variance =
          static_cast<double>(std::max<long double>(0, spread) / (runs * (runs - 1)));
      mean[e] = static_cast<double>(sum) / (runs * scale);
      // The variance is in individuals squared, so the half width is divided by the population to
      // become a share, as the mean is.
      const double half = t * std::sqrt(variance / runs) / scale;
      low[e] = std::max(0.0, mean[e] - half);
      high[e] = std::min(1.0, mean[e] + half);
    }
    band.mean.push_back(std::move(mean));
    band.low.push_back(std::move(low));
    band.high.push_back(std::move(high));
  }
  return band;
}

}  // namespace

evolution moran_evolution(const evolve_options& options, const moran_results& results) {
  evolution result;
  result.options = options;
  result.trajectory = shares_of_counts(results.trajectory);
  // The trajectory belongs to the first run, so its end is that run's own last step, not the
  // longest run's. At least one run is required.
  result.trajectory_end = results.runs.front().steps;
  result.trajectory_stride = trajectory_stride(result.trajectory_end);
  uint64_t population = 0;
  for (const uint32_t count : options.counts) population += count;
  result.moran =
      summarize_moran(results, options.counts.size(), options.mutation > 0, population);
  // One run has no spread to estimate, and without sums there is nothing to build a band from; the
  // band then stays unset.
  if (results.runs.size() > 1 && !results.sums.counts.empty()) {
    result.band = moran_band(results, population, options.generations);
  }
  return result;
}

spatial_setup spatial_setup_of(const evolve_options& options) {
  spatial_setup setup;
  setup.game = options.common.setup;
  setup.counts = options.counts;
  setup.lattice = options.spatial;
  setup.generations = options.generations;
  setup.runs = options.runs;
  return setup;
}

uint64_t frame_every(const evolve_options& options) {
  if (options.spatial.every != 0) return options.spatial.every;
  // The division rounds up, so the stride is never too short for default_frame_count; the maximum
  // with 1 keeps it from being 0 when there are no generations.
  return std::max<uint64_t>(1, (options.generations + default_frame_count - 1) / default_frame_count);
}

uint64_t evolution_work(const evolve_options& options) {
  if (options.model == evolve_model::ecology) {
    // Each run plays a round robin of its own, so the matches multiply by the runs.
    return match_count(ecology_tournament(options)) * ecology_run_count(options);
  }
  if (options.model == evolve_model::spatial) return spatial_work(spatial_setup_of(options));
  return options.generations * options.runs;
}

evolution run_evolution(const evolve_options& options, work_progress* done,
                        const lattice_observer& observe) {
  if (options.model == evolve_model::moran) {
    // Refused before the entries are copied into the run's setup.
    require_memory(moran_tables(options));
    return moran_evolution(options, run_moran(moran_setup_of(options), done));
  }
  // The options are copied into the result once the run is done.
  evolution result;
  if (options.model == evolve_model::spatial) {
    const spatial_setup setup = spatial_setup_of(options);
    const spatial_results played = run_spatial(setup, frame_every(options), observe, done);
    result.trajectory = shares_of_counts(played.trajectory);
    result.trajectory_end = options.generations;
    result.trajectory_stride = trajectory_stride(options.generations);
    result.spatial =
        summarize_spatial(played, options.generations, plays_pure_strategies(setup.game.entries));
    result.options = options;
    return result;
  }
  if (options.model == evolve_model::ecology) {
    const std::vector<double> initial(options.counts.begin(), options.counts.end());
    const uint64_t runs = ecology_run_count(options);
    ecology_runs played = run_ecology_runs(ecology_tournament(options), initial,
                                           options.generations, runs, done);
    result.matrix = std::move(played.matrix);
    result.trajectory = std::move(played.first.trajectory);
    // Row 0 is the start and each generation adds a row, so the last index is the last generation
    // and the stride keeps its default of 1.
    result.trajectory_end = result.trajectory.size() - 1;
    result.fell_below = std::move(played.first.fell_below);
    result.settled = played.first.settled;
    // With a single run the spread and band hold no usable intervals, so both optionals stay
    // empty.
    if (runs > 1) {
      result.final_shares_over_runs = std::move(played.final_shares);
      ecology_band& band = played.band;
      // The values are matched to share_band's members by position. Mean, low and high have the
      // same type, so reordering those members would swap them without an error.
      result.band = share_band{std::move(band.generations), std::move(band.mean),
                               std::move(band.low), std::move(band.high), runs};
    }
  }
  result.options = options;
  return result;
}

}  // namespace dilemma
