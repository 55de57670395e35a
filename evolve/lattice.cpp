/*
 * Keeps a square grid of strategy indices and advances it by letting each cell copy the best
 * scorer among itself and its neighbours. A step first scores the whole grid from the current
 * cells, then writes the new cells to a second buffer and swaps, so all cells change at once.
 * counts_ holds the number of cells of each entry and must follow any change to cells_.
 */
#include "evolve/lattice.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/require.h"
#include "evolve/lattice_scores.h"

namespace dilemma {
namespace {

// The most neighbours a cell can have (Moore).
constexpr size_t kMostNeighbours = 8;

}  // namespace

// All cells start as entry 0, so counts_ starts with one element, size * size. Widening before the
// multiplication matters: 70000 * 70000 does not fit in 32 bits.
lattice::lattice(uint32_t size, neighbourhood hood, boundary edge, bool self)
    : size_(size),
      hood_(hood),
      edge_(edge),
      self_(self),
      cells_(size_t{size} * size, 0),
      counts_(1, uint64_t{size} * size) {
  // On a periodic grid of side 2, the steps -1 and +1 would reach the same cell and count it
  // twice.
  DILEMMA_REQUIRE(size >= 3);
  for (int row = -1; row <= 1; ++row) {
    for (int column = -1; column <= 1; ++column) {
      const bool centre = row == 0 && column == 0;
      const bool diagonal = row != 0 && column != 0;
      // Moore keeps 8 offsets, the other neighbourhood the 4 without diagonals.
      if (!centre && (hood == neighbourhood::moore || !diagonal)) offsets_.push_back({row, column});
    }
  }
}

void lattice::set(uint32_t row, uint32_t column, uint16_t entry) {
  uint16_t& cell = cells_[index(row, column)];
  // counts_ must reach the new entry before it is incremented. Setting the entry a cell already
  // has leaves the counts unchanged.
  cover_entries(uint32_t{entry} + 1);
  --counts_[cell];
  ++counts_[entry];
  cell = entry;
}

void lattice::cover_entries(uint32_t entries) {
  if (counts_.size() < entries) counts_.resize(entries, 0);
}

// `out` needs room for 8 indices. At a fixed boundary neighbours outside are dropped, so a Moore
// corner returns 3.
size_t lattice::neighbours_of(uint32_t row, uint32_t column, size_t* out) const {
  const auto side = static_cast<int64_t>(size_);
  size_t count = 0;
  for (const offset& step : offsets_) {
    int64_t r = int64_t{row} + step.row;
    int64_t c = int64_t{column} + step.column;
    if (edge_ == boundary::periodic) {
      // One correction is enough, as a step is at most 1: with side 5, row -1 becomes 4 and row 5
      // becomes 0.
      r = r < 0 ? r + side : r >= side ? r - side : r;
      c = c < 0 ? c + side : c >= side ? c - side : c;
    } else if (r < 0 || r >= side || c < 0 || c >= side) {
      continue;
    }
    out[count++] = static_cast<size_t>(r) * size_ + static_cast<size_t>(c);
  }
  return count;
}

double lattice::score_of(const pair_payoffs& payoffs, uint32_t row, uint32_t column) const {
  std::array<size_t, kMostNeighbours> around{};
  std::array<uint16_t, kMostGames> opponents{};
  const size_t count = neighbours_of(row, column, around.data());
  unsigned games = 0;
  for (size_t i = 0; i < count; ++i) opponents[games++] = cells_[around[i]];
  const uint16_t own = cells_[index(row, column)];
  // Playing against itself adds one game, up to 9 with Moore.
  if (self_) opponents[games++] = own;
  return score_against(payoffs, own, opponents.data(), games);
}

void lattice::write_scores(const pair_payoffs& payoffs, double* out,
                           const work_progress* stop) const {
  for (uint32_t row = 0; row < size_; ++row) {
    check_stop(stop);
    for (uint32_t column = 0; column < size_; ++column) {
      out[index(row, column)] = score_of(payoffs, row, column);
    }
  }
}

std::vector<double> lattice::scores(const pair_payoffs& payoffs,
                                    const work_progress* stop) const {
  std::vector<double> result(cells_.size(), 0.0);
  write_scores(payoffs, result.data(), stop);
  return result;
}

void lattice::step_best(const pair_payoffs& payoffs, const work_progress* stop) {
  cover_entries(payoffs.entries);
  if (payoffs.entries == 2) {
    step_best_two(payoffs, stop);
  } else {
    step_best_general(payoffs, stop);
  }
}

void lattice::step_best_general(const pair_payoffs& payoffs, const work_progress* stop) {
  // Buffers of hundreds of megabytes on the largest lattices: made once,
  // not filled and freed every generation.
  if (score_scratch_.size() != cells_.size()) score_scratch_ = zeroed_array<double>(cells_.size());
  write_scores(payoffs, score_scratch_.data(), stop);
  const zeroed_array<double>& score = score_scratch_;
  std::vector<uint16_t>& next = next_cells_;
  next.resize(cells_.size());
  // Counts are rebuilt from zero, so an entry that died out ends at 0.
  std::fill(counts_.begin(), counts_.end(), 0);
  std::array<size_t, kMostNeighbours> around{};
  for (uint32_t row = 0; row < size_; ++row) {
    check_stop(stop);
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
      ++counts_[next[here]];
    }
  }
  // The old cells become the buffer for the next step, which saves an allocation.
  cells_.swap(next);
}

}  // namespace dilemma
