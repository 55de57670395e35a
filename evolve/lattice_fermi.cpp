// The `fermi` update: random sequential, one cell at a time, each score
// taken from the cells as they are at that moment. Cells away from the
// edges find their neighbours by fixed offsets in the flat array; the
// outer ring goes through the general neighbour list, which wraps round a
// periodic lattice and leaves out the cells off a fixed one.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "console/require.h"
#include "evolve/lattice.h"
#include "evolve/lattice_scores.h"
#include "evolve/uniform_draws.h"

namespace dilemma {
namespace {

constexpr size_t kMostNeighbours = 8;
// Updates whose cells are drawn ahead together.
constexpr uint32_t kBatch = 64;

}  // namespace

void lattice::step_fermi(const pair_payoffs& payoffs, double k, splitmix64& rng,
                         const work_progress* stop) {
  DILEMMA_REQUIRE(k > 0);
  cover_entries(payoffs.entries);
  const uint32_t side = size_;
  const auto cell_count = static_cast<uint32_t>(cells_.size());
  const auto full = static_cast<uint32_t>(offsets_.size());
  std::array<int64_t, kMostNeighbours> shift{};
  for (size_t j = 0; j < full; ++j) shift[j] = int64_t{offsets_[j].row} * side + offsets_[j].column;
  const auto inside = [side](uint32_t row, uint32_t column) {
    return row - 1 < side - 2 && column - 1 < side - 2;
  };

  std::array<size_t, kMostNeighbours> around{};
  std::array<uint16_t, kMostGames> opponents{};
  // The neighbours of the cell at `at`, (row, column), into `around`;
  // returns how many.
  const auto gather = [&](size_t at, uint32_t row, uint32_t column) -> size_t {
    if (!inside(row, column)) return neighbours_of(row, column, around.data());
    for (size_t j = 0; j < full; ++j) around[j] = static_cast<size_t>(static_cast<int64_t>(at) + shift[j]);
    return full;
  };
  // The score of the cell at `at` as the cells are now, in general.
  const auto score_at = [&](size_t at, uint32_t row, uint32_t column) {
    const uint16_t own = cells_[at];
    const size_t present = gather(at, row, column);
    unsigned games = 0;
    for (size_t j = 0; j < present; ++j) opponents[games++] = cells_[around[j]];
    if (self_) opponents[games++] = own;
    return score_against(payoffs, own, opponents.data(), games);
  };

  // For two entries a cell's score is set by its entry and its situation:
  // its number of neighbours on the lattice (a few values: `slot` numbers
  // them) and how many of them play entry 1. The probability of adoption
  // is then set by x's entry and both situations; each is worked out once,
  // when first met.
  const bool two = payoffs.entries == 2;
  const two_entry_scores table = two ? two_entry_scores(payoffs, self_) : two_entry_scores();
  constexpr unsigned kOnes = kMostNeighbours + 1;
  std::array<unsigned, kMostNeighbours + 1> slot{}, present_of{};
  unsigned slots = 0;
  for (uint32_t row : {0u, 1u, side - 1}) {
    for (uint32_t column : {0u, 1u, side - 1}) {
      const size_t present = neighbours_of(row, column, around.data());
      if (std::find(present_of.begin(), present_of.begin() + slots, present) ==
          present_of.begin() + slots) {
        slot[present] = slots;
        present_of[slots++] = static_cast<unsigned>(present);
      }
    }
  }
  const unsigned situations = slots * kOnes;
  std::vector<double> adoption(two ? 2 * situations * situations : 0, -1.0);  // -1: not yet
  const auto situation_at = [&](size_t at, uint32_t row, uint32_t column) {
    const size_t present = gather(at, row, column);
    unsigned ones = 0;
    for (size_t j = 0; j < present; ++j) ones += cells_[around[j]];
    return slot[present] * kOnes + ones;
  };
  const auto two_entry_score = [&](uint16_t own, unsigned situation) {
    return table.at(own, situation % kOnes, present_of[situation / kOnes]);
  };

  // The cells of a batch of updates are drawn ahead, and their rows'
  // memory fetched while the updates before them run: a random cell is
  // seldom in the cache.
  std::array<uint32_t, kBatch> picks{};
  const auto fetch_around = [&](uint32_t cell) {
    const uint16_t* here = cells_.data() + cell;
    __builtin_prefetch(here);
    if (cell >= side) __builtin_prefetch(here - side);
    if (cell + side < cell_count) __builtin_prefetch(here + side);
  };
  for (uint32_t done = 0; done < cell_count; done += kBatch) {
    check_stop(stop);
    const uint32_t batch = std::min(kBatch, cell_count - done);
    for (uint32_t i = 0; i < batch; ++i) {
      picks[i] = draw_below(rng, cell_count);
      fetch_around(picks[i]);
    }
    for (uint32_t i = 0; i < batch; ++i) {
      const uint32_t x = picks[i];
      const uint32_t row = x / side, column = x - row * side;
      size_t y = 0;
      if (inside(row, column)) {
        y = static_cast<size_t>(int64_t{x} + shift[draw_below(rng, full)]);
      } else {
        const size_t present = neighbours_of(row, column, around.data());
        y = around[draw_below(rng, static_cast<uint32_t>(present))];
      }
      const uint16_t theirs = cells_[y];
      if (cells_[x] == theirs) continue;  // nothing can change
      const auto y_row = static_cast<uint32_t>(y / side);
      const auto y_column = static_cast<uint32_t>(y - size_t{y_row} * side);
      double adopt = 0;
      if (two) {
        const unsigned at_x = situation_at(x, row, column), at_y = situation_at(y, y_row, y_column);
        double& known = adoption[(cells_[x] * situations + at_x) * situations + at_y];
        if (known < 0) {
          const double mine = two_entry_score(cells_[x], at_x);
          const double other = two_entry_score(theirs, at_y);
          known = 1.0 / (1.0 + std::exp((mine - other) / k));
        }
        adopt = known;
      } else {
        const double mine = score_at(x, row, column);
        const double other = score_at(y, y_row, y_column);
        adopt = 1.0 / (1.0 + std::exp((mine - other) / k));
      }
      if (draw_unit(rng) < adopt) {
        --counts_[cells_[x]];
        ++counts_[theirs];
        cells_[x] = theirs;
      }
    }
  }
}

}  // namespace dilemma
