// Tests for evolve/lattice: one generation of the `best` update worked by
// hand, with cooperators (C, entry 0) and defectors (D, entry 1) and the
// payoffs R = 1, S = 0, T = B, P = 0: a cell scores 1 for each cooperator
// it meets as a cooperator and B for each one it meets as a defector.

#include "evolve/lattice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dilemma {
namespace {

pair_payoffs dilemma_of(double temptation) {
  // C against C, C against D, D against C, D against D.
  return {2, {1.0, 0.0, temptation, 0.0}};
}

lattice lattice_of(const std::vector<std::string>& rows, neighbourhood hood, boundary edge,
                   bool self) {
  lattice grid(static_cast<uint32_t>(rows.size()), hood, edge, self);
  for (uint32_t r = 0; r < rows.size(); ++r) {
    for (uint32_t c = 0; c < rows[r].size(); ++c) grid.set(r, c, rows[r][c] == 'D' ? 1 : 0);
  }
  return grid;
}

std::vector<std::string> rows_of(const lattice& grid) {
  std::vector<std::string> rows(grid.size(), std::string(grid.size(), 'C'));
  for (uint32_t r = 0; r < grid.size(); ++r) {
    for (uint32_t c = 0; c < grid.size(); ++c) {
      if (grid.at(r, c) == 1) rows[r][c] = 'D';
    }
  }
  return rows;
}

// A single defector, or the 2 x 2 corner block it grows into, on a 5 x 5
// lattice of cooperators.
TEST(LatticeTest, OneGenerationOfBestWorkedByHand) {
  const std::vector<std::string> centre = {"CCCCC", "CCCCC", "CCDCC", "CCCCC", "CCCCC"};
  const std::vector<std::string> corner = {"DCCCC", "CCCCC", "CCCCC", "CCCCC", "CCCCC"};
  const std::vector<std::string> top = {"CCDCC", "CCCCC", "CCCCC", "CCCCC", "CCCCC"};
  const struct {
    const char* what;
    neighbourhood hood;
    boundary edge;
    bool self;
    double temptation;
    std::vector<std::string> before, after;
  } cases[] = {
      // D 8B = 14.4; a C next to it 8 (self included), a C further off 9.
      // The C next to D see 14.4 > 9 and defect; the others see at most 9.
      {"moore periodic self, centre",
       neighbourhood::moore,
       boundary::periodic,
       true,
       1.8,
       centre,
       {"CCCCC", "CDDDC", "CDDDC", "CDDDC", "CCCCC"}},
      // D 8B = 14.4; a C next to it 7, further off 8. The block around D
      // wraps round the edges to row 4 and column 4.
      {"moore periodic, corner",
       neighbourhood::moore,
       boundary::periodic,
       false,
       1.8,
       corner,
       {"DDCCD", "DDCCD", "CCCCC", "CCCCC", "DDCCD"}},
      // D has 3 neighbours: 3B = 5.4; (0,1) and (1,0) score 4, (1,1) 7.
      // D sees 7 > 5.4 and cooperates; no one sees D as the best.
      {"moore fixed, corner, B = 1.8",
       neighbourhood::moore,
       boundary::fixed,
       false,
       1.8,
       corner,
       {"CCCCC", "CCCCC", "CCCCC", "CCCCC", "CCCCC"}},
      // D 3B = 9; (0,1) and (1,0) 1 + 4 = 5, (1,1) 8, (1,2) and (2,1) 9.
      // (0,1), (1,0) and (1,1) see a tie of 9 between D at (0,0) and a C
      // further on; D comes first in the scan order, so they defect. (0,2)
      // sees at most 9 from cooperators and stays.
      {"moore fixed self, corner, B = 3, ties",
       neighbourhood::moore,
       boundary::fixed,
       true,
       3.0,
       corner,
       {"DDCCC", "DDCCC", "CCCCC", "CCCCC", "CCCCC"}},
      // D 4B = 7.2; a C next to it 1 + 3 = 4, others 5. The four C next to
      // D see 7.2 and defect; the diagonal ones see at most 5.
      {"von neumann periodic self, centre",
       neighbourhood::von_neumann,
       boundary::periodic,
       true,
       1.8,
       centre,
       {"CCCCC", "CCDCC", "CDDDC", "CCDCC", "CCCCC"}},
      // D 4B = 7.2; a C next to it 3, others 4. The four cells next to D,
      // wrapping to (4,0) and (0,4), defect.
      {"von neumann periodic, corner",
       neighbourhood::von_neumann,
       boundary::periodic,
       false,
       1.8,
       corner,
       {"DDCCD", "DCCCC", "CCCCC", "CCCCC", "DCCCC"}},
      // D on the top edge: 3B = 5.4; (0,1) and (0,3) 1 + 2 = 3, (1,2)
      // 1 + 3 = 4, (1,1), (1,3) and (2,2) 5. The three cells next to D see
      // 5.4 and defect; no cell wraps to row 4.
      {"von neumann fixed self, top edge",
       neighbourhood::von_neumann,
       boundary::fixed,
       true,
       1.8,
       top,
       {"CDDDC", "CCDCC", "CCCCC", "CCCCC", "CCCCC"}},
      // D has 2 neighbours: 2B = 3.6; they score 2 each, but each sees
      // (1,1) with 4 > 3.6 and stays; D sees only 2s and stays.
      {"von neumann fixed, corner",
       neighbourhood::von_neumann,
       boundary::fixed,
       false,
       1.8,
       corner,
       corner},
  };
  for (const auto& c : cases) {
    lattice grid = lattice_of(c.before, c.hood, c.edge, c.self);
    grid.step_best(dilemma_of(c.temptation));
    EXPECT_EQ(rows_of(grid), c.after) << c.what;
  }
}

// A 3 x 3 block of cooperators in a sea of defectors, Moore, periodic,
// with self, 15 x 15. The centre C scores 9, an edge C 6, a corner C 4;
// the D next to an edge scores 3B, the D next to a corner's side 2B, the
// D diagonal to a corner B.
TEST(LatticeTest, CooperatorBlockGrowsStaysOrShrinks) {
  const auto block = [](int from, int to) {
    std::vector<std::string> rows(15, std::string(15, 'D'));
    for (int r = from; r <= to; ++r) {
      for (int c = from; c <= to; ++c) rows[r][c] = 'C';
    }
    return rows;
  };
  const struct {
    const char* what;
    double temptation;
    std::vector<std::string> after;
  } cases[] = {
      // 6 > 3B and 4 > 2B: every D next to the block sees a better C.
      {"B = 1.8 grows to 5 x 5", 1.8, block(5, 9)},
      // 3B lies between 6 and 9: the D next to the edges keep defecting,
      // and every C sees the centre's 9.
      {"B = 2.5 stays", 2.5, block(6, 8)},
      // 3B > 9: every C next to a D sees 3B; the centre sees only Cs.
      {"B = 3.5 shrinks to the centre", 3.5, block(7, 7)},
  };
  for (const auto& c : cases) {
    lattice grid = lattice_of(block(6, 8), neighbourhood::moore, boundary::periodic, true);
    grid.step_best(dilemma_of(c.temptation));
    EXPECT_EQ(rows_of(grid), c.after) << c.what;
  }
}

}  // namespace
}  // namespace dilemma
