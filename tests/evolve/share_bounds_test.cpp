// Tests for evolve/share_bounds: an entry's count summed over a run's
// states, at least and at most, worked by hand state by state.

#include "evolve/share_bounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace dilemma {
namespace {

moran_run run_of(int32_t fixed, uint64_t steps) {
  moran_run run;
  run.fixed = fixed;
  run.steps = steps;
  return run;
}

TEST(ShareBoundsTest, WorkedByHand) {
  const struct {
    const char* what;
    std::vector<uint32_t> counts;
    bool mutating;
    std::vector<moran_run> runs;
    std::vector<long double> lows, highs;
  } cases[] = {
      // 1 and 2 of 3 for 3 states: at least 1, 0, 0 and 2, 1, 0; at most
      // 1, 2, 3 and 2, 3, 3.
      {"one run, not fixed", {1, 2}, false, {run_of(-1, 2)}, {1, 3}, {6, 8}},
      // Fixing from 1 to 3 in 2 steps leaves one way: 1, 2, 3.
      {"fixed as soon as it can", {1, 2}, false, {run_of(0, 2)}, {6, 3}, {6, 8}},
      // 2 and 3 of 5, runs of 0 and 5 steps: at least 2 + (2 + 1), 3 + (3 +
      // 2 + 1); at most 2 + (2 + 3 + 4 + 5 + 5 + 5), 3 + (3 + 4 + 5 * 4).
      {"two runs with mutation", {2, 3}, true, {run_of(-1, 0), run_of(-1, 5)}, {5, 9}, {26, 30}},
      // The same runs in the other order.
      {"in any order", {2, 3}, true, {run_of(-1, 5), run_of(-1, 0)}, {5, 9}, {26, 30}},
      // 1 of 4 fixing in 4 steps: at least max(1 - t, t, 0) = 1, 1, 2, 3, 4.
      {"fixed one step late", {1, 3}, false, {run_of(0, 4)}, {11, 6},
       {1 + 2 + 3 + 4 + 4, 3 + 4 * 4}},
  };
  for (const auto& c : cases) {
    uint64_t population = 0;
    for (const uint32_t count : c.counts) population += count;
    const share_bounds bounds(c.counts, population, c.mutating, c.runs);
    for (size_t e = 0; e < c.counts.size(); ++e) {
      EXPECT_EQ(c.lows[e], bounds.of(e)[0]) << c.what << ", entry " << e;
      EXPECT_EQ(c.highs[e], bounds.of(e)[1]) << c.what << ", entry " << e;
    }
  }
}

}  // namespace
}  // namespace dilemma
