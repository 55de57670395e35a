// The `best` update for two entries, the classic model, made for speed.
//
// A cell's score takes one of a few values, set by its entry, its number of
// neighbours of entry 1 and its number of neighbours on the lattice. Those
// values are ranked once, and every cell gets a 16-bit key
//   rank << 5 | entry
// in a copy of the lattice padded with one cell all around (the far side
// of the lattice when periodic, keys of 0 below every real one when
// fixed). A cell's new entry is then the low bit of the maximum over its
// neighbourhood of key | priority << 1, where the priority is highest for
// the cell itself and falls along the scan order: the highest score wins,
// a tie goes to the cell itself, then to the first in scan order. Both
// passes run along whole rows with the same operations for every cell, so
// the compiler can vectorise them.

#include <algorithm>
#include <array>
#include <vector>

#include "evolve/lattice.h"
#include "evolve/lattice_scores.h"

namespace dilemma {
namespace {

constexpr int kRankShift = 5;
constexpr int kSelfPriority = 15 << 1;
// Keys by the cell's entry and its number of neighbours of entry 1,
// at own * kOwnStride + ones.
constexpr unsigned kOwnStride = 16;
using key_table = std::array<int16_t, 2 * kOwnStride>;

// The keys of every (entry, ones) for each number of neighbours on the
// lattice: equal scores get equal ranks, from 1 up.
std::array<key_table, kMostGames> rank_keys(const two_entry_scores& scores) {
  std::vector<double> values;
  for (uint16_t own = 0; own < 2; ++own) {
    for (unsigned present = 0; present < kMostGames; ++present) {
      for (unsigned ones = 0; ones <= present; ++ones) values.push_back(scores.at(own, ones, present));
    }
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::array<key_table, kMostGames> keys{};
  for (unsigned present = 0; present < kMostGames; ++present) {
    for (uint16_t own = 0; own < 2; ++own) {
      for (unsigned ones = 0; ones <= present; ++ones) {
        const double score = scores.at(own, ones, present);
        const auto rank = 1 + (std::lower_bound(values.begin(), values.end(), score) - values.begin());
        keys[present][own * kOwnStride + ones] = static_cast<int16_t>(rank << kRankShift | own);
      }
    }
  }
  return keys;
}

inline int16_t larger(int16_t best, const int16_t* key, int priority) {
  return std::max(best, static_cast<int16_t>(*key | priority));
}

}  // namespace

void lattice::step_best_two(const pair_payoffs& payoffs, const work_progress* stop) {
  const std::array<key_table, kMostGames> keys = rank_keys(two_entry_scores(payoffs, self_));
  const size_t side = size_;
  const size_t width = side + 2;
  const bool periodic = edge_ == boundary::periodic;
  const bool moore = hood_ == neighbourhood::moore;
  // Halo cells of a fixed lattice stay 0 for good.
  keys_.resize(width * width, 0);
  std::vector<uint16_t> column_sums(width, 0), middle(width, 0), ones(side, 0);
  const std::vector<uint16_t> off_lattice(side, 0);

  // Pass 1: every cell's key.
  for (size_t row = 0; row < side; ++row) {
    check_stop(stop);
    const bool top = row == 0, bottom = row + 1 == side;
    const uint16_t* here = &cells_[row * side];
    const uint16_t* up = !top ? here - side : periodic ? &cells_[(side - 1) * side] : off_lattice.data();
    const uint16_t* down = !bottom ? here + side : periodic ? cells_.data() : off_lattice.data();
    for (size_t c = 0; c < side; ++c) {
      column_sums[c + 1] = static_cast<uint16_t>(up[c] + here[c] + down[c]);
      middle[c + 1] = here[c];
    }
    if (periodic) {
      column_sums[0] = column_sums[side];
      column_sums[side + 1] = column_sums[1];
      middle[0] = middle[side];
      middle[side + 1] = middle[1];
    }
    if (moore) {
      for (size_t c = 0; c < side; ++c) {
        ones[c] = static_cast<uint16_t>(column_sums[c] + column_sums[c + 1] + column_sums[c + 2] -
                                        middle[c + 1]);
      }
    } else {
      for (size_t c = 0; c < side; ++c) {
        ones[c] = static_cast<uint16_t>(up[c] + down[c] + middle[c] + middle[c + 2]);
      }
    }
    // Neighbours on the lattice, inside the row and at its two ends.
    const unsigned rows_on = periodic ? 3 : 3 - unsigned{top} - unsigned{bottom};
    const unsigned inner = moore ? rows_on * 3 - 1 : rows_on + 1;
    const unsigned at_end = periodic ? inner : moore ? rows_on * 2 - 1 : rows_on;
    int16_t* out = &keys_[(row + 1) * width + 1];
    const int16_t* table = keys[inner].data();
    for (size_t c = 0; c < side; ++c) out[c] = table[here[c] * kOwnStride + ones[c]];
    if (!periodic) {
      out[0] = keys[at_end][here[0] * kOwnStride + ones[0]];
      out[side - 1] = keys[at_end][here[side - 1] * kOwnStride + ones[side - 1]];
    } else {
      out[-1] = out[side - 1];
      out[side] = out[0];
    }
  }
  if (periodic) {
    std::copy_n(&keys_[side * width], width, keys_.begin());
    std::copy_n(&keys_[width], width, &keys_[(side + 1) * width]);
  }

  // Pass 2: every cell's new entry.
  uint64_t total_ones = 0;
  for (size_t row = 0; row < side; ++row) {
    check_stop(stop);
    const int16_t* above = &keys_[row * width];
    const int16_t* level = above + width;
    const int16_t* below = level + width;
    uint16_t* next = &cells_[row * side];
    uint32_t row_ones = 0;
    if (moore) {
      for (size_t c = 0; c < side; ++c) {
        int16_t best = static_cast<int16_t>(level[c + 1] | kSelfPriority);
        best = larger(best, above + c, 14 << 1);
        best = larger(best, above + c + 1, 13 << 1);
        best = larger(best, above + c + 2, 12 << 1);
        best = larger(best, level + c, 11 << 1);
        best = larger(best, level + c + 2, 10 << 1);
        best = larger(best, below + c, 9 << 1);
        best = larger(best, below + c + 1, 8 << 1);
        best = larger(best, below + c + 2, 7 << 1);
        next[c] = static_cast<uint16_t>(best & 1);
        row_ones += next[c];
      }
    } else {
      for (size_t c = 0; c < side; ++c) {
        int16_t best = static_cast<int16_t>(level[c + 1] | kSelfPriority);
        best = larger(best, above + c + 1, 14 << 1);
        best = larger(best, level + c, 13 << 1);
        best = larger(best, level + c + 2, 12 << 1);
        best = larger(best, below + c + 1, 11 << 1);
        next[c] = static_cast<uint16_t>(best & 1);
        row_ones += next[c];
      }
    }
    total_ones += row_ones;
  }
  counts_[0] = uint64_t{side} * side - total_ones;
  counts_[1] = total_ones;
}

}  // namespace dilemma
