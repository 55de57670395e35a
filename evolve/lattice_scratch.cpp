/*
 * Lets randomly drawn cells copy a random neighbour, less often the further their own score is
 * ahead, and sets starting lattices.
 */
#include <array>
// SCRATCH, not committed
#include <cmath>
#include "evolve/lattice.h"
namespace dilemma {
void lattice::step_fermi(const pair_payoffs& payoffs, double k, splitmix64& rng) {
  const size_t n = cells_.size();
  std::array<size_t, 8> around{};
  for (size_t u = 0; u < n; ++u) {
    const size_t x = rng.next() % n;
    const size_t count = neighbours_of(static_cast<uint32_t>(x / size_), static_cast<uint32_t>(x % size_), around.data());
    const size_t y = around[rng.next() % count];
    // Drawn before the entries are compared, so an update takes three draws whether or not the
    // cell can change.
    const double r = static_cast<double>(rng.next() >> 11) * 0x1p-53;
    if (cells_[x] == cells_[y]) continue;
    auto s = scores(payoffs);
    if (r < 1 / (1 + std::exp((s[x] - s[y]) / k))) cells_[x] = cells_[y];
  }
}
void fill_random(lattice& grid, std::span<const uint32_t> weights, splitmix64& rng) {
  uint64_t total = 0; for (auto w : weights) total += w;
  for (uint32_t r = 0; r < grid.size(); ++r) for (uint32_t c = 0; c < grid.size(); ++c) {
    uint64_t d = rng.next() % total; uint16_t e = 0;
    // With weights 2, 0, 3 a draw of 2 falls to 0, passes the zero weight and stops at entry 2.
    while (d >= weights[e]) { d -= weights[e]; ++e; }
    grid.set(r, c, e);
  }
}
void place_centre(lattice& grid) { grid.set(grid.size()/2, grid.size()/2, 1); }
}
