#include "evolve/evolution.h"

#include <algorithm>
#include <utility>

#include "evolve/trajectory_sampling.h"

namespace dilemma {

namespace {

// Options made by hand may leave the runs at 0: one run.
uint64_t ecology_run_count(const evolve_options& options) {
  return std::max<uint64_t>(1, options.runs);
}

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
  setup.max_steps = options.generations;
  setup.runs = options.runs;
  return setup;
}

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

evolution moran_evolution(const evolve_options& options, const moran_results& results) {
  evolution result;
  result.options = options;
  result.trajectory = shares_of_counts(results.trajectory);
  result.trajectory_end = results.runs.front().steps;
  result.trajectory_stride = trajectory_stride(result.trajectory_end);
  result.moran = summarize_moran(results, options.counts.size());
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
  return std::max<uint64_t>(1, (options.generations + default_frame_count - 1) / default_frame_count);
}

uint64_t evolution_work(const evolve_options& options) {
  if (options.model == evolve_model::ecology) {
    return match_count(ecology_tournament(options)) * ecology_run_count(options);
  }
  if (options.model == evolve_model::spatial) return spatial_work(spatial_setup_of(options));
  return options.generations * options.runs;
}

evolution run_evolution(const evolve_options& options, work_progress* done,
                        const lattice_observer& observe) {
  evolution result;
  result.options = options;
  if (options.model == evolve_model::spatial) {
    const spatial_setup setup = spatial_setup_of(options);
    const spatial_results played = run_spatial(setup, frame_every(options), observe, done);
    result.trajectory = shares_of_counts(played.trajectory);
    result.trajectory_end = options.generations;
    result.trajectory_stride = trajectory_stride(options.generations);
    result.spatial =
        summarize_spatial(played, options.generations, plays_pure_strategies(setup.game.entries));
    return result;
  }
  if (options.model == evolve_model::ecology) {
    const std::vector<double> initial(options.counts.begin(), options.counts.end());
    const uint64_t runs = ecology_run_count(options);
    ecology_runs played = run_ecology_runs(ecology_tournament(options), initial,
                                           options.generations, runs, done);
    result.matrix = std::move(played.matrix);
    result.trajectory = std::move(played.first.trajectory);
    result.trajectory_end = result.trajectory.size() - 1;
    result.fell_below = std::move(played.first.fell_below);
    result.settled = played.first.settled;
    if (runs > 1) {
      result.final_shares_over_runs = std::move(played.final_shares);
      ecology_band& band = played.band;
      result.band = share_band{std::move(band.generations), std::move(band.mean),
                               std::move(band.low), std::move(band.high), runs};
    }
    return result;
  }
  return moran_evolution(options, run_moran(moran_setup_of(options), done));
}

}  // namespace dilemma
