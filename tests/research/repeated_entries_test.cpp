// Tests for research/common_options' entries: entries that play alike are
// refused, naming the first entry that plays like an earlier one and the
// first of those, whatever the number of entries; the cap on entries holds
// whatever names them.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "research/cli/common_options.h"
#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"

namespace dilemma {
namespace {

std::vector<strategy_spec> entries_of(const std::vector<std::string>& spellings) {
  std::vector<strategy_spec> entries;
  for (const std::string& spelling : spellings) append_entries(spelling, entries);
  return entries;
}

// The message refuse_repeated_entries() gives; empty when it accepts.
std::string refusal(const std::vector<strategy_spec>& entries) {
  try {
    refuse_repeated_entries(entries);
  } catch (const usage_error& error) {
    return error.what();
  }
  return "";
}

// The refusal as its contract words it, comparing every pair: the first
// entry k with an alike entry j before it, and the first such j.
std::string refusal_by_every_pair(const std::vector<strategy_spec>& entries) {
  for (size_t k = 0; k < entries.size(); ++k) {
    for (size_t j = 0; j < k; ++j) {
      if (!same_entry(entries[j], entries[k])) continue;
      if (entries[j].name == entries[k].name) return "entry \"" + entries[k].name + "\" given twice";
      return "entries \"" + entries[j].name + "\" and \"" + entries[k].name +
             "\" are the same strategy";
    }
  }
  return "";
}

TEST(RepeatedEntriesTest, FirstClashInArgumentOrder) {
  static const struct {
    std::vector<std::string> spellings;
    const char* message;  // empty: accepted
  } cases[] = {
      // Distinct entries
      {{}, ""},
      {{"alld", "allc", "tft", "tft:open=D", "pavlov", "tf2t", "spiteful", "random"}, ""},
      {{"stochastic", "stochastic:y=0.5", "tft-forgive", "tft-forgive:forgive=0.1"}, ""},
      {{"memone", "gtft", "extort2", "memone:open=D"}, ""},
      // Playing the same moves is not being the same entry: tit for tat and
      // its memory-one twin are different strategies.
      {{"tft", "memone"}, ""},
      {{"memone-grid:step=0.25", "tft", "pavlov", "alld", "allc"}, ""},
      {{"memone-grid:step=1", "memone-grid:step=1,open=D", "memone-grid:step=1,open=1/2"}, ""},
      // The same spelling twice
      {{"alld", "tft", "alld"}, "entry \"alld\" given twice"},
      {{"tft", "alld", "alld", "tft"}, "entry \"alld\" given twice"},
      {{"alld", "tft", "tft", "alld"}, "entry \"tft\" given twice"},
      // Two spellings of one strategy
      {{"tft", "tft:open=C"}, "entries \"tft\" and \"tft:open=C\" are the same strategy"},
      {{"tft", "pavlov", "pavlov:open=C", "tft:open=C"},
       "entries \"pavlov\" and \"pavlov:open=C\" are the same strategy"},
      {{"tft:open=C", "alld", "tft", "tft:open=c"},
       "entries \"tft:open=C\" and \"tft\" are the same strategy"},
      {{"stochastic:y=0.9,p=0.9", "stochastic"},
       "entries \"stochastic:y=0.9,p=0.9\" and \"stochastic\" are the same strategy"},
      {{"gtft:g=0", "memone"}, "entries \"gtft:g=0\" and \"memone\" are the same strategy"},
      // Grids: their members against the others and against each other
      {{"memone-grid:step=0.25", "memone"},
       "entries \"memone:cc=1,cd=0,dc=1,dd=0\" and \"memone\" are the same strategy"},
      {{"memone", "memone-grid:step=0.25"},
       "entries \"memone\" and \"memone:cc=1,cd=0,dc=1,dd=0\" are the same strategy"},
      {{"memone-grid:step=0.5", "gtft:g=1/2"},
       "entries \"memone:cc=1,cd=0.5,dc=1,dd=0.5\" and \"gtft:g=1/2\" are the same strategy"},
      {{"memone-grid:step=1/3", "memone:cc=1,cd=2/6,dc=0,dd=0"},
       "entries \"memone:cc=1,cd=1/3,dc=0,dd=0\" and \"memone:cc=1,cd=2/6,dc=0,dd=0\" are the "
       "same strategy"},
      {{"memone-grid:step=1", "memone-grid:step=0.5"},
       "entry \"memone:cc=0,cd=0,dc=0,dd=0\" given twice"},
      {{"memone-grid:step=1/2", "memone-grid:step=1/3"},
       "entry \"memone:cc=0,cd=0,dc=0,dd=0\" given twice"},
      {{"memone-grid:step=1", "memone-grid:step=1,open=1"},
       "entry \"memone:cc=0,cd=0,dc=0,dd=0\" given twice"},
      {{"memone-grid:step=1,open=D", "memone-grid:step=1,open=0"},
       "entries \"memone:cc=0,cd=0,dc=0,dd=0,open=D\" and \"memone:cc=0,cd=0,dc=0,dd=0,open=0\" "
       "are the same strategy"},
      {{"memone-grid:step=0.05", "memone:cc=1/20,cd=0,dc=0,dd=0"},
       "entries \"memone:cc=0.05,cd=0,dc=0,dd=0\" and \"memone:cc=1/20,cd=0,dc=0,dd=0\" are the "
       "same strategy"},
  };
  for (const auto& c : cases) {
    std::string tag;
    for (const std::string& spelling : c.spellings) tag += "[" + spelling + "]";
    const std::vector<strategy_spec> entries = entries_of(c.spellings);
    EXPECT_EQ(c.message, refusal(entries)) << tag;
  }
}

// Random lists of entries, many of them alike, refused or accepted as the
// comparison of every pair has it.
TEST(RepeatedEntriesTest, AgreesWithEveryPair) {
  const std::vector<std::string> pool = {
      "alld",        "allc",          "tft",         "tft:open=C",   "tft:open=D",
      "tft:open=d",  "pavlov",        "pavlov:open=random",          "random",
      "stochastic",  "stochastic:q=0.2", "stochastic:q=1/5",         "stochastic:y=0.5",
      "tft-forgive", "tft-forgive:forgive=0.05", "tft-forgive:forgive=1/2",
      "memone",      "memone:cc=1",   "memone:dd=0.5", "gtft:g=1/2", "gtft",
      "gtft:g=2/6",  "extort2",       "memone:cc=8/9,cd=0.5,dc=1/3,dd=0", "tf2t",
      "spiteful"};
  std::mt19937 generator(20260101);
  std::uniform_int_distribution<size_t> length(0, 10);
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  int refused = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<std::string> spellings(length(generator));
    for (std::string& spelling : spellings) spelling = pool[pick(generator)];
    const std::vector<strategy_spec> entries = entries_of(spellings);
    std::string tag;
    for (const std::string& spelling : spellings) tag += "[" + spelling + "]";
    const std::string expected = refusal_by_every_pair(entries);
    EXPECT_EQ(expected, refusal(entries)) << tag;
    refused += expected.empty() ? 0 : 1;
  }
  // Both verdicts were exercised.
  EXPECT_GT(refused, 100);
  EXPECT_LT(refused, 2900);
}

// At most max_entries, counted over single entries and grid members alike.
TEST(RepeatedEntriesTest, CapOnEntries) {
  const std::string too_many =
      "too many entries: a run takes at most " + std::to_string(max_entries);
  std::vector<strategy_spec> entries(max_entries - 17);
  append_entries("memone-grid:step=1", entries);  // 16 members
  append_entries("alld", entries);
  EXPECT_EQ(max_entries, entries.size());
  try {
    append_entries("allc", entries);
    ADD_FAILURE() << "an entry beyond the cap accepted";
  } catch (const usage_error& error) {
    EXPECT_EQ(too_many, error.what());
  }
  entries.resize(max_entries - 15);
  try {
    append_entries("memone-grid:step=1", entries);
    ADD_FAILURE() << "a grid beyond the cap accepted";
  } catch (const usage_error& error) {
    EXPECT_EQ(too_many, error.what());
  }
  EXPECT_EQ(max_entries - 15, entries.size());  // nothing of the grid added
}

}  // namespace
}  // namespace dilemma
