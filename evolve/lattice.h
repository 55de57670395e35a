#ifndef DILEMMA_EVOLVE_LATTICE_H_
#define DILEMMA_EVOLVE_LATTICE_H_

// A square lattice of players for the spatial model: L x L cells, each
// holding the index of the entry it plays, stored row by row in one flat
// array. A cell plays each cell of its neighbourhood (and itself, with
// self-interaction), taking the mean payoff per round of those games from
// a table of entries x entries.
//
// A cell's score is the sum, over the entries e it meets in increasing
// index, of count_e x mean(own, e), where count_e is the number of its
// games against e (neighbours on the lattice, plus itself with
// self-interaction). So a score depends only on the cell's entry and the
// numbers of each entry around it, not on where they sit: cells with equal
// surroundings get bit-equal scores and their ties are exact.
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
// The `fermi` update is random sequential: one Monte Carlo step is L x L
// elementary updates, each picking a uniform random cell x and a uniform
// random neighbour y of it on the lattice; x takes y's entry with
// probability 1 / (1 + exp((P_x - P_y) / K)) for the current scores.
//
// The lattice keeps the number of cells of each entry up to date through
// set(), the updates and the starts (lattice_starts.h), so shares can be
// read every generation without a pass over the cells.

#include <cstdint>
#include <span>
#include <vector>

#include "research/simulation/seed_mixing.h"
#include "research/simulation/work_progress.h"
#include "research/simulation/zeroed_array.h"

namespace dilemma {

enum class neighbourhood { moore, von_neumann };
enum class boundary { periodic, fixed };

// The pair payoff table: mean(a, b) is the mean payoff per round to entry
// a against entry b. REQUIRES: means.size() == entries * entries, every
// mean finite.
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
  neighbourhood hood() const { return hood_; }
  boundary edge() const { return edge_; }
  bool self() const { return self_; }

  uint16_t at(uint32_t row, uint32_t column) const { return cells_[index(row, column)]; }
  void set(uint32_t row, uint32_t column, uint16_t entry);
  // Every cell's entry, row by row.
  std::span<const uint16_t> cells() const { return cells_; }

  // The number of cells of each entry. Entries at or past counts().size()
  // have none; after a step it covers at least payoffs.entries.
  const std::vector<uint64_t>& counts() const { return counts_; }

  // Every cell's score, row by row. REQUIRES: every cell's entry below
  // payoffs.entries.
  //
  // This and the steps below end with work_stopped, the lattice then half
  // updated, once `stop` (when not null) asks for it: they check it every
  // row or every batch of updates, so that a large lattice stops within
  // milliseconds.
  std::vector<double> scores(const pair_payoffs& payoffs,
                             const work_progress* stop = nullptr) const;

  // One generation of the `best` update. REQUIRES: as for scores.
  void step_best(const pair_payoffs& payoffs, const work_progress* stop = nullptr);

  // One Monte Carlo step of the `fermi` update with noise `k`, drawing from
  // `rng` (uniform_draws.h) in this order, so that a seed gives one run:
  // the cells x of the next 64 updates (fewer at the step's end), each
  // draw_below(L * L); then for each of those updates in turn, y as
  // draw_below(x's neighbours on the lattice) in scan order and, only if
  // x and y hold different entries, draw_unit() < the probability of
  // adoption. REQUIRES: as for scores, k > 0.
  void step_fermi(const pair_payoffs& payoffs, double k, splitmix64& rng,
                  const work_progress* stop = nullptr);

  // Makes counts() cover entries 0 to entries - 1 at least.
  void cover_entries(uint32_t entries);

 private:
  size_t index(uint32_t row, uint32_t column) const { return size_t{row} * size_ + column; }
  // The cells of the neighbourhood of (row, column) in scan order, without
  // the cell itself, into `out`; returns how many.
  size_t neighbours_of(uint32_t row, uint32_t column, size_t* out) const;
  // The score of one cell by the definition above.
  double score_of(const pair_payoffs& payoffs, uint32_t row, uint32_t column) const;
  // Every cell's score into out[0] to out[cells - 1].
  void write_scores(const pair_payoffs& payoffs, double* out, const work_progress* stop) const;
  void step_best_two(const pair_payoffs& payoffs, const work_progress* stop);
  void step_best_general(const pair_payoffs& payoffs, const work_progress* stop);

  struct offset {
    int row, column;
  };

  uint32_t size_;
  neighbourhood hood_;
  boundary edge_;
  bool self_;
  std::vector<offset> offsets_;  // in scan order, the cell itself excluded
  std::vector<uint16_t> cells_;
  std::vector<uint64_t> counts_;
  // Scratch of the `best` updates, kept between generations: for two
  // entries the cells' keys, else every cell's score (from calloc, first
  // touched row by row as the scores are written) and the next cells.
  std::vector<int16_t> keys_;
  zeroed_array<double> score_scratch_;
  std::vector<uint16_t> next_cells_;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_H_
