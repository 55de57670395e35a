// Tests for console/require: a broken REQUIRES: line ends the process with
// a message naming the condition and its place. This file turns the checks
// on whatever the build type, so the message is tested in every build.

// Whether the library itself was built with its checks, before NDEBUG goes.
#if !defined(NDEBUG) || defined(DILEMMA_CHECKED)
#define LIBRARY_CHECKS_REQUIRES 1
#endif
#undef NDEBUG
#include "console/require.h"

#include <gtest/gtest.h>

#include "game/match_state.h"

namespace dilemma {
namespace {

int evaluations = 0;

bool counted(bool value) {
  ++evaluations;
  return value;
}

TEST(RequireDeathTest, FalseConditionAbortsWithItsText) {
  EXPECT_DEATH(DILEMMA_REQUIRE(1 + 1 == 3),
               "^Dilemma internal error: tests/console/require_test\\.cpp:[0-9]+: "
               "REQUIRES 1 \\+ 1 == 3 does not hold\n");
}

TEST(RequireTest, TrueConditionIsEvaluatedOnceAndPasses) {
  evaluations = 0;
  DILEMMA_REQUIRE(counted(true));
  EXPECT_EQ(1, evaluations);
}

// The library's own checks follow its build: debug and checked builds.
TEST(RequireDeathTest, HistorySlotOutOfRangeInCheckedBuilds) {
#if defined(LIBRARY_CHECKS_REQUIRES)
  move_history history;
  EXPECT_DEATH(history.record(0, defect_label), "REQUIRES slot >= 1");
  EXPECT_DEATH(history.record(move_history::slot_count + 1, defect_label), "REQUIRES slot >= 1");
#else
  GTEST_SKIP() << "the library is built without its REQUIRES: checks";
#endif
}

}  // namespace
}  // namespace dilemma
