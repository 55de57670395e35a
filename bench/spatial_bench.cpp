// Benchmarks of the spatial model's kernel, on one core. The classic best
// update: 1000 x 1000, Moore, self-interaction, periodic, B = 1.85, from a
// random start of 90% cooperators (target: at least 10^8 cell-generations
// per second), and the same on a fixed lattice and with von Neumann
// neighbourhoods. The fermi update: 1000 x 1000, von Neumann, periodic,
// B = 1.02, K = 0.1, where cooperators and defectors coexist, from a half
// and half start (target: at least 2 x 10^7 elementary updates per
// second); and Moore with self-interaction at B = 1.85, K = 0.5. Each fermi
// iteration is the first Monte Carlo step from the start. Items are
// cell-generations and elementary updates.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "evolve/lattice.h"
#include "evolve/lattice_starts.h"
#include "research/simulation/seed_mixing.h"

namespace dilemma {
namespace {

constexpr uint32_t kSide = 1000;

pair_payoffs dilemma_of(double temptation) { return {2, {1.0, 0.0, temptation, 0.0}}; }

lattice random_start(neighbourhood hood, boundary edge, bool self, uint32_t cooperators,
                     uint32_t defectors) {
  lattice cells(kSide, hood, edge, self);
  splitmix64 rng(1);
  const uint32_t weights[] = {cooperators, defectors};
  fill_random(cells, weights, rng);
  return cells;
}

void best(benchmark::State& state, neighbourhood hood, boundary edge) {
  lattice cells = random_start(hood, edge, true, 9, 1);
  const pair_payoffs payoffs = dilemma_of(1.85);
  for (auto _ : state) {
    cells.step_best(payoffs);
    benchmark::DoNotOptimize(cells.counts().data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

void BM_spatial_best_moore_periodic(benchmark::State& state) {
  best(state, neighbourhood::moore, boundary::periodic);
}
BENCHMARK(BM_spatial_best_moore_periodic)->Unit(benchmark::kMillisecond);

void BM_spatial_best_moore_fixed(benchmark::State& state) {
  best(state, neighbourhood::moore, boundary::fixed);
}
BENCHMARK(BM_spatial_best_moore_fixed)->Unit(benchmark::kMillisecond);

void BM_spatial_best_von_neumann_periodic(benchmark::State& state) {
  best(state, neighbourhood::von_neumann, boundary::periodic);
}
BENCHMARK(BM_spatial_best_von_neumann_periodic)->Unit(benchmark::kMillisecond);

void fermi(benchmark::State& state, neighbourhood hood, bool self, double temptation, double k) {
  // Every step from the same mixed start: left to run on, the lattice
  // would turn into large areas of one entry, where updates cost little.
  const lattice start = random_start(hood, boundary::periodic, self, 1, 1);
  lattice cells = start;
  const pair_payoffs payoffs = dilemma_of(temptation);
  splitmix64 rng(2);
  for (auto _ : state) {
    state.PauseTiming();
    cells = start;
    state.ResumeTiming();
    cells.step_fermi(payoffs, k, rng);
    benchmark::DoNotOptimize(cells.counts().data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

void BM_spatial_fermi_von_neumann(benchmark::State& state) {
  fermi(state, neighbourhood::von_neumann, false, 1.02, 0.1);
}
BENCHMARK(BM_spatial_fermi_von_neumann)->Unit(benchmark::kMillisecond);

void BM_spatial_fermi_moore_self(benchmark::State& state) {
  fermi(state, neighbourhood::moore, true, 1.85, 0.5);
}
BENCHMARK(BM_spatial_fermi_moore_self)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dilemma

BENCHMARK_MAIN();
