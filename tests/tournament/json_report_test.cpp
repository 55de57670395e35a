// Tests for tournament/json_report: the document parses and holds the
// run's settings and the hand-worked numbers of hand_results.h.

#include "tournament/json_report.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "strategies/strategy_registry.h"
#include "tests/tournament/hand_results.h"

namespace dilemma {
namespace {

using nlohmann::json;

TEST(JsonReportTest, SettingsAndNumbers) {
  run_setup setup =
      setup_named({"alld", "stochastic:y=0.9,p=0.5,q=0.25", "tft:open=D"}, 10, 3);
  setup.seed = 18446744073709551615u;
  setup.noise = 0.05;
  const std::string text = format_json(setup, alld_allc_tft(true), "1.2.3");
  ASSERT_EQ('\n', text.back());
  const json document = json::parse(text);

  EXPECT_EQ("dilemma-tournament", document["program"]);
  EXPECT_EQ("1.2.3", document["version"]);
  EXPECT_EQ(0u, text.find("{\n  \"program\": \"dilemma-tournament\""));

  const json& settings = document["settings"];
  ASSERT_EQ(3u, settings["strategies"].size());
  EXPECT_EQ(json::parse(R"({"name": "alld", "strategy": "alld", "parameters": {}})"),
            settings["strategies"][0]);
  // The probabilities as typed, not as the nearest float's long decimals.
  EXPECT_EQ(json::parse(R"({"name": "stochastic:y=0.9,p=0.5,q=0.25", "strategy": "stochastic",
                            "parameters": {"y": 0.9, "p": 0.5, "q": 0.25}})"),
            settings["strategies"][1]);
  EXPECT_EQ(json::parse(R"({"name": "tft:open=D", "strategy": "tft",
                            "parameters": {"open": "D"}})"),
            settings["strategies"][2]);
  EXPECT_EQ(json::parse(R"({"rounds": 10})"), settings["length"]);
  EXPECT_EQ(0.05, settings["noise"]);
  EXPECT_EQ(json::parse(R"({"R": 3, "S": 0, "T": 5, "P": 1})"), settings["payoffs"]);
  EXPECT_EQ(true, settings["self_play"]);
  EXPECT_EQ(3u, settings["repetitions"]);
  EXPECT_EQ(18446744073709551615u, settings["seed"].get<uint64_t>());

  EXPECT_EQ(json::parse(R"({"mean": 10, "sd": 0, "ci_low": 10, "ci_high": 10})"),
            document["match_length"]);

  // Rank order alld (7.4 / 3), entry 2 (2.3), entry 1 (2).
  const json& ranking = document["ranking"];
  ASSERT_EQ(3u, ranking.size());
  EXPECT_EQ(1, ranking[0]["rank"]);
  EXPECT_EQ("alld", ranking[0]["name"]);
  EXPECT_NEAR(7.4 / 3, ranking[0]["mean"].get<double>(), 1e-12);
  EXPECT_EQ(0, ranking[0]["sd"]);
  EXPECT_NEAR(7.4 / 3, ranking[0]["ci_low"].get<double>(), 1e-12);
  EXPECT_NEAR(7.4 / 3, ranking[0]["ci_high"].get<double>(), 1e-12);
  // The median of the repetitions' means, 148 / 60 each, read back exactly.
  EXPECT_EQ(148.0 / 60, ranking[0]["median"].get<double>());
  EXPECT_EQ(0, ranking[0]["cooperation"]);
  EXPECT_EQ(6, ranking[0]["wins"]);
  EXPECT_EQ(0, ranking[0]["draws"]);
  EXPECT_EQ(0, ranking[0]["losses"]);
  EXPECT_EQ("tft:open=D", ranking[1]["name"]);
  // (0.1 + 1 + 1) / 3, every opponent once (hand_results.h).
  EXPECT_EQ(0.7, ranking[1]["cooperation"].get<double>());
  EXPECT_EQ(3, ranking[2]["rank"]);
  EXPECT_EQ(3, ranking[2]["losses"]);

  // The matrix in the order the entries were named.
  EXPECT_EQ(json::parse(R"(["alld", "stochastic:y=0.9,p=0.5,q=0.25", "tft:open=D"])"),
            document["matrix"]["strategies"]);
  EXPECT_EQ(json::parse("[[1, 5, 1.4], [0, 3, 3], [0.9, 3, 3]]"),
            document["matrix"]["mean_payoff"]);

  // The rounds played: 3 repetitions of 10 rounds.
  const json& pairs = document["pairs"];
  ASSERT_EQ(6u, pairs.size());
  EXPECT_EQ(json::parse(R"({"row": "alld", "column": "tft:open=D", "row_mean": 1.4,
                            "column_mean": 0.9, "row_wins": 3, "column_wins": 0, "draws": 0,
                            "cc": 0, "cd": 0, "dc": 0.1, "dd": 0.9,
                            "rounds_played": 30})"),
            pairs[2]);
}

// Without self-play the diagonal is null and no pair of an entry with
// itself is listed; one repetition gives no deviation and no interval;
// random lengths name the continuation.
TEST(JsonReportTest, UndefinedValuesAreNull) {
  run_setup setup = setup_named({"alld", "tft"}, 10, 1, false);
  // A memory-one entry, as the command line's memone:cc=1,cd=0,dc=0.5,dd=0 gives it.
  setup.entries[1].name = "memone:cc=1,cd=0,dc=0.5,dd=0";
  setup.entries[1].code = memory_one_code;
  setup.entries[1].memory_one = {1, 0, 0.5f, 0, 1};
  setup.random_length = true;
  setup.continuation = 0.75;
  round_robin_results results(2, 1);
  set_pair(results, 0, 1, {}, 5, 0, 1, 0, 0);
  results.repetition_mean(0, 0) = 5;
  results.length(0) = 4;
  const json document = json::parse(format_json(setup, results, "1.0.0"));

  EXPECT_EQ(json::parse(R"({"continuation": 0.75})"), document["settings"]["length"]);
  EXPECT_EQ(false, document["settings"]["self_play"]);
  EXPECT_EQ(json::parse(R"({"mean": 4, "sd": null, "ci_low": null, "ci_high": null})"),
            document["match_length"]);
  EXPECT_EQ("memone", document["settings"]["strategies"][1]["strategy"]);
  // The chance of cooperating first is a number, under its own key: "open"
  // is the opening move of tit for tat and Pavlov, a string.
  EXPECT_EQ(json::parse(R"({"cc": 1, "cd": 0, "dc": 0.5, "dd": 0, "open_chance": 1})"),
            document["settings"]["strategies"][1]["parameters"]);
  EXPECT_TRUE(document["ranking"][0]["sd"].is_null());
  EXPECT_TRUE(document["ranking"][0]["ci_low"].is_null());
  EXPECT_TRUE(document["ranking"][0]["ci_high"].is_null());
  EXPECT_EQ(5, document["ranking"][0]["median"]);
  EXPECT_TRUE(document["ranking"][0]["cooperation"].is_null());
  EXPECT_EQ(json::parse("[[null, 5], [0, null]]"), document["matrix"]["mean_payoff"]);
  ASSERT_EQ(1u, document["pairs"].size());
  EXPECT_TRUE(document["pairs"][0]["cc"].is_null());
}

// Names with quotes, backslashes and control characters survive the trip.
TEST(JsonReportTest, NamesAreEscaped) {
  run_setup setup = setup_named({"alld", "allc"}, 10, 1);
  setup.entries[0].name = "say \"D\"\\\n\t";
  const json document = json::parse(format_json(setup, round_robin_results(2, 1), "1.0.0"));
  EXPECT_EQ("say \"D\"\\\n\t", document["settings"]["strategies"][0]["name"]);
  EXPECT_EQ("say \"D\"\\\n\t", document["matrix"]["strategies"][0]);
}

// A median whose exact value is a short decimal that no float holds:
// alld's per-repetition means without self-play are 128 / 40 = 3.2
// (hand_results.h), written as 3.2, not as the float's 3.200000047683716.
TEST(JsonReportTest, MedianIsWrittenExactly) {
  const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3, false);
  const std::string text = format_json(setup, alld_allc_tft(false), "1.0.0");
  EXPECT_NE(std::string::npos, text.find("\"median\": 3.2,")) << text;
  EXPECT_NE(std::string::npos, text.find("\"median\": 1.95,")) << text;
  EXPECT_EQ(std::string::npos, text.find("3.20000")) << text;
}

// Every key of a document, at any depth.
void collect_keys(const json& value, std::vector<std::string>& keys) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      keys.push_back(it.key());
      collect_keys(it.value(), keys);
    }
  } else if (value.is_array()) {
    for (const json& item : value) collect_keys(item, keys);
  }
}

// An entry of every strategy the research programs take, the families
// with a table each: every key of the document is an identifier that a
// data frame or a struct can take as it stands, and each parameter's key
// holds one type whatever the strategy (tft's "open" is "C", a memory-one
// entry's chance of opening with C is "open_chance").
TEST(JsonReportTest, KeysAreIdentifiersOfOneType) {
  run_setup setup = setup_named({}, 10, 1);
  for (const strategy_row& row : strategy_rows()) {
    if (row.name.empty() || !row.alias_of.empty()) continue;
    std::string spelling(row.name);
    if (row.table == table_kind::machine) spelling = "fsm:1C1C,1D1D";
    if (row.table == table_kind::lookup) spelling = "lookup:b=1,table=CD";
    if (row.table == table_kind::cycle) spelling = "cycler:CCD";
    setup.entries.push_back(parse_strategy_spec(spelling));
  }
  for (const char* spelling : {"tft:open=random", "pavlov:open=D", "memone:open=0.25"}) {
    setup.entries.push_back(parse_strategy_spec(spelling));
  }
  const size_t n = setup.entries.size();
  ASSERT_GT(n, 25u);
  const json document = json::parse(format_json(setup, round_robin_results(n, 1), "1.0.0"));

  std::vector<std::string> keys;
  collect_keys(document, keys);
  const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
  for (const std::string& key : keys) EXPECT_TRUE(std::regex_match(key, identifier)) << key;

  std::map<std::string, json::value_t> types;
  for (const json& entry : document["settings"]["strategies"]) {
    for (auto it = entry["parameters"].begin(); it != entry["parameters"].end(); ++it) {
      const json::value_t type =
          it.value().is_number() ? json::value_t::number_float : it.value().type();
      const auto first_seen = types.emplace(it.key(), type).first;
      EXPECT_EQ(first_seen->second, type) << it.key() << " in " << entry["name"];
    }
  }
  EXPECT_EQ(json::value_t::string, types["open"]);
  EXPECT_EQ(json::value_t::number_float, types["open_chance"]);
  EXPECT_EQ(json::value_t::string, types["definition"]);
}

}  // namespace
}  // namespace dilemma
