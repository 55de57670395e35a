// Benchmarks of dilemma-evolve. The ecological model: the nine default
// strategies, 1000 repetitions per pair, 1000 generations, round robin and
// replicator map together (target: under 0.1 s). The Moran process, in
// wall time: the population `tft*5 alld*5 pavlov*5 allc*5 spiteful*5`
// (N = 25, 10 rounds, no noise) to fixation, 10,000 runs, with jobs 2 (the
// target: under 2 s) and with one thread; 100 runs of it with every
// individual followed and every match played (no cache); and one run of
// 10^6 steps with mutation 0.01. Moran items are steps.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "evolve/ecology.h"
#include "evolve/moran.h"
#include "research/simulation/round_robin.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

moran_setup five_by_five(uint64_t runs, unsigned jobs) {
  moran_setup setup;
  for (const char* name : {"tft", "alld", "pavlov", "allc", "spiteful"}) {
    setup.game.entries.push_back(parse_strategy_spec(name));
    setup.counts.push_back(5);
  }
  setup.game.rounds = 10;
  setup.game.seed = 1;
  setup.game.jobs = jobs;
  setup.max_steps = 100000000;
  setup.runs = runs;
  return setup;
}

// Items: steps, over every run.
void moran(benchmark::State& state, const moran_setup& setup) {
  uint64_t steps = 0;
  for (auto _ : state) {
    moran_results results = run_moran(setup);
    for (const moran_run& run : results.runs) steps += run.steps;
    benchmark::DoNotOptimize(results);
  }
  state.SetItemsProcessed(static_cast<int64_t>(steps));
}

void BM_moran_fixation_jobs_2(benchmark::State& state) {
  moran(state, five_by_five(10000, 2));
}
BENCHMARK(BM_moran_fixation_jobs_2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_moran_fixation_jobs_1(benchmark::State& state) {
  moran(state, five_by_five(10000, 1));
}
BENCHMARK(BM_moran_fixation_jobs_1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every individual followed and every newborn's 24 matches played.
void BM_moran_uncached_100_runs(benchmark::State& state) {
  moran_setup setup = five_by_five(100, 1);
  setup.game.cache_deterministic_pairs = false;
  moran(state, setup);
}
BENCHMARK(BM_moran_uncached_100_runs)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of 10^6 steps with mutation 0.01, its trajectory recorded.
void BM_moran_mutation_1e6_steps(benchmark::State& state) {
  moran_setup setup = five_by_five(1, 1);
  setup.mutation = 0.01;
  setup.max_steps = 1000000;
  moran(state, setup);
}
BENCHMARK(BM_moran_mutation_1e6_steps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ecology_9x1000(benchmark::State& state) {
  run_setup setup;
  for (const std::string& name : default_field()) setup.entries.push_back(parse_strategy_spec(name));
  setup.repetitions = 1000;
  setup.seed = 1;
  setup.jobs = 1;
  for (auto _ : state) {
    const payoff_matrix a = mean_payoff_matrix(play_round_robin(setup));
    const ecology_result result = run_ecology(a, std::vector<double>(9, 1), 1000);
    benchmark::DoNotOptimize(result.trajectory.back().data());
  }
}
BENCHMARK(BM_ecology_9x1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dilemma

BENCHMARK_MAIN();
