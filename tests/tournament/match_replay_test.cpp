// Tests for tournament/match_replay and match_report: the match of --play
// is the round robin's first repetition of the pair, and its text and JSON
// show the moves and payoffs worked out by hand.

#include "tournament/match_replay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "tournament/match_report.h"

namespace dilemma {
namespace {

run_setup two_entries(const std::string& a, const std::string& b) {
  run_setup setup;
  setup.entries = {parse_strategy_spec(a), parse_strategy_spec(b)};
  return setup;
}

outcome_counts counted(const replayed_match& match) {
  outcome_counts counts;
  for (const auto& [first, second] : match.moves) {
    if (first == cooperate) {
      ++(second == cooperate ? counts.cc : counts.cd);
    } else {
      ++(second == cooperate ? counts.dc : counts.dd);
    }
  }
  return counts;
}

// Whatever the draws, the noise and the length: the same moves as the
// round robin's match of the pair in its first repetition, counted alike
// and scored alike; the same entry twice is its match against itself.
TEST(MatchReplayTest, IsTheRoundRobinsFirstRepetition) {
  static const struct {
    const char* a;
    const char* b;
    double noise;
    double continuation;  // 0: 40 rounds
    uint64_t seed;
  } cases[] = {
      {"tft", "pavlov", 0.1, 0, 1},
      {"random", "gtft", 0, 0, 2},
      {"stochastic", "tft-forgive", 0.05, 0, 3},
      {"gradual", "prober", 0.2, 0, 4},
      {"alld", "tft:open=random", 0, 0.9, 5},
      {"memone:cc=0.5", "extort2", 0.01, 0.95, 6},
      {"prober", "tft", 0, 0, 7},  // played once for every repetition
      {"pavlov", "pavlov", 0.1, 0, 8},
      {"grim", "spiteful", 0.1, 0.9, 9},
      {"random", "random", 0, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " seed " + std::to_string(c.seed));
    run_setup setup = two_entries(c.a, c.b);
    setup.rounds = 40;
    setup.noise = c.noise;
    setup.random_length = c.continuation > 0;
    setup.continuation = c.continuation;
    setup.seed = c.seed;
    setup.repetitions = 1;
    const bool alike = same_entry(setup.entries[0], setup.entries[1]);
    const replayed_match match = replay_first_pair(setup);
    EXPECT_EQ(alike ? 0u : 1u, match.column);

    run_setup tournament = setup;
    if (alike) tournament.entries.pop_back();
    const round_robin_results results = play_round_robin(tournament);
    const pair_outcome& pair = results.pair(0, match.column);
    EXPECT_EQ(static_cast<size_t>(results.length(0)), match.moves.size());
    EXPECT_EQ(pair.counts, counted(match));
    const double rounds = static_cast<double>(match.moves.size());
    EXPECT_EQ(pair.row_mean, row_payoff(setup.payoffs, counted(match)) / rounds);
    EXPECT_EQ(pair.column_mean, column_payoff(setup.payoffs, counted(match)) / rounds);
  }
}

// Tit for tat opens C, then copies alld's D; alld always defects. By
// R=4 S=0 T=7 P=2: 0 and 7, then 2 and 2 twice; means 4/3 and 11/3.
TEST(MatchReportTest, TextByHand) {
  run_setup setup = two_entries("tft", "alld");
  setup.rounds = 3;
  setup.seed = 9;
  setup.payoffs = {4, 0, 7, 2};
  EXPECT_EQ(
      "player 1: tft\n"
      "player 2: alld\n"
      "3 rounds, seed 9\n"
      "payoffs R=4 S=0 T=7 P=2, noise 0\n"
      "\n"
      "round  move 1  move 2  payoff 1  payoff 2  total 1  total 2\n"
      "    1       C       D         0         7        0        7\n"
      "    2       D       D         2         2        2        9\n"
      "    3       D       D         2         2        4       11\n"
      "\n"
      "           player 1  player 2\n"
      "total             4        11\n"
      "per round     1.333     3.667\n",
      format_match_text(setup, replay_first_pair(setup)));
}

// Payoffs that are not whole show as typed; whole totals as whole numbers,
// negative ones too. allc against alld: S=-1 and T=2.25 every round.
TEST(MatchReportTest, AmountsThatAreNotWhole) {
  run_setup setup = two_entries("allc", "alld");
  setup.rounds = 4;
  setup.seed = 1;
  setup.noise = 0.0;
  setup.payoffs = {0.5, -1, 2.25, 0};
  const std::string text = format_match_text(setup, replay_first_pair(setup));
  EXPECT_NE(std::string::npos, text.find("payoffs R=0.5 S=-1 T=2.25 P=0, noise 0\n")) << text;
  EXPECT_NE(std::string::npos,
            text.find("    1       C       D        -1      2.25       -1     2.25\n"
                      "    2       C       D        -1      2.25       -2      4.5\n"
                      "    3       C       D        -1      2.25       -3     6.75\n"
                      "    4       C       D        -1      2.25       -4        9\n"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("total            -4         9\n"
                      "per round    -1.000     2.250\n"))
      << text;
}

// The heading of a random length names the length drawn, and that of two
// entries that play alike says it is the match against itself.
TEST(MatchReportTest, HeadingOfARandomLengthAndOfSelfPlay) {
  run_setup setup = two_entries("grim", "spiteful");
  setup.random_length = true;
  setup.continuation = 0.75;
  setup.seed = 4;
  setup.noise = 0.25;
  const replayed_match match = replay_first_pair(setup);
  const std::string length = std::to_string(match.moves.size());
  const std::string rounds = match.moves.size() == 1 ? " round" : " rounds";
  const std::string text = format_match_text(setup, match);
  EXPECT_EQ(0u, text.find("player 1: grim\n"
                          "player 2: spiteful (the same strategy: the match against itself)\n"
                          "continuation 0.75, this match " +
                          length + rounds +
                          ", seed 4\n"
                          "payoffs R=3 S=0 T=5 P=1, noise 0.25\n\n"))
      << text;
}

TEST(MatchReportTest, JsonByHand) {
  run_setup setup = two_entries("tft", "alld");
  setup.rounds = 3;
  setup.seed = 9;
  setup.payoffs = {4, 0, 7, 2};
  const std::string text = format_match_json(setup, replay_first_pair(setup), "1.2.3");
  ASSERT_EQ('\n', text.back());
  const nlohmann::json document = nlohmann::json::parse(text);
  EXPECT_EQ("dilemma-tournament", document["program"]);
  EXPECT_EQ("1.2.3", document["version"]);
  EXPECT_EQ(nlohmann::json::parse(R"({
      "strategies": [{"name": "tft", "strategy": "tft", "parameters": {"open": "C"}},
                     {"name": "alld", "strategy": "alld", "parameters": {}}],
      "length": {"rounds": 3}, "noise": 0, "payoffs": {"R": 4, "S": 0, "T": 7, "P": 2},
      "seed": 9})"),
            document["settings"]);
  EXPECT_EQ(false, document["self_play"]);
  EXPECT_EQ(3, document["match_length"]);
  EXPECT_EQ(nlohmann::json::parse("[4, 11]"), document["totals"]);
  EXPECT_EQ(4.0 / 3, document["means"][0].get<double>());
  EXPECT_EQ(11.0 / 3, document["means"][1].get<double>());
  EXPECT_EQ(nlohmann::json::parse(R"([
      {"round": 1, "moves": ["C", "D"], "payoffs": [0, 7], "totals": [0, 7]},
      {"round": 2, "moves": ["D", "D"], "payoffs": [2, 2], "totals": [2, 9]},
      {"round": 3, "moves": ["D", "D"], "payoffs": [2, 2], "totals": [4, 11]}])"),
            document["rounds"]);
  // A round to a line, however long the match.
  EXPECT_NE(std::string::npos,
            text.find("\n    {\"round\":2,\"moves\":[\"D\",\"D\"],\"payoffs\":[2.0,2.0],"
                      "\"totals\":[2.0,9.0]},\n"))
      << text;
}

}  // namespace
}  // namespace dilemma
