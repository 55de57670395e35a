// Micro-benchmarks of dilemma-tournament on one thread: the eight-strategy
// tournament of `make bench` (10 rounds, 1000 repetitions), and the same
// tournament without its one random entry, whose matches per second are the
// figure for deterministic pairs.

#include <benchmark/benchmark.h>

#include <vector>

#include "tournament/round_robin.h"
#include "tournament/strategy_spec.h"

namespace dilemma {
namespace {

tournament_setup setup_of(const std::vector<const char*>& names) {
  tournament_setup setup;
  for (const char* name : names) setup.entries.push_back(parse_strategy_spec(name));
  setup.rounds = 10;
  setup.repetitions = 1000;
  setup.seed = 1;
  setup.jobs = 1;
  return setup;
}

void tournament(benchmark::State& state, const tournament_setup& setup) {
  for (auto _ : state) {
    round_robin_results results = play_round_robin(setup);
    benchmark::DoNotOptimize(results);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(match_count(setup)));
}

void BM_eight_strategy_tournament(benchmark::State& state) {
  tournament(state, setup_of({"alld", "allc", "tft", "tft:open=D", "pavlov", "spiteful", "tf2t",
                              "random"}));
}
BENCHMARK(BM_eight_strategy_tournament)->Unit(benchmark::kMillisecond);

void BM_deterministic_pairs(benchmark::State& state) {
  tournament(state,
             setup_of({"alld", "allc", "tft", "tft:open=D", "pavlov", "spiteful", "tf2t"}));
}
BENCHMARK(BM_deterministic_pairs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dilemma

BENCHMARK_MAIN();
