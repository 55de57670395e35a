// Tests for the registry of closable units in console/fatal_error: it holds
// max_registered_units units, and one more is a programming error that
// fails at once instead of going unclosed in a report.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "console/fatal_error.h"

namespace dilemma {
namespace {

// A unit with nothing to finish: only its place in the table matters here.
class idle_unit : public closable_unit {
 public:
  void close_for_report() override {}
};

class UnitRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_fatal_state(); }
  void TearDown() override { reset_fatal_state(); }
};

TEST_F(UnitRegistryTest, OneUnitBeyondTheTableThrows) {
  std::array<idle_unit, max_registered_units + 1> units;
  for (int k = 0; k < max_registered_units; ++k) {
    EXPECT_NO_THROW(register_unit(&units[static_cast<size_t>(k)])) << "unit " << k;
  }
  EXPECT_THROW(register_unit(&units.back()), std::logic_error);
  // Still full: the refused unit took no slot.
  EXPECT_THROW(register_unit(&units.back()), std::logic_error);
}

TEST_F(UnitRegistryTest, UnregisteringMakesRoomAgain) {
  std::array<idle_unit, max_registered_units + 1> units;
  for (int k = 0; k < max_registered_units; ++k) register_unit(&units[static_cast<size_t>(k)]);
  unregister_unit(&units[1]);
  EXPECT_NO_THROW(register_unit(&units.back()));
  EXPECT_THROW(register_unit(&units[1]), std::logic_error);
}

TEST_F(UnitRegistryTest, ResetEmptiesTheTable) {
  std::array<idle_unit, max_registered_units> units;
  for (idle_unit& unit : units) register_unit(&unit);
  reset_fatal_state();
  for (idle_unit& unit : units) EXPECT_NO_THROW(register_unit(&unit));
}

}  // namespace
}  // namespace dilemma
