// Tests for driver/catalogue: the menu, the long names and the code read.

#include "driver/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_console.h"

namespace dilemma {
namespace {

using test_support::fake_console;
using test_support::line;

// Every text with its length in characters, trailing blanks included.
const struct {
  int32_t code;
  const char* menu_line;
  // Counted apart from the literal, so a character lost or added while editing the text shows up.
  size_t menu_length;
  const char* long_name;
  size_t name_length;
} catalogue_cases[] = {
    {1, "(1) ALLD(ALL DEFECT)", 20, "ALLD(always defect)", 19},
    {2, "(2) ALLC(ALl COOPERATE)", 23, "ALLC(always corporate)", 22},
    {3, "(3) TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)", 49,
     "TitforTat(DO WHAT YOUR PARTNER DID LAST TIME)", 45},
    {4, "(4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ", 53,
     "Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ", 49},
    {5, "(5) Tf2T(cooperates except if opponent has DEFECTED 2 consecutive times", 71,
     "Tf2T(COOPERATE except if opponent has defected two consecutive times)", 69},
    {6, "(6) Spiteful(Cooprates until opponent has defected,after that,always defects)", 77,
     "Spiteful(Cooprates until opponent has defected,after that,always defects", 72},
    {7, "(7) Random Choice(use random number to decide, 50% probability each)", 68,
     "Random Choice(use random number to decide, 50% probability each)", 64},
    {8, "(8) Stochastic Strategy(y,p,q)", 30, "Stochastic Strategy with probabilities(y,p,q)",
     45},
    {9, "(9) Make Choice based on opponent's moves in previous games", 59,
     "Mega Memory,make choice based on opponent all previous moves", 60},
    {10, "(10) Print Player1 and Player2 all the previous choices", 55, "", 0},
    {11, "(11) TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)", 67,
     "TitforTat with Forgiveness(DO WHAT YOUR PARTNER DID LAST TIME)", 62},
};

// Looks up each entry by its code and compares both texts. A wrong length stops the test first,
// since a mistyped expectation would say nothing about the catalogue.
TEST(CatalogueTest, EntriesAsCatalogued) {
  for (const auto& c : catalogue_cases) {
    // The lengths guard the expected texts themselves against a slip.
    ASSERT_EQ(c.menu_length, std::string(c.menu_line).size()) << "code " << c.code;
    ASSERT_EQ(c.name_length, std::string(c.long_name).size()) << "code " << c.code;
    const catalogue_entry& entry = catalogue_entry_for(c.code);
    EXPECT_EQ(c.menu_line, entry.menu_line) << "code " << c.code;
    EXPECT_EQ(c.long_name, entry.long_name) << "code " << c.code;
  }
}

// Joins the menu lines in table order, so the rows above must stay in the order the menu shows
// them. The separator comes last.
std::string expected_menu() {
  std::string menu;
  for (const auto& c : catalogue_cases) menu += line(c.menu_line);
  return menu + line("--------------------------------");
}

TEST(ChooseStrategyTest, WritesMenuAndSeparatorThenReturnsCodeUnchecked) {
  // The codes 0, 12, -1 and 8888 have no row in the table, yet must come back as typed: judging
  // the code is left to the caller.
  for (int32_t typed : {0, 12, -1, 1, 10, 11, 8888}) {
    fake_console console(std::to_string(typed) + "\n");
    // Not among the typed values, so a call that leaves the code unset is caught.
    int32_t code = 777;
    choose_strategy(console.io, code);
    EXPECT_EQ(typed, code) << "typed " << typed;
    EXPECT_EQ(expected_menu(), console.sink.written) << "typed " << typed;
    // The whole menu and the separator are out before the code is read.
    ASSERT_FALSE(console.source.output_at_reads.empty());
    // Compares the amount of output present at the first read with the full menu, so a prompt
    // still held back at that moment fails even if it is written later.
    EXPECT_EQ(expected_menu().size(), console.source.output_at_reads.front()) << typed;
  }
}

// The first call takes 5 and drops the 6 on the same line. The second passes over the blank line
// to reach 3, and must not write the menu again for it.
TEST(ChooseStrategyTest, ReadsOneValuePerCall) {
  fake_console console("5 6\n\n3\n");
  int32_t code = 0;
  choose_strategy(console.io, code);
  EXPECT_EQ(5, code);
  choose_strategy(console.io, code);
  EXPECT_EQ(3, code);
  EXPECT_EQ(expected_menu() + expected_menu(), console.sink.written);
}

TEST(PrintStrategyResultTest, LongNameInEightyCharacterField) {
  for (const auto& c : catalogue_cases) {
    if (c.code == history_listing_code) continue;
    fake_console console("");
    print_strategy_result(console.writer, c.code);
    std::string field = c.long_name;
    // Code 1 has 19 characters and gets 61 blanks. The subtraction is unsigned, so a name over 80
    // characters would wrap to a huge count; the longest here has 72.
    field.append(80 - c.name_length, ' ');
    EXPECT_EQ(" " + field + "\r\n", console.sink.written) << "code " << c.code;
  }
}

TEST(PrintStrategyResultTest, PavlovKeepsItsTrailingBlank) {
  fake_console console("");
  print_strategy_result(console.writer, 4);
  // The name has 49 characters counting its own last blank, and 31 more fill the field of 80.
  EXPECT_EQ(" Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' " + std::string(31, ' ') + "\r\n",
            console.sink.written);
  // The opening blank, the field, and CR LF: 83 bytes.
  EXPECT_EQ(1u + 80u + 2u, console.sink.written.size());
}

}  // namespace
}  // namespace dilemma
