// Tests for the lattice's fast `best` update, its `fermi` update and its
// starts: the fast update against a plain reference written from the
// definition of the scores and the tie rule, the mirror symmetries of the
// centre start, the neutral `fermi` update as a martingale, and the counts
// of cells per entry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "evolve/lattice.h"
#include "evolve/lattice_starts.h"
#include "evolve/uniform_draws.h"
#include "research/simulation/seed_mixing.h"

namespace dilemma {
namespace {

struct geometry {
  neighbourhood hood;
  boundary edge;
  bool self;
};

const geometry kGeometries[] = {
    {neighbourhood::moore, boundary::periodic, true},
    {neighbourhood::moore, boundary::periodic, false},
    {neighbourhood::moore, boundary::fixed, true},
    {neighbourhood::moore, boundary::fixed, false},
    {neighbourhood::von_neumann, boundary::periodic, true},
    {neighbourhood::von_neumann, boundary::periodic, false},
    {neighbourhood::von_neumann, boundary::fixed, true},
    {neighbourhood::von_neumann, boundary::fixed, false},
};

pair_payoffs dilemma_of(double temptation) { return {2, {1.0, 0.0, temptation, 0.0}}; }

// The cells of a lattice as a plain grid, [row][column].
using grid_of_entries = std::vector<std::vector<uint16_t>>;

grid_of_entries grid_of(const lattice& cells) {
  grid_of_entries grid(cells.size(), std::vector<uint16_t>(cells.size()));
  for (uint32_t r = 0; r < cells.size(); ++r) {
    for (uint32_t c = 0; c < cells.size(); ++c) grid[r][c] = cells.at(r, c);
  }
  return grid;
}

// The neighbours of (r, c) in scan order, as written in the rules: the row
// above, left to right, then the row itself, then the row below.
std::vector<std::pair<int, int>> neighbours(int size, int r, int c, const geometry& g) {
  std::vector<std::pair<int, int>> result;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr == 0 && dc == 0) continue;
      if (g.hood == neighbourhood::von_neumann && dr != 0 && dc != 0) continue;
      int nr = r + dr, nc = c + dc;
      if (g.edge == boundary::periodic) {
        nr = (nr + size) % size;
        nc = (nc + size) % size;
      } else if (nr < 0 || nr >= size || nc < 0 || nc >= size) {
        continue;
      }
      result.emplace_back(nr, nc);
    }
  }
  return result;
}

// The score by its definition: games counted per entry, then
// count x mean summed in increasing entry.
double reference_score(const grid_of_entries& grid, int r, int c, const geometry& g,
                       const pair_payoffs& payoffs) {
  const int size = static_cast<int>(grid.size());
  const uint16_t own = grid[r][c];
  std::map<uint16_t, int> games;
  for (auto [nr, nc] : neighbours(size, r, c, g)) ++games[grid[nr][nc]];
  if (g.self) ++games[own];
  double score = 0.0;
  for (auto [entry, count] : games) score += count * payoffs.mean(own, entry);
  return score;
}

grid_of_entries reference_best(const grid_of_entries& grid, const geometry& g,
                               const pair_payoffs& payoffs) {
  const int size = static_cast<int>(grid.size());
  std::vector<std::vector<double>> score(size, std::vector<double>(size));
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) score[r][c] = reference_score(grid, r, c, g, payoffs);
  }
  grid_of_entries next = grid;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      double top = score[r][c];
      for (auto [nr, nc] : neighbours(size, r, c, g)) top = std::max(top, score[nr][nc]);
      if (score[r][c] == top) continue;  // its own among the best
      for (auto [nr, nc] : neighbours(size, r, c, g)) {
        if (score[nr][nc] == top) {
          next[r][c] = grid[nr][nc];
          break;
        }
      }
    }
  }
  return next;
}

std::vector<uint64_t> recount(const lattice& cells, size_t entries) {
  std::vector<uint64_t> counts(entries, 0);
  for (uint16_t entry : cells.cells()) ++counts.at(entry);
  return counts;
}

// The counts as a vector of `entries`, checking that any further ones are 0.
std::vector<uint64_t> counts_of(const lattice& cells, size_t entries) {
  std::vector<uint64_t> counts(cells.counts().begin(), cells.counts().end());
  for (size_t e = entries; e < counts.size(); ++e) EXPECT_EQ(counts[e], 0u) << "entry " << e;
  counts.resize(entries, 0);
  return counts;
}

// Random integer payoffs 0 to 3: many equal scores, so the tie rule is
// exercised, across entries as well as within one.
pair_payoffs random_payoffs(uint32_t entries, splitmix64& rng) {
  pair_payoffs payoffs{entries, {}};
  for (uint32_t k = 0; k < entries * entries; ++k) payoffs.means.push_back(draw_below(rng, 4));
  return payoffs;
}

TEST(LatticeDynamicsTest, BestUpdateMatchesThePlainReference) {
  splitmix64 rng(20261217);
  for (uint32_t size : {3u, 4u, 5u, 8u, 17u, 40u}) {
    for (const geometry& g : kGeometries) {
      for (uint32_t entries : {2u, 5u}) {
        for (int trial = 0; trial < 3; ++trial) {
          // Integer payoffs, or the classic dilemma with B drawn from
          // 1 to 3 in steps of 1/4 (ties when B x count is whole).
          const pair_payoffs payoffs =
              trial < 2 || entries != 2 ? random_payoffs(entries, rng)
                                        : dilemma_of(1.0 + 0.25 * draw_below(rng, 9));
          lattice cells(size, g.hood, g.edge, g.self);
          std::vector<uint32_t> weights(entries);
          for (uint32_t& w : weights) w = 1 + draw_below(rng, 5);
          fill_random(cells, weights, rng);
          ASSERT_EQ(counts_of(cells, entries), recount(cells, entries));
          grid_of_entries expected = grid_of(cells);
          for (int generation = 0; generation < 12; ++generation) {
            expected = reference_best(expected, g, payoffs);
            cells.step_best(payoffs);
            ASSERT_EQ(grid_of(cells), expected)
                << "size " << size << " hood " << static_cast<int>(g.hood) << " edge "
                << static_cast<int>(g.edge) << " self " << g.self << " entries " << entries
                << " trial " << trial << " generation " << generation;
            ASSERT_EQ(counts_of(cells, entries), recount(cells, entries));
          }
        }
      }
    }
  }
}

// The scores of the lattice are the definition's, bit for bit.
TEST(LatticeDynamicsTest, ScoresFollowTheDefinition) {
  splitmix64 rng(7);
  for (const geometry& g : kGeometries) {
    const pair_payoffs payoffs{3, {0.1, 0.7, 0.3, 1.9, 0.0, 2.2, 0.6, 0.35, 1.0}};
    lattice cells(9, g.hood, g.edge, g.self);
    const uint32_t weights[] = {2, 1, 1};
    fill_random(cells, weights, rng);
    const grid_of_entries grid = grid_of(cells);
    const std::vector<double> scores = cells.scores(payoffs);
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(scores[r * 9 + c], reference_score(grid, r, c, g, payoffs)) << r << "," << c;
      }
    }
  }
}

// A single defector at the centre of an odd lattice, B = 1.85, Moore, with
// self-interaction: nothing in the rules tells left from right or rows
// from columns, and no cooperator's (whole) score ever equals a defector's
// (a multiple of 1.85 below 20 x 1.85), so the scan order never decides
// between entries and the lattice keeps the square's symmetries.
TEST(LatticeDynamicsTest, CentreStartKeepsTheMirrorSymmetries) {
  const struct {
    uint32_t size;
    boundary edge;
  } cases[] = {{49, boundary::fixed}, {51, boundary::fixed}, {49, boundary::periodic},
               {31, boundary::periodic}};
  for (const auto& k : cases) {
    lattice cells(k.size, neighbourhood::moore, k.edge, true);
    place_centre(cells);
    const int last = static_cast<int>(k.size) - 1;
    bool changed = false;
    for (int generation = 1; generation <= 200; ++generation) {
      const grid_of_entries before = grid_of(cells);
      cells.step_best(dilemma_of(1.85));
      const grid_of_entries g = grid_of(cells);
      changed = changed || g != before;
      for (int r = 0; r <= last; ++r) {
        for (int c = 0; c <= last; ++c) {
          const uint16_t here = g[r][c];
          ASSERT_EQ(here, g[r][last - c]) << "left-right, generation " << generation;
          ASSERT_EQ(here, g[last - r][c]) << "up-down, generation " << generation;
          ASSERT_EQ(here, g[c][r]) << "diagonal, generation " << generation;
          ASSERT_EQ(here, g[last - c][last - r]) << "anti-diagonal, generation " << generation;
        }
      }
      ASSERT_EQ(counts_of(cells, 2), recount(cells, 2));
    }
    EXPECT_TRUE(changed) << k.size;
  }
}

// The `fermi` update as the rules say it, with the draws in the order the
// lattice documents: a batch of 64 cells, then per update the neighbour
// and, if the entries differ, the adoption.
void reference_fermi(grid_of_entries& grid, const geometry& g, const pair_payoffs& payoffs,
                     double k, splitmix64& rng) {
  const int size = static_cast<int>(grid.size());
  const uint32_t cells = static_cast<uint32_t>(size * size);
  for (uint32_t done = 0; done < cells; done += 64) {
    std::vector<uint32_t> picks;
    for (uint32_t i = 0; i < 64 && done + i < cells; ++i) picks.push_back(draw_below(rng, cells));
    for (uint32_t x : picks) {
      const int r = static_cast<int>(x) / size, c = static_cast<int>(x) % size;
      const auto around = neighbours(size, r, c, g);
      const auto [yr, yc] = around[draw_below(rng, static_cast<uint32_t>(around.size()))];
      if (grid[r][c] == grid[yr][yc]) continue;
      const double mine = reference_score(grid, r, c, g, payoffs);
      const double theirs = reference_score(grid, yr, yc, g, payoffs);
      if (draw_unit(rng) < 1.0 / (1.0 + std::exp((mine - theirs) / k))) grid[r][c] = grid[yr][yc];
    }
  }
}

TEST(LatticeDynamicsTest, FermiUpdateMatchesThePlainReference) {
  splitmix64 draws(4);
  for (uint32_t size : {3u, 5u, 12u}) {
    for (const geometry& g : kGeometries) {
      for (uint32_t entries : {2u, 4u}) {
        for (double k : {0.1, 1.0}) {
          pair_payoffs payoffs{entries, {}};
          for (uint32_t i = 0; i < entries * entries; ++i) {
            payoffs.means.push_back(0.25 * draw_below(draws, 13));
          }
          lattice cells(size, g.hood, g.edge, g.self);
          std::vector<uint32_t> weights(entries, 1);
          fill_random(cells, weights, draws);
          grid_of_entries expected = grid_of(cells);
          const uint64_t seed = draws.next();
          splitmix64 rng(seed), reference_rng(seed);
          for (int step = 0; step < 4; ++step) {
            cells.step_fermi(payoffs, k, rng);
            reference_fermi(expected, g, payoffs, k, reference_rng);
            ASSERT_EQ(grid_of(cells), expected)
                << "size " << size << " hood " << static_cast<int>(g.hood) << " edge "
                << static_cast<int>(g.edge) << " self " << g.self << " entries " << entries
                << " k " << k << " step " << step;
            ASSERT_EQ(counts_of(cells, entries), recount(cells, entries));
          }
        }
      }
    }
  }
}

// With every score equal, every adoption has probability 1/2 (on a fixed
// lattice equal payoffs are not enough: edge cells play fewer games, so
// there the payoffs are all 0). Then the expected change of the number
// of entry-1 cells in one elementary update is a sum over the ordered
// pairs of neighbours (x, y) holding different entries, +1 for x = 0, -1
// for x = 1, weighted by 1 / (cells x neighbours of x). Each pair appears
// both ways, so weighted by the neighbours of x the sum is 0: on a periodic
// lattice the share of entry 1 is a martingale, and on a fixed one the
// share weighted by each cell's number of neighbours is.
std::vector<double> degrees_of(uint32_t size, const geometry& g) {
  std::vector<double> degrees;
  const int side = static_cast<int>(size);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) degrees.push_back(static_cast<double>(neighbours(side, r, c, g).size()));
  }
  return degrees;
}

double weighted_share(const lattice& cells, const std::vector<double>& degrees) {
  double ones = 0, all = 0;
  for (size_t i = 0; i < degrees.size(); ++i) {
    all += degrees[i];
    if (cells.cells()[i] == 1) ones += degrees[i];
  }
  return ones / all;
}

TEST(LatticeDynamicsTest, NeutralFermiKeepsTheMeanShare) {
  // From a random start, or with entry 1 on the outer ring alone: there
  // the edge cells' fewer neighbours make the weighted share differ from
  // the plain one, and only the right choice of neighbours keeps it.
  const struct {
    const char* what;
    pair_payoffs payoffs;
    double k;
    geometry g;
    bool ring;
  } cases[] = {
      {"equal payoffs, Moore periodic", {2, {1, 1, 1, 1}}, 0.1,
       {neighbourhood::moore, boundary::periodic, true}, false},
      {"equal payoffs, von Neumann periodic", {2, {1, 1, 1, 1}}, 0.5,
       {neighbourhood::von_neumann, boundary::periodic, false}, false},
      {"zero payoffs, Moore fixed", {2, {0, 0, 0, 0}}, 0.1,
       {neighbourhood::moore, boundary::fixed, false}, false},
      {"zero payoffs, Moore fixed, ring", {2, {0, 0, 0, 0}}, 0.1,
       {neighbourhood::moore, boundary::fixed, false}, true},
      {"zero payoffs, von Neumann fixed, ring", {2, {0, 0, 0, 0}}, 0.1,
       {neighbourhood::von_neumann, boundary::fixed, true}, true},
      {"three entries, equal payoffs", {3, std::vector<double>(9, 2.0)}, 0.1,
       {neighbourhood::moore, boundary::periodic, false}, false},
      {"B = 1.5, K = 10^6", dilemma_of(1.5), 1e6,
       {neighbourhood::moore, boundary::periodic, true}, false},
  };
  for (const auto& k : cases) {
    constexpr int runs = 2000;
    constexpr uint32_t side = 10;
    double sum = 0, sum_squares = 0, moved = 0;
    splitmix64 rng(99);
    const std::vector<double> degrees = degrees_of(side, k.g);
    for (int run = 0; run < runs; ++run) {
      lattice cells(side, k.g.hood, k.g.edge, k.g.self);
      if (k.ring) {
        for (uint32_t r = 0; r < side; ++r) {
          for (uint32_t c = 0; c < side; ++c) {
            if (r == 0 || c == 0 || r == side - 1 || c == side - 1) cells.set(r, c, 1);
          }
        }
      } else {
        std::vector<uint32_t> weights(k.payoffs.entries, 1);
        fill_random(cells, weights, rng);
      }
      const double before = weighted_share(cells, degrees);
      for (int step = 0; step < 20; ++step) cells.step_fermi(k.payoffs, k.k, rng);
      const double change = weighted_share(cells, degrees) - before;
      sum += change;
      sum_squares += change * change;
      moved += std::abs(change);
    }
    const double mean = sum / runs;
    const double error = std::sqrt((sum_squares / runs - mean * mean) / (runs - 1));
    EXPECT_GT(moved / runs, 0.05) << k.what << ": the shares hardly moved";
    EXPECT_LT(std::abs(mean), 3 * error) << k.what << ": mean change " << mean;
  }
}

// Defectors exploiting cooperators at B = 2 with little noise: the
// cooperators die out.
TEST(LatticeDynamicsTest, FermiWithLittleNoiseLetsDefectorsWin) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    lattice cells(30, neighbourhood::von_neumann, boundary::periodic, false);
    splitmix64 rng(seed);
    const uint32_t weights[] = {1, 1};
    fill_random(cells, weights, rng);
    int steps = 0;
    while (cells.counts()[0] > 0 && steps < 500) {
      cells.step_fermi(dilemma_of(2.0), 0.1, rng);
      ++steps;
      ASSERT_EQ(counts_of(cells, 2), recount(cells, 2));
    }
    EXPECT_EQ(cells.counts()[0], 0u) << "seed " << seed << " after " << steps << " steps";
  }
}

TEST(LatticeDynamicsTest, FermiRunsAreTheSeedsAlone) {
  for (const geometry& g : kGeometries) {
    const auto run = [&](uint64_t seed) {
      lattice cells(12, g.hood, g.edge, g.self);
      splitmix64 rng(seed);
      const uint32_t weights[] = {1, 2, 1};
      fill_random(cells, weights, rng);
      const pair_payoffs payoffs{3, {1, 0, 2, 1.5, 0.5, 0, 3, 1, 0.25}};
      for (int step = 0; step < 5; ++step) cells.step_fermi(payoffs, 0.3, rng);
      EXPECT_EQ(counts_of(cells, 3), recount(cells, 3));
      return grid_of(cells);
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
  }
}

TEST(LatticeDynamicsTest, StartsAndSetKeepTheCounts) {
  lattice cells(101, neighbourhood::moore, boundary::periodic, true);
  splitmix64 rng(5);
  // Weights 0, 1, 3: no entry 0, entry 2 three times as likely as entry 1.
  const uint32_t weights[] = {0, 1, 3};
  fill_random(cells, weights, rng);
  const std::vector<uint64_t> counts = counts_of(cells, 3);
  EXPECT_EQ(counts, recount(cells, 3));
  EXPECT_EQ(cells.counts().size(), 3u);
  EXPECT_EQ(counts[0], 0u);
  const double n = 101.0 * 101.0, share = static_cast<double>(counts[2]) / n;
  EXPECT_LT(std::abs(share - 0.75), 4 * std::sqrt(0.75 * 0.25 / n)) << share;

  cells.set(0, 0, 7);
  cells.set(50, 50, 0);
  EXPECT_EQ(counts_of(cells, 8), recount(cells, 8));

  place_centre(cells);
  EXPECT_EQ(counts_of(cells, 2), (std::vector<uint64_t>{101 * 101 - 1, 1}));
  EXPECT_EQ(cells.at(50, 50), 1);
}

// Draws below n hit every value about equally often.
TEST(LatticeDynamicsTest, DrawsBelowAreUniform) {
  splitmix64 rng(3);
  for (uint32_t n : {1u, 3u, 7u, 10u}) {
    constexpr int draws = 70000;
    std::vector<int> seen(n, 0);
    for (int k = 0; k < draws; ++k) {
      const uint32_t d = draw_below(rng, n);
      ASSERT_LT(d, n);
      ++seen[d];
    }
    const double p = 1.0 / n, expected = draws * p, spread = std::sqrt(draws * p * (1 - p));
    for (uint32_t v = 0; v < n; ++v) EXPECT_LT(std::abs(seen[v] - expected), 5 * spread + 1e-9);
  }
  double total = 0;
  for (int k = 0; k < 100000; ++k) {
    const double u = draw_unit(rng);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    total += u;
  }
  EXPECT_LT(std::abs(total / 100000 - 0.5), 5 * std::sqrt(1.0 / 12 / 100000));
}

}  // namespace
}  // namespace dilemma
