// Tests for tournament/strategy_listing: what --list-strategies says of a
// row, worked from made-up rows; every name of the strategy table listed;
// the table's and the JSON's forms.

#include "tournament/strategy_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

bool never(const strategy_parameters&) { return false; }
bool always(const strategy_parameters&) { return true; }
bool random_opening(const strategy_parameters& s) { return s.opening == opening_choice::random; }
bool uncertain_y(const strategy_parameters& s) { return s.y != 0.0f && s.y != 1.0f; }

constexpr parameter_row opening[] = {
    {"open", "C|D|random", parameter_kind::opening, nullptr, nullptr}};
constexpr parameter_row chance_y[] = {
    {"y", "Y", parameter_kind::probability, [](const strategy_parameters& s) { return s.y; },
     [](strategy_parameters& s, float value) { s.y = value; }}};

constexpr strategy_parameters certain_y() {
  strategy_parameters parameters;
  parameters.y = 1.0f;
  return parameters;
}

// Rows as the table might have them, each testing one thing the listing says.
constexpr strategy_row rows[] = {
    // Not enterable: no name, not listed.
    {.code = 9, .menu_line = "(9) by hand", .draws = never},
    {.name = "plain",
     .family = "game",
     .help = "does one thing",
     .memory_depth = 0,
     .draws = never},
    // A random opening may make it draw: "can".
    {.name = "opener",
     .family = "game",
     .parameters = opening,
     .help = "first line\nsecond line",
     .memory_depth = 1,
     .draws = random_opening},
    // Certain by default (y = 1), drawing with a chance between.
    {.name = "chancy",
     .family = "memory-one",
     .parameters = chance_y,
     .defaults = certain_y(),
     .help = "a long help\nover lines",
     .summary = "short",
     .memory_depth = unbounded_memory,
     .draws = uncertain_y},
    // Drawing with its defaults: "yes".
    {.name = "coin", .family = "game", .help = "flips", .memory_depth = 0, .draws = always},
    {.name = "table",
     .family = "lookup",
     .table = table_kind::lookup,
     .help = "a table",
     .memory_depth = memory_by_table,
     .draws = never},
    {.name = "other", .alias_of = "plain", .family = "game", .help = "plain again",
     .memory_depth = 0, .draws = never},
};

TEST(StrategyListingTest, WhatEachRowSays) {
  const std::vector<listed_strategy> listed = list_strategies(rows);
  ASSERT_EQ(6u, listed.size());
  static const struct {
    const char* name;
    const char* family;
    const char* alias_of;
    std::optional<int32_t> depth;
    const char* memory;
    const char* draws;
    std::vector<std::string> parameters;
    const char* description;
  } expected[] = {
      {"plain", "game", "", 0, "0", "no", {}, "does one thing"},
      {"opener", "game", "", 1, "1", "can", {"open"}, "first line second line"},
      {"chancy", "memory-one", "", std::nullopt, "unbounded", "can", {"y"}, "short"},
      {"coin", "game", "", 0, "0", "yes", {}, "flips"},
      {"table", "lookup", "", std::nullopt, "by table", "no",
       {"a", "b", "c", "table", "open", "name"}, "a table"},
      {"other", "game", "plain", 0, "0", "no", {}, "same as plain"},
  };
  for (size_t k = 0; k < listed.size(); ++k) {
    const listed_strategy& s = listed[k];
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(expected[k].name, s.name);
    EXPECT_EQ(expected[k].family, s.family);
    EXPECT_EQ(expected[k].alias_of, s.alias_of);
    EXPECT_EQ(expected[k].depth, s.memory_depth);
    EXPECT_EQ(expected[k].memory, s.memory);
    EXPECT_EQ(expected[k].draws, s.draws);
    EXPECT_EQ(expected[k].parameters, s.parameters);
    EXPECT_EQ(expected[k].description, s.description);
  }
}

// Every name the programs accept, once, in the table's order, each said in
// one line.
TEST(StrategyListingTest, TheStrategyTableListsEveryName) {
  std::vector<std::string> names;
  for (const strategy_row& row : strategy_rows()) {
    if (!row.name.empty()) names.emplace_back(row.name);
  }
  const std::vector<listed_strategy> listed = list_strategies(strategy_rows());
  ASSERT_EQ(names.size(), listed.size());
  for (size_t k = 0; k < listed.size(); ++k) {
    EXPECT_EQ(names[k], listed[k].name);
    EXPECT_EQ(std::string::npos, listed[k].description.find('\n')) << names[k];
    EXPECT_FALSE(listed[k].description.empty()) << names[k];
    // A name the entries take: a family's lacks only its table.
    try {
      parse_strategy_spec(names[k]);
    } catch (const usage_error& error) {
      EXPECT_EQ(std::string::npos, std::string(error.what()).find("unknown strategy"))
          << error.what();
    }
  }
}

// A summary stands where the help wraps: one line as short as a help line.
TEST(StrategyListingTest, SummariesAreShortLines) {
  for (const strategy_row& row : strategy_rows()) {
    EXPECT_LE(row.summary.size(), 52u) << row.name;
    EXPECT_EQ(std::string_view::npos, row.summary.find('\n')) << row.name;
  }
}

// The keys listed for a family are those its spelling takes: an entry
// giving every one of them is accepted.
TEST(StrategyListingTest, FamilyKeysAreAccepted) {
  static const struct {
    const char* name;
    const char* entry;
  } cases[] = {
      {"fsm", "fsm:start=1,open=D,name=tit,1C1C,1D1D"},
      {"lookup", "lookup:a=0,b=1,c=0,table=CD,open=C,name=tat"},
      {"cycler", "cycler:CD,name=turns"},
  };
  const std::vector<listed_strategy> listed = list_strategies(strategy_rows());
  for (const auto& c : cases) {
    const auto found = std::find_if(listed.begin(), listed.end(),
                                     [&](const listed_strategy& s) { return s.name == c.name; });
    ASSERT_NE(listed.end(), found) << c.name;
    std::string entry = c.entry;
    for (const std::string& key : found->parameters) {
      EXPECT_NE(std::string::npos, entry.find(key + "=")) << c.name << " " << key;
    }
    EXPECT_NO_THROW(parse_strategy_spec(entry)) << entry;
  }
}

// Columns as wide as their widest cell, two blanks apart, all left-aligned.
TEST(StrategyListingTest, TableForm) {
  const std::vector<listed_strategy> listed = list_strategies(rows);
  const std::vector<listed_strategy> some = {listed[0], listed[3], listed[4]};
  EXPECT_EQ(
      "name   family  memory    draws  description\n"
      "plain  game    0         no     does one thing\n"
      "coin   game    0         yes    flips\n"
      "table  lookup  by table  no     a table\n",
      format_listing_table(some));
}

TEST(StrategyListingTest, JsonForm) {
  const std::string text = format_listing_json(list_strategies(rows));
  ASSERT_EQ('\n', text.back());
  const nlohmann::json document = nlohmann::json::parse(text);
  ASSERT_TRUE(document.is_array());
  ASSERT_EQ(6u, document.size());
  EXPECT_EQ(nlohmann::json::parse(R"({"name": "opener", "family": "game", "alias_of": null,
      "memory_depth": 1, "memory": "1", "draws": "can", "parameters": ["open"],
      "description": "first line second line"})"),
            document[1]);
  EXPECT_EQ(nlohmann::json::parse(R"({"name": "chancy", "family": "memory-one",
      "alias_of": null, "memory_depth": null, "memory": "unbounded", "draws": "can",
      "parameters": ["y"], "description": "short"})"),
            document[2]);
  EXPECT_EQ(nlohmann::json::parse(R"({"name": "other", "family": "game", "alias_of": "plain",
      "memory_depth": 0, "memory": "0", "draws": "no", "parameters": [],
      "description": "same as plain"})"),
            document[5]);
  // The keys in the order a reader expects, name first.
  EXPECT_EQ(0u, text.find("[\n  {\n    \"name\": \"plain\",\n    \"family\": \"game\","));
}

}  // namespace
}  // namespace dilemma
