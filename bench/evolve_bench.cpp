// Benchmark of dilemma-evolve's ecological model: the nine default
// strategies, 1000 repetitions per pair, 1000 generations, round robin and
// replicator map together. Target: under 0.1 s.

#include <benchmark/benchmark.h>

#include "evolve/ecology.h"
#include "research/round_robin.h"
#include "research/strategy_spec.h"

namespace {

using namespace dilemma;

void BM_EcologyDefaultField(benchmark::State& state) {
  tournament_setup setup;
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
BENCHMARK(BM_EcologyDefaultField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
