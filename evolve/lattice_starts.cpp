/*
 * Sets every cell of a lattice, either by weighted draws or to one entry with a single different
 * cell in the middle, so nothing the grid held before remains.
 */
#include "evolve/lattice_starts.h"

#include <algorithm>
#include <vector>

#include "console/require.h"
#include "evolve/uniform_draws.h"

namespace dilemma {

void fill_random(lattice& grid, std::span<const uint32_t> weights, splitmix64& rng,
                 const work_progress* stop) {
  DILEMMA_REQUIRE(!weights.empty() && weights.size() <= 65536);
  // Entry e takes the draws from the sum of the weights before it up to
  // the sum including it.
  std::vector<uint64_t> ends;
  uint64_t total = 0;
  for (uint32_t weight : weights) ends.push_back(total += weight);
  // draw_below() is given the sum as 32 bits; a larger one would be cut by the cast.
  DILEMMA_REQUIRE(total > 0 && total <= UINT32_MAX);
  grid.cover_entries(static_cast<uint32_t>(weights.size()));
  for (uint32_t row = 0; row < grid.size(); ++row) {
    check_stop(stop);
    for (uint32_t column = 0; column < grid.size(); ++column) {
      const uint32_t draw = draw_below(rng, static_cast<uint32_t>(total));
      // The first end above the draw: weights 1, 0, 3 have ends 1, 1, 4, so draw 1 gives entry 2
      // and a zero weight is never chosen.
      const auto entry = std::upper_bound(ends.begin(), ends.end(), uint64_t{draw}) - ends.begin();
      grid.set(row, column, static_cast<uint16_t>(entry));
    }
  }
}

void place_centre(lattice& grid) {
  for (uint32_t row = 0; row < grid.size(); ++row) {
    for (uint32_t column = 0; column < grid.size(); ++column) grid.set(row, column, 0);
  }
  grid.set(grid.size() / 2, grid.size() / 2, 1);
}

}  // namespace dilemma
