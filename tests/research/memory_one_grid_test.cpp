// Tests for research/memory_one_grid: the members of memone-grid, their
// order and names (which must read back as the same strategies), the
// opening, and the refused grids.

#include "research/setup/memory_one_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"

namespace dilemma {
namespace {

// Checks how one memone-grid text expands into a list of memory-one strategies, and how a wrong
// text is refused. members_of joins the two steps involved: parse_memory_one_grid reads the step
// and the opening, then append_grid_members adds the members to a vector. The tests work out each
// member's expected probabilities from its index, so the order of the list matters as much as its
// content. Members are also rebuilt from their names through parse_strategy_spec, which ties the
// grid's spelling of a chance to the parser's reading of it.
std::vector<strategy_spec> members_of(const std::string& text) {
  std::vector<strategy_spec> members;
  append_grid_members(parse_memory_one_grid(text), members);
  return members;
}

// The float nearest k/m.
float chance(uint32_t k, uint32_t m) {
  // Both operands are widened before dividing because k / m on integers would be 0 for every k
  // below m.
  return static_cast<float>(static_cast<double>(k) / static_cast<double>(m));
}

// Whether `member` reads back from its name as itself.
void expect_round_trip(const strategy_spec& member) {
  // Only the name goes into the second parse, so whatever the name fails to carry shows up as a
  // difference below.
  const strategy_spec again = parse_strategy_spec(member.name);
  EXPECT_EQ(member.name, again.name);
  EXPECT_EQ(memory_one_code, again.code) << member.name;
  // The floats are compared exactly, with no tolerance: a name holding "1/3" has to give the very
  // float that the grid computed.
  EXPECT_EQ(member.memory_one.cc, again.memory_one.cc) << member.name;
  EXPECT_EQ(member.memory_one.cd, again.memory_one.cd) << member.name;
  EXPECT_EQ(member.memory_one.dc, again.memory_one.dc) << member.name;
  EXPECT_EQ(member.memory_one.dd, again.memory_one.dd) << member.name;
  EXPECT_EQ(member.memory_one.open, again.memory_one.open) << member.name;
  EXPECT_TRUE(same_entry(member, again)) << member.name;
}

// The word must stand alone or be followed by a colon, in lower case and with nothing before it.
// What follows the colon is not judged here: "memone-grid:bogus" counts as a grid, and
// "memone-grid:" does too although parsing refuses it.
TEST(MemoryOneGridTest, WhatNamesAGrid) {
  static const struct {
    const char* text;
    bool grid;
  } cases[] = {
      {"memone-grid", true},        {"memone-grid:step=1", true}, {"memone-grid:", true},
      {"memone-grid:bogus", true},  {"memone", false},            {"memone:cc=1", false},
      {"memone-gridx", false},      {"memone-gri", false},        {"Memone-grid", false},
      {" memone-grid", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.grid, is_memory_one_grid(c.text)) << c.text;
}

// k/m in lowest terms, as a decimal when it has a finite one.
TEST(MemoryOneGridTest, ChanceTexts) {
  // A fraction is reduced before its form is chosen, and it has a finite decimal when the reduced
  // denominator has no prime factors but 2 and 5. So 6/15 becomes 2/5 and prints "0.4", while 5/15
  // becomes 1/3 and stays a fraction.
  static const struct {
    uint32_t k, m;
    const char* text;
  } cases[] = {
      {0, 1, "0"},      {1, 1, "1"},        {0, 4, "0"},       {1, 4, "0.25"},
      {2, 4, "0.5"},    {3, 4, "0.75"},     {4, 4, "1"},       {1, 3, "1/3"},
      {2, 3, "2/3"},    {3, 3, "1"},        {2, 6, "1/3"},     {3, 6, "0.5"},
      {4, 6, "2/3"},    {1, 8, "0.125"},    {3, 16, "0.1875"}, {1, 16, "0.0625"},
      {15, 16, "0.9375"}, {1, 20, "0.05"},  {7, 20, "0.35"},   {19, 20, "0.95"},
      {4, 20, "0.2"},   {1, 7, "1/7"},      {6, 7, "6/7"},     {5, 15, "1/3"},
      {6, 15, "0.4"},   {1, 12, "1/12"},    {9, 12, "0.75"},   {10, 12, "5/6"},
      {2, 14, "1/7"},   {7, 14, "0.5"},     {1, 18, "1/18"},   {9, 18, "0.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, grid_chance_text(c.k, c.m)) << c.k << "/" << c.m;
  }
}

// step=0.25: 5^4 members, cc slowest and dd fastest, each ascending.
TEST(MemoryOneGridTest, QuarterStepInOrder) {
  // texts[k] is the spelling of k/4, so the digits taken from an index below select both the
  // expected name and the expected value.
  const char* const texts[] = {"0", "0.25", "0.5", "0.75", "1"};
  const std::vector<strategy_spec> members = members_of("memone-grid:step=0.25");
  // An assertion rather than an expectation, because the fixed indexes after the loop, up to 624,
  // would run past a shorter vector.
  ASSERT_EQ(625u, members.size());
  for (size_t index = 0; index < members.size(); ++index) {
    // The index is read as a four-digit number in base 5. For 337 the digits are 2, 3, 2, 2, which
    // stand for cc=0.5, cd=0.75, dc=0.5, dd=0.5.
    const size_t cc = index / 125, cd = index / 25 % 5, dc = index / 5 % 5, dd = index % 5;
    const strategy_spec& member = members[index];
    EXPECT_EQ(std::string("memone:cc=") + texts[cc] + ",cd=" + texts[cd] + ",dc=" + texts[dc] +
                  ",dd=" + texts[dd],
              member.name);
    EXPECT_EQ(memory_one_code, member.code);
    // Quarters are exact in a float, so plain division gives the expected value without rounding.
    EXPECT_EQ(static_cast<float>(cc) / 4, member.memory_one.cc) << member.name;
    EXPECT_EQ(static_cast<float>(cd) / 4, member.memory_one.cd) << member.name;
    EXPECT_EQ(static_cast<float>(dc) / 4, member.memory_one.dc) << member.name;
    EXPECT_EQ(static_cast<float>(dd) / 4, member.memory_one.dd) << member.name;
    // With no open parameter every member opens with 1, and the names checked above leave the
    // opening out.
    EXPECT_EQ(1.0f, member.memory_one.open) << member.name;
    expect_round_trip(member);
  }
  // Written-out names check the order without the index arithmetic of the loop: steps of 1, 5 and
  // 125 move dd, dc and cc by one quarter.
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=0.25", members[1].name);
  EXPECT_EQ("memone:cc=0,cd=0,dc=0.25,dd=0", members[5].name);
  EXPECT_EQ("memone:cc=0.25,cd=0,dc=0,dd=0", members[125].name);
  EXPECT_EQ("memone:cc=1,cd=1,dc=1,dd=1", members[624].name);
}

TEST(MemoryOneGridTest, ThirdStepNamesFractions) {
  const std::vector<strategy_spec> members = members_of("memone-grid:step=1/3");
  ASSERT_EQ(256u, members.size());
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=0", members[0].name);
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=1/3", members[1].name);
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=2/3", members[2].name);
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=1", members[3].name);
  EXPECT_EQ("memone:cc=0,cd=0,dc=1/3,dd=0", members[4].name);
  // The index is spelt out in base 4, since thirds give four values per place: digits 2, 3, 0, 1
  // make 128 + 48 + 0 + 1 = 177.
  EXPECT_EQ("memone:cc=2/3,cd=1,dc=0,dd=1/3", members[2 * 64 + 3 * 16 + 0 * 4 + 1].name);
  EXPECT_EQ("memone:cc=1,cd=1,dc=1,dd=1", members[255].name);
  EXPECT_EQ(1.0f / 3, members[1].memory_one.dd);
  EXPECT_EQ(2.0f / 3, members[2].memory_one.dd);
  for (const strategy_spec& member : members) expect_round_trip(member);
}

// Every step from 1 to 1/20, however spelt: (m+1)^4 members in order, each
// chance the float nearest k/m, and names that read back as the members.
TEST(MemoryOneGridTest, EveryStep) {
  for (uint32_t m = 1; m <= max_grid_steps; ++m) {
    // The step is written as 1/m because many of these steps, such as 1/3 and 1/7, have no finite
    // decimal.
    const memory_one_grid grid = parse_memory_one_grid("memone-grid:step=1/" + std::to_string(m));
    EXPECT_EQ(m, grid.steps);
    const uint64_t values = m + 1;
    // The count is worked out in 64 bits from the m + 1 values of each place; at m = 20 it is 21^4
    // = 194481.
    EXPECT_EQ(values * values * values * values, grid_size(grid)) << m;
    std::vector<strategy_spec> members;
    append_grid_members(grid, members);
    ASSERT_EQ(grid_size(grid), members.size()) << m;
    for (size_t index = 0; index < members.size(); ++index) {
      const memory_one_probabilities& p = members[index].memory_one;
      // Takes one digit of the index in base m + 1, where place is the weight of that digit. For m
      // = 2, index 50 has the digits 1, 2, 1, 2, since 27 + 18 + 3 + 2 = 50.
      const auto k = [&](uint64_t place) { return static_cast<uint32_t>(index / place % values); };
      const uint64_t place_cc = values * values * values, place_cd = values * values;
      // Assertions end the test at the first wrong member, where expectations could report every
      // member of a large grid.
      ASSERT_EQ(chance(k(place_cc), m), p.cc) << m << " " << index;
      ASSERT_EQ(chance(k(place_cd), m), p.cd) << m << " " << index;
      ASSERT_EQ(chance(k(values), m), p.dc) << m << " " << index;
      ASSERT_EQ(chance(k(1), m), p.dd) << m << " " << index;
      // Reading back every name of the larger grids would take long; a
      // stride of 37 reaches every chance in every place.
      if (index % 37 == 0 || index + 1 == members.size()) expect_round_trip(members[index]);
    }
  }
  // Other spellings of a step lead to the same grids: 0.05 is 1/20, and 2/4 reduces to 1/2, which
  // gives 3^4 = 81 members.
  EXPECT_EQ(194481u, members_of("memone-grid:step=0.05").size());
  EXPECT_EQ(16u, members_of("memone-grid:step=1").size());
  EXPECT_EQ(81u, members_of("memone-grid:step=2/4").size());
}

// open: memone's opening for every member, named only when it is not C.
TEST(MemoryOneGridTest, Opening) {
  // The names keep the opening as it was typed: D, d and 0 all mean 0 but end in ",open=D",
  // ",open=d" and ",open=0". An opening of 1 is left out however it is spelt, and the two
  // parameters may come in either order.
  static const struct {
    const char* text;
    float open;
    const char* last_name;
  } cases[] = {
      {"memone-grid:step=1", 1, "memone:cc=1,cd=1,dc=1,dd=1"},
      {"memone-grid:step=1,open=C", 1, "memone:cc=1,cd=1,dc=1,dd=1"},
      {"memone-grid:open=c,step=1", 1, "memone:cc=1,cd=1,dc=1,dd=1"},
      {"memone-grid:step=1,open=1", 1, "memone:cc=1,cd=1,dc=1,dd=1"},
      {"memone-grid:step=1,open=D", 0, "memone:cc=1,cd=1,dc=1,dd=1,open=D"},
      {"memone-grid:step=1,open=d", 0, "memone:cc=1,cd=1,dc=1,dd=1,open=d"},
      {"memone-grid:step=1,open=0", 0, "memone:cc=1,cd=1,dc=1,dd=1,open=0"},
      {"memone-grid:open=1/2,step=1", 0.5f, "memone:cc=1,cd=1,dc=1,dd=1,open=1/2"},
  };
  for (const auto& c : cases) {
    const std::vector<strategy_spec> members = members_of(c.text);
    ASSERT_EQ(16u, members.size()) << c.text;
    for (const strategy_spec& member : members) {
      EXPECT_EQ(c.open, member.memory_one.open) << c.text;
      // Reading the name back shows that a name without an opening still means 1, and that each
      // typed spelling gives the same float again.
      expect_round_trip(member);
    }
    EXPECT_EQ(c.last_name, members.back().name) << c.text;
  }
}

// Whole messages are compared, so a change of wording must be made here too. Missing and malformed
// parameters list what the grid takes, while a repeated one does not. "step" without an equals
// sign is a bad parameter, but "step=" is a bad value, the empty one. 0.04 is refused although it
// is 1/25, because m may not pass 20, and 0.333 is not accepted for 1/3.
TEST(MemoryOneGridTest, RefusedGrids) {
  const std::string takes = " (memone-grid takes step,open)";
  const std::string steps =
      ": 1/m for a whole number m from 1 to 20 (0.25, 1/3, ...) is expected";
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      // Parameters
      {"memone-grid", "missing parameter \"step\" in \"memone-grid\"" + takes},
      {"memone-grid:open=D", "missing parameter \"step\" in \"memone-grid:open=D\"" + takes},
      {"memone-grid:", "bad parameter \"\" in \"memone-grid:\"" + takes},
      {"memone-grid:step=1,", "bad parameter \"\" in \"memone-grid:step=1,\"" + takes},
      {"memone-grid:step", "bad parameter \"step\" in \"memone-grid:step\"" + takes},
      {"memone-grid:step=0.25,cc=1", "bad parameter \"cc=1\" in \"memone-grid:step=0.25,cc=1\"" +
                                         takes},
      {"memone-grid:Step=0.25", "bad parameter \"Step=0.25\" in \"memone-grid:Step=0.25\"" + takes},
      {"memone-grid:step=0.25,step=0.5",
       "parameter \"step\" given twice in \"memone-grid:step=0.25,step=0.5\""},
      {"memone-grid:open=C,step=1,open=D",
       "parameter \"open\" given twice in \"memone-grid:open=C,step=1,open=D\""},
      // Steps that are not 1/m for a whole m from 1 to 20
      {"memone-grid:step=0.3", "bad value \"0.3\" for step in \"memone-grid:step=0.3\"" + steps},
      {"memone-grid:step=0", "bad value \"0\" for step in \"memone-grid:step=0\"" + steps},
      {"memone-grid:step=1.5", "bad value \"1.5\" for step in \"memone-grid:step=1.5\"" + steps},
      {"memone-grid:step=2/3", "bad value \"2/3\" for step in \"memone-grid:step=2/3\"" + steps},
      {"memone-grid:step=0.333",
       "bad value \"0.333\" for step in \"memone-grid:step=0.333\"" + steps},
      {"memone-grid:step=1/21", "bad value \"1/21\" for step in \"memone-grid:step=1/21\"" + steps},
      {"memone-grid:step=0.04", "bad value \"0.04\" for step in \"memone-grid:step=0.04\"" + steps},
      {"memone-grid:step=-0.25",
       "bad value \"-0.25\" for step in \"memone-grid:step=-0.25\"" + steps},
      {"memone-grid:step=", "bad value \"\" for step in \"memone-grid:step=\"" + steps},
      {"memone-grid:step=1/0", "bad value \"1/0\" for step in \"memone-grid:step=1/0\"" + steps},
      {"memone-grid:step=quarter",
       "bad value \"quarter\" for step in \"memone-grid:step=quarter\"" + steps},
      // Openings
      {"memone-grid:step=1,open=X",
       "bad value \"X\" for open in \"memone-grid:step=1,open=X\": C, D or a probability from 0 "
       "to 1 is expected"},
      {"memone-grid:step=1,open=random",
       "bad value \"random\" for open in \"memone-grid:step=1,open=random\": C, D or a "
       "probability from 0 to 1 is expected"},
      {"memone-grid:step=1,open=1.5",
       "bad value \"1.5\" for open in \"memone-grid:step=1,open=1.5\": C, D or a probability "
       "from 0 to 1 is expected"},
  };
  for (const auto& c : cases) {
    // Parsing alone must refuse the text, before a member is built. A text that is accepted is
    // recorded as a failure and the loop goes on to the remaining cases.
    try {
      parse_memory_one_grid(c.text);
      ADD_FAILURE() << c.text << ": accepted";
    } catch (const usage_error& error) {
      EXPECT_EQ(c.message, error.what()) << c.text;
    }
  }
}

}  // namespace
}  // namespace dilemma
