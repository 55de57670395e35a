#ifndef DILEMMA_TESTS_EVOLVE_MORAN_EXPECTATIONS_H_
#define DILEMMA_TESTS_EVOLVE_MORAN_EXPECTATIONS_H_

// Expectations shared by the Moran process's tests: two results alike bit
// for bit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "evolve/moran.h"

namespace dilemma {

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every run, the trajectory, every mean share to the bit, the matches and
// the grid's sums.
inline void expect_identical(const moran_results& a, const moran_results& b,
                             const std::string& tag) {
  ASSERT_EQ(a.runs.size(), b.runs.size()) << tag;
  for (size_t r = 0; r < a.runs.size(); ++r) {
    EXPECT_EQ(a.runs[r].fixed, b.runs[r].fixed) << tag << ", run " << r;
    EXPECT_EQ(a.runs[r].steps, b.runs[r].steps) << tag << ", run " << r;
  }
  EXPECT_EQ(a.trajectory, b.trajectory) << tag;
  ASSERT_EQ(a.mean_shares.size(), b.mean_shares.size()) << tag;
  for (size_t e = 0; e < a.mean_shares.size(); ++e) {
    EXPECT_TRUE(same_bits(a.mean_shares[e], b.mean_shares[e])) << tag << ", entry " << e;
  }
  EXPECT_EQ(a.matches_played, b.matches_played) << tag;
  EXPECT_EQ(a.sums.counts, b.sums.counts) << tag;
  EXPECT_EQ(a.sums.squares, b.sums.squares) << tag;
  EXPECT_TRUE(a.sums.run_squares == b.sums.run_squares) << tag;
}

}  // namespace dilemma

#endif  // DILEMMA_TESTS_EVOLVE_MORAN_EXPECTATIONS_H_
