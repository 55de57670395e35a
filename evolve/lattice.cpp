#include "evolve/lattice.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dilemma {
namespace {

// The most neighbours a cell can have (Moore).
constexpr size_t kMaxNeighbours = 8;

}  // namespace

lattice::lattice(uint32_t size, neighbourhood hood, boundary edge, bool self)
    : size_(size), edge_(edge), self_(self), cells_(size_t{size} * size, 0) {
  for (int row = -1; row <= 1; ++row) {
    for (int column = -1; column <= 1; ++column) {
      const bool centre = row == 0 && column == 0;
      const bool diagonal = row != 0 && column != 0;
      if (!centre && (hood == neighbourhood::moore || !diagonal)) offsets_.push_back({row, column});
    }
  }
}

size_t lattice::neighbours_of(uint32_t row, uint32_t column, size_t* out) const {
  const auto side = static_cast<int64_t>(size_);
  size_t count = 0;
  for (const offset& step : offsets_) {
    int64_t r = int64_t{row} + step.row;
    int64_t c = int64_t{column} + step.column;
    if (edge_ == boundary::periodic) {
      r = (r + side) % side;
      c = (c + side) % side;
    } else if (r < 0 || r >= side || c < 0 || c >= side) {
      continue;
    }
    out[count++] = static_cast<size_t>(r) * size_ + static_cast<size_t>(c);
  }
  return count;
}

std::vector<double> lattice::scores(const pair_payoffs& payoffs) const {
  std::vector<double> result(cells_.size(), 0.0);
  std::array<size_t, kMaxNeighbours> around{};
  std::array<uint16_t, kMaxNeighbours + 1> opponents{};
  for (uint32_t row = 0; row < size_; ++row) {
    for (uint32_t column = 0; column < size_; ++column) {
      const size_t here = index(row, column);
      const size_t count = neighbours_of(row, column, around.data());
      size_t games = 0;
      for (size_t i = 0; i < count; ++i) opponents[games++] = cells_[around[i]];
      if (self_) opponents[games++] = cells_[here];
      // Added in the order of the entries, so that equal surroundings give
      // equal sums whatever their layout.
      std::sort(opponents.begin(), opponents.begin() + static_cast<std::ptrdiff_t>(games));
      double score = 0.0;
      for (size_t i = 0; i < games; ++i) score += payoffs.mean(cells_[here], opponents[i]);
      result[here] = score;
    }
  }
  return result;
}

void lattice::step_best(const pair_payoffs& payoffs) {
  const std::vector<double> score = scores(payoffs);
  std::vector<uint16_t> next(cells_.size());
  std::array<size_t, kMaxNeighbours> around{};
  for (uint32_t row = 0; row < size_; ++row) {
    for (uint32_t column = 0; column < size_; ++column) {
      const size_t here = index(row, column);
      const size_t count = neighbours_of(row, column, around.data());
      // Strictly better only: the cell itself wins a tie, and among the
      // neighbours the first in scan order does.
      size_t best = here;
      for (size_t i = 0; i < count; ++i) {
        if (score[around[i]] > score[best]) best = around[i];
      }
      next[here] = cells_[best];
    }
  }
  cells_ = std::move(next);
}

}  // namespace dilemma
