// Tests for tournament/json_report: the document parses and holds the
// run's settings and the hand-worked numbers of hand_results.h.

#include "tournament/json_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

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

  EXPECT_EQ(json::parse(R"({"mean": 10, "sd": 0, "ci95": [10, 10]})"),
            document["match_length"]);

  // Rank order alld (7.4 / 3), entry 2 (2.3), entry 1 (2).
  const json& ranking = document["ranking"];
  ASSERT_EQ(3u, ranking.size());
  EXPECT_EQ(1, ranking[0]["rank"]);
  EXPECT_EQ("alld", ranking[0]["name"]);
  EXPECT_NEAR(7.4 / 3, ranking[0]["mean"].get<double>(), 1e-12);
  EXPECT_EQ(0, ranking[0]["sd"]);
  EXPECT_NEAR(7.4 / 3, ranking[0]["ci95"][0].get<double>(), 1e-12);
  EXPECT_NEAR(7.4 / 3, ranking[0]["ci95"][1].get<double>(), 1e-12);
  EXPECT_NEAR(7.4 / 3, ranking[0]["median"].get<double>(), 1e-6);
  EXPECT_EQ(0, ranking[0]["cooperation"]);
  EXPECT_EQ(6, ranking[0]["wins"]);
  EXPECT_EQ(0, ranking[0]["draws"]);
  EXPECT_EQ(0, ranking[0]["losses"]);
  EXPECT_EQ("tft:open=D", ranking[1]["name"]);
  EXPECT_DOUBLE_EQ(93.0 / 120, ranking[1]["cooperation"].get<double>());
  EXPECT_EQ(3, ranking[2]["rank"]);
  EXPECT_EQ(3, ranking[2]["losses"]);

  // The matrix in the order the entries were named.
  EXPECT_EQ(json::parse(R"(["alld", "stochastic:y=0.9,p=0.5,q=0.25", "tft:open=D"])"),
            document["matrix"]["strategies"]);
  EXPECT_EQ(json::parse("[[1, 5, 1.4], [0, 3, 3], [0.9, 3, 3]]"),
            document["matrix"]["mean_payoff"]);

  const json& pairs = document["pairs"];
  ASSERT_EQ(6u, pairs.size());
  EXPECT_EQ(json::parse(R"({"row": "alld", "column": "tft:open=D", "row_mean": 1.4,
                            "column_mean": 0.9, "row_wins": 3, "column_wins": 0, "draws": 0,
                            "cc": 0, "cd": 0, "dc": 0.1, "dd": 0.9})"),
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
  EXPECT_EQ(json::parse(R"({"mean": 4, "sd": null, "ci95": null})"), document["match_length"]);
  EXPECT_EQ("memone", document["settings"]["strategies"][1]["strategy"]);
  EXPECT_EQ(json::parse(R"({"cc": 1, "cd": 0, "dc": 0.5, "dd": 0, "open": 1})"),
            document["settings"]["strategies"][1]["parameters"]);
  EXPECT_TRUE(document["ranking"][0]["sd"].is_null());
  EXPECT_TRUE(document["ranking"][0]["ci95"].is_null());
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

}  // namespace
}  // namespace dilemma
