#include "evolve/evolution.h"

#include <utility>

#include "evolve/trajectory_sampling.h"

namespace dilemma {

namespace {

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

uint64_t evolution_work(const evolve_options& options) {
  if (options.model == evolve_model::ecology) return match_count(ecology_tournament(options));
  return options.generations * options.runs;
}

evolution run_evolution(const evolve_options& options, work_progress* done) {
  evolution result;
  result.options = options;
  if (options.model == evolve_model::ecology) {
    const round_robin_results played = play_round_robin(ecology_tournament(options), done);
    result.matrix = mean_payoff_matrix(played);
    const std::vector<double> initial(options.counts.begin(), options.counts.end());
    ecology_result ecology = run_ecology(result.matrix, initial, options.generations);
    result.trajectory = std::move(ecology.trajectory);
    result.trajectory_end = result.trajectory.size() - 1;
    result.fell_below = std::move(ecology.fell_below);
    result.settled = ecology.settled;
    return result;
  }
  return moran_evolution(options, run_moran(moran_setup_of(options), done));
}

}  // namespace dilemma
