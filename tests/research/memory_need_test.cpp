// Tests for research/simulation/memory_need and available_memory: sizes
// counted without overflow, their text, what a process can have and the
// refusal that names the largest table.

#include "research/simulation/memory_need.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "research/setup/usage_error.h"

namespace dilemma {
namespace {

// Pins the byte arithmetic and the messages that decide whether a run's tables fit in memory.
// bytes_times and bytes_plus stop at max where a plain uint64_t would wrap, and size_text puts
// such counts into words. least_available reduces a set of limits to the smallest and names it;
// memory_shortfall sets a list of tables against that answer, and require_memory throws
// out_of_memory with a message of the same form. Throughout, max means both a count too large to
// hold and a limit that is not set.
constexpr uint64_t max = unlimited_bytes;

// The rows sit on both sides of the edge: max / 2 is 2^63 - 1, so doubling it gives 2^64 - 2,
// which is max - 1 and still exact, while one more doubles to 2^64 and stops at max.
TEST(MemoryNeedTest, ProductsAndSumsStopAtTheLargestCount) {
  const struct {
    uint64_t a, b, product, sum;
  } cases[] = {
      {0, max, 0, max},
      {1, max, max, max},
      {3, 7, 21, 10},
      // 2^32 * (2^32 - 1) = 2^64 - 2^32 fits; 2^32 * 2^32 does not.
      {uint64_t{1} << 32, (uint64_t{1} << 32) - 1, max - ((uint64_t{1} << 32) - 1),
       (uint64_t{1} << 33) - 1},
      {uint64_t{1} << 32, uint64_t{1} << 32, max, (uint64_t{1} << 33)},
      // 10^6 x 10^6 pairs of 33 bytes: 3.3 * 10^13.
      {1000000, 1000000, 1000000000000, 2000000},
      {max - 1, 1, max - 1, max},
      {max / 2, 2, max - 1, max / 2 + 2},
      {max / 2 + 1, 2, max, max / 2 + 3},
  };
  // Products are tried in both orders because an overflow check that divides by one factor treats
  // the two differently, and a zero factor must work on either side.
  for (const auto& c : cases) {
    EXPECT_EQ(c.product, bytes_times(c.a, c.b)) << c.a << " * " << c.b;
    EXPECT_EQ(c.product, bytes_times(c.b, c.a)) << c.b << " * " << c.a;
    EXPECT_EQ(c.sum, bytes_plus(c.a, c.b)) << c.a << " + " << c.b;
  }
  EXPECT_EQ(uint64_t{33000000000000}, bytes_times(1000000, 1000000, 33));
  // Overflow in the first product stays overflow; a third factor of 0 is 0.
  EXPECT_EQ(max, bytes_times(uint64_t{1} << 40, uint64_t{1} << 40, 1));
  EXPECT_EQ(0u, bytes_times(uint64_t{1} << 40, uint64_t{1} << 40, 0));
}

// Units step by 1000. A value below 10 keeps one decimal unless it is 0, and larger values are
// whole. Rounding comes before the choice of form: 9950 is 9.95 kB, rounds to 10.0 and prints as
// "10 kB".
TEST(MemoryNeedTest, SizesInDecimalUnits) {
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {999, "999 bytes"},
      {1000, "1 kB"},
      {1234, "1.2 kB"},
      {1250, "1.3 kB"},  // halves round up
      {9949, "9.9 kB"},
      {9950, "10 kB"},
      {999499, "999 kB"},
      {999500, "1 MB"},  // 1000 kB is the next unit's 1
      {1024000000, "1 GB"},
      {1050000000, "1.1 GB"},
      {8000000000000, "8 TB"},
      {33000000000000, "33 TB"},
      {999500000000000000, "1 EB"},
      {18000000000000000000u, "18 EB"},
      {max - 1, "18 EB"},
      {max, "more than 18 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, size_text(c.bytes)) << c.bytes;
}

// A limit counts only for what is left of it: 10^9 bytes of address space with a quarter used
// leaves 750000000. With more used than allowed the answer is 0, where an unsigned subtraction
// would wrap to a huge number. Default sources leave max and an empty bound.
TEST(MemoryNeedTest, WhatAProcessCanHaveIsTheLeastOfItsLimits) {
  constexpr uint64_t giga = 1000000000;
  const struct {
    const char* what;
    memory_sources sources;
    uint64_t bytes;
    std::string bound;
  } cases[] = {
      {"nothing known", {}, max, ""},
      {"the machine alone", {max, 0, max, 0, 25 * giga}, 25 * giga,
       "the machine's memory and swap"},
      {"ulimit -v below the machine", {giga, giga / 4, max, 0, 25 * giga}, 3 * giga / 4,
       "its address-space limit"},
      {"ulimit -d below ulimit -v", {2 * giga, giga / 4, giga, giga / 2, 25 * giga}, giga / 2,
       "its data limit"},
      {"a limit already spent", {giga, 2 * giga, max, 0, 25 * giga}, 0,
       "its address-space limit"},
      {"a limit above the machine", {100 * giga, giga, max, 0, 25 * giga}, 25 * giga,
       "the machine's memory and swap"},
  };
  for (const auto& c : cases) {
    const memory_available available = least_available(c.sources);
    EXPECT_EQ(c.bytes, available.bytes) << c.what;
    EXPECT_EQ(c.bound, available.bound) << c.what;
  }
  // This process: something bounds it (the machine at least), and it holds
  // some address space already.
  const memory_sources now = current_memory_sources();
  // These figures come from the running system, so only their ranges can be checked.
  EXPECT_LT(now.machine, max);
  EXPECT_GT(now.address_used, 0u);
}

// The sum of the tables decides, and the largest one is named. Tables of 300 MB and 800 MB would
// each fit in 1 GB but need 1.1 GB together; 600 MB and 400 MB fill it exactly and give an empty
// text. The sum is mentioned only when there are other tables.
TEST(MemoryNeedTest, TheRefusalNamesTheLargestTable) {
  const memory_available gigabyte{1000000000, "its address-space limit"};
  const struct {
    const char* what;
    std::vector<memory_table> tables;
    std::string problem;
  } cases[] = {
      {"nothing to keep", {}, ""},
      {"exactly what there is", {{"the table of a", 600000000}, {"the table of b", 400000000}}, ""},
      {"one table too large",
       {{"the table of matches of 1000000 x 1000000 entries", 33000000000000}},
       "the table of matches of 1000000 x 1000000 entries needs 33 TB; this process can have "
       "at most 1 GB (its address-space limit)"},
      {"the largest named, with the sum",
       {{"the table of a", 300000000}, {"the table of b", 800000000}},
       "the table of b needs 800 MB (1.1 GB with the run's other tables); this process can "
       "have at most 1 GB (its address-space limit)"},
      {"a sum past 2^64 bytes", {{"the table of a", max - 1}, {"the table of b", 2}},
       "the table of a needs 18 EB (more than 18 EB with the run's other tables); this process "
       "can have at most 1 GB (its address-space limit)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.problem, memory_shortfall(c.tables, gigabyte)) << c.what;
  }
}

TEST(MemoryNeedTest, TablesPastTheAddressSpaceAreRefusedWithStatusOne) {
  try {
    require_memory({{"the table of everything", max}});
    FAIL() << "no machine holds 2^64 bytes";
  } catch (const out_of_memory& refused) {
    EXPECT_EQ(exit_failure, refused.status());
    const std::string message = refused.what();
    // Only the start of the message is compared, since the amount and the limit after it depend on
    // the machine.
    EXPECT_EQ(0u, message.find("out of memory: the table of everything needs more than 18 EB; "
                               "this process can have at most "))
        << message;
  }
  EXPECT_LT(require_memory({{"a small table", 1000}}), max);
}

}  // namespace
}  // namespace dilemma
