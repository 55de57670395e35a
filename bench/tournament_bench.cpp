// Micro-benchmarks of dilemma-tournament on one thread: the eight-strategy
// tournament of `make bench` (10 rounds, 1000 repetitions) with and without
// the cache of deterministic pairs; the same tournament without its one
// random entry, played match by match (no cache), whose matches per second
// are the figure for deterministic pairs; the nine default strategies at
// 200 rounds with noise 0.05, in rounds per second; and the command line
// of the largest memory-one grid, its entries made and checked for repeats.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "research/simulation/round_robin.h"
#include "research/setup/strategy_spec.h"
#include "tournament/options.h"

namespace dilemma {
namespace {

run_setup setup_of(const std::vector<const char*>& names) {
  run_setup setup;
  for (const char* name : names) setup.entries.push_back(parse_strategy_spec(name));
  setup.rounds = 10;
  setup.repetitions = 1000;
  setup.seed = 1;
  setup.jobs = 1;
  return setup;
}

// Items: matches, or rounds when `rounds_as_items`.
void tournament(benchmark::State& state, const run_setup& setup,
                bool rounds_as_items = false) {
  for (auto _ : state) {
    round_robin_results results = play_round_robin(setup);
    benchmark::DoNotOptimize(results);
  }
  const uint64_t per_match = rounds_as_items ? static_cast<uint64_t>(setup.rounds) : 1;
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(match_count(setup) * per_match));
}

const std::vector<const char*> eight = {"alld",   "allc",     "tft",  "tft:open=D",
                                        "pavlov", "spiteful", "tf2t", "random"};

void BM_eight_strategy_tournament(benchmark::State& state) {
  tournament(state, setup_of(eight));
}
BENCHMARK(BM_eight_strategy_tournament)->Unit(benchmark::kMillisecond);

void BM_eight_strategy_tournament_uncached(benchmark::State& state) {
  run_setup setup = setup_of(eight);
  setup.cache_deterministic_pairs = false;
  tournament(state, setup);
}
BENCHMARK(BM_eight_strategy_tournament_uncached)->Unit(benchmark::kMillisecond);

void BM_deterministic_pairs(benchmark::State& state) {
  run_setup setup =
      setup_of({"alld", "allc", "tft", "tft:open=D", "pavlov", "spiteful", "tf2t"});
  setup.cache_deterministic_pairs = false;  // every match played
  tournament(state, setup);
}
BENCHMARK(BM_deterministic_pairs)->Unit(benchmark::kMillisecond);

// Items are rounds.
void BM_noisy_nine_strategies_200_rounds(benchmark::State& state) {
  run_setup setup;
  for (const std::string& name : default_field()) {
    setup.entries.push_back(parse_strategy_spec(name));
  }
  setup.rounds = 200;
  setup.repetitions = 100;
  setup.noise = 0.05;
  setup.seed = 1;
  setup.jobs = 1;
  tournament(state, setup, true);
}
BENCHMARK(BM_noisy_nine_strategies_200_rounds)->Unit(benchmark::kMillisecond);

// memone-grid:step=0.05: 194481 entries made, named and refused or not as
// repeats, as dilemma-tournament's command line is read. Items are entries.
void BM_grid_command_line(benchmark::State& state) {
  size_t entries = 0;
  for (auto _ : state) {
    const tournament_options options = parse_options({"memone-grid:step=0.05"}, 1);
    entries = options.common.setup.entries.size();
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entries));
}
BENCHMARK(BM_grid_command_line)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dilemma

BENCHMARK_MAIN();
