#ifndef DILEMMA_EVOLVE_LATTICE_H_
#define DILEMMA_EVOLVE_LATTICE_H_

// A square lattice of players for the spatial model: L x L cells, each
// holding the index of the entry it plays, stored row by row in one flat
// array. A cell plays each cell of its neighbourhood (and itself, with
// self-interaction); its score is the sum of the mean payoffs of those
// games, taken from a table of entries x entries.
//
// Neighbourhoods: Moore (the 8 cells around) or von Neumann (the 4 cells
// up, left, right and down). Boundaries: periodic (the lattice wraps
// around, every cell has the full neighbourhood) or fixed (cells off the
// lattice are missing, so edge cells have fewer neighbours).
//
// The `best` update is synchronous: every cell at once takes the entry of
// the highest-scoring cell among itself and its neighbours. On a tie a
// cell keeps its own entry if its own score is among the best; otherwise
// it takes the entry of the first best cell in this scan order of the
// neighbourhood: row by row from the row above to the row below, left to
// right within a row, so for Moore the up-left cell first and the
// down-right cell last (von Neumann: up, left, right, down).
//
// A score depends only on the cell's entry and the entries around it, not
// on where they sit: the payoffs are added in the order of the entries'
// indices, so cells with the same surroundings get exactly equal scores
// and their ties are exact.

#include <cstdint>
#include <span>
#include <vector>

namespace dilemma {

enum class neighbourhood { moore, von_neumann };
enum class boundary { periodic, fixed };

// The pair payoff table: mean(a, b) is the mean payoff per round to entry
// a against entry b. REQUIRES: means.size() == entries * entries.
struct pair_payoffs {
  uint32_t entries = 0;
  std::vector<double> means;  // row a, column b at a * entries + b

  double mean(uint16_t a, uint16_t b) const { return means[size_t{a} * entries + b]; }
};

class lattice {
 public:
  // An L x L lattice with every cell playing entry 0. REQUIRES: size >= 3.
  lattice(uint32_t size, neighbourhood hood, boundary edge, bool self);

  uint32_t size() const { return size_; }
  uint16_t at(uint32_t row, uint32_t column) const { return cells_[index(row, column)]; }
  void set(uint32_t row, uint32_t column, uint16_t entry) { cells_[index(row, column)] = entry; }
  // Every cell's entry, row by row.
  std::span<const uint16_t> cells() const { return cells_; }

  // Every cell's score, row by row. REQUIRES: every cell's entry below
  // payoffs.entries.
  std::vector<double> scores(const pair_payoffs& payoffs) const;

  // One generation of the `best` update. REQUIRES: as for scores.
  void step_best(const pair_payoffs& payoffs);

 private:
  struct offset {
    int row, column;
  };

  size_t index(uint32_t row, uint32_t column) const { return size_t{row} * size_ + column; }
  // The cells of the neighbourhood of (row, column) in scan order, without
  // the cell itself, into `out`; returns how many.
  size_t neighbours_of(uint32_t row, uint32_t column, size_t* out) const;

  uint32_t size_;
  boundary edge_;
  bool self_;
  std::vector<offset> offsets_;  // in scan order, the cell itself excluded
  std::vector<uint16_t> cells_;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_H_
