// Tests for the numbers the research programs take and show: each numeric
// option is checked both on the exact value typed and on the value the run
// uses once rounded (a continuation that rounds to 1 is refused), and the
// settings are shown with the digits that tell them from their neighbours.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "evolve/options.h"
#include "evolve/report.h"
#include "research/reports/number_text.h"
#include "research/setup/probability_text.h"
#include "research/setup/usage_error.h"
#include "tournament/options.h"
#include "tournament/run_description.h"

namespace dilemma {
namespace {

// The largest double below 1, 1 - 2^-53; values from 1 - 2^-54 up round to 1.
const double below_one = std::nextafter(1.0, 0.0);

std::string tournament_refusal(const std::vector<std::string>& arguments) {
  try {
    parse_options(arguments, 1);
  } catch (const usage_error& error) {
    return error.what();
  }
  return "";
}

std::string evolve_refusal(const std::vector<std::string>& arguments) {
  try {
    parse_evolve_options(arguments, 1);
  } catch (const usage_error& error) {
    return error.what();
  }
  return "";
}

const std::string rounds_to_one =
    ": it rounds to 1 in double precision; a probability from 0 to below 1 is expected";
const std::string payoffs_expected =
    ": R,S,T,P, four numbers from -1000000 to 1000000, is expected";

// Texts at a boundary: refused when the exact value is outside, or when the
// value rounded to a double is.
TEST(RoundedValuesTest, RefusedAtTheBoundary) {
  static const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      // Below 1 as typed, 1 as a double: every match would be endless.
      {{"--continuation", "0.99999999999999999999"},
       "bad value \"0.99999999999999999999\" for --continuation" + rounds_to_one},
      {{"--continuation", "0.99999999999999995"},
       "bad value \"0.99999999999999995\" for --continuation" + rounds_to_one},
      {{"--continuation", "99999999999999999999e-20"},
       "bad value \"99999999999999999999e-20\" for --continuation" + rounds_to_one},
      {{"--continuation", "9999999999999999999/10000000000000000000"},
       "bad value \"9999999999999999999/10000000000000000000\" for --continuation" +
           rounds_to_one},
      // 1 and above, as typed.
      {{"--continuation", "1.00000000000000000001"},
       "bad value \"1.00000000000000000001\" for --continuation: a probability from 0 to below 1 "
       "is expected"},
      {{"--noise", "1.00000000000000000001"},
       "bad value \"1.00000000000000000001\" for --noise: a probability from 0 to 1 is expected"},
      // Payoffs beyond 1000000 as typed, though they round to 1000000.
      {{"--payoffs", "1000000.0000000001,0,5,1"},
       "bad value \"1000000.0000000001,0,5,1\" for --payoffs" + payoffs_expected},
      {{"--payoffs", "3,-1000000.00000000001,5,1"},
       "bad value \"3,-1000000.00000000001,5,1\" for --payoffs" + payoffs_expected},
      {{"--payoffs", "3,0,1000001e-0,1"},
       "bad value \"3,0,1000001e-0,1\" for --payoffs" + payoffs_expected},
      {{"--payoffs", "3,0,5,1e400"}, "bad value \"3,0,5,1e400\" for --payoffs" + payoffs_expected},
      {{"--payoffs", "3,0,5,inf"}, "bad value \"3,0,5,inf\" for --payoffs" + payoffs_expected},
      // Whole numbers past their limit, however near.
      {{"--rounds", "100001"},
       "bad value \"100001\" for --rounds: a whole number from 1 to 100000 is expected"},
      {{"--repetitions", "100000001"},
       "bad value \"100000001\" for --repetitions: a whole number from 1 to 100000000 is "
       "expected"},
      {{"--seed", "18446744073709551616"},
       "bad value \"18446744073709551616\" for --seed: a whole number from 0 to "
       "18446744073709551615 is expected"},
      {{"--jobs", "257"}, "bad value \"257\" for --jobs: a whole number from 1 to 256 is expected"},
  };
  for (const auto& c : cases) {
    std::string tag;
    for (const std::string& argument : c.arguments) tag += " " + argument;
    EXPECT_EQ(c.message, tournament_refusal(c.arguments)) << tag;
    std::vector<std::string> evolve = {"moran"};
    evolve.insert(evolve.end(), c.arguments.begin(), c.arguments.end());
    if (c.arguments[0] == "--repetitions") continue;  // ecology's option
    EXPECT_EQ(c.message, evolve_refusal(evolve)) << tag;
  }
  EXPECT_EQ("bad value \"1.00000000000000000001\" for --mutation: a probability from 0 to 1 is "
            "expected",
            evolve_refusal({"moran", "--mutation", "1.00000000000000000001"}));
  EXPECT_EQ("bad value \"1000000001\" for --generations: a whole number from 1 to 1000000000 "
            "is expected",
            evolve_refusal({"moran", "--generations", "1000000001"}));
  EXPECT_EQ("bad value \"10000001\" for --runs: a whole number from 1 to 10000000 is expected",
            evolve_refusal({"moran", "--runs", "10000001"}));
  EXPECT_EQ("bad count \"1000001\" in \"tft*1000001\": a whole number from 1 to 1000000 is "
            "expected",
            evolve_refusal({"moran", "tft*1000001", "alld"}));
}

// Texts at a boundary that are inside it, exactly and once rounded.
TEST(RoundedValuesTest, AcceptedAtTheBoundary) {
  // 1 - 2^-54 rounds to 1; just below it, to the largest double below 1.
  tournament_options options = parse_options({"--continuation", "0.99999999999999994"}, 1);
  EXPECT_EQ(below_one, options.common.setup.continuation);
  options = parse_options({"--continuation", "0.9999999"}, 1);
  EXPECT_EQ(0.9999999, options.common.setup.continuation);
  // Noise and mutation may be 1, so a value rounding to 1 is 1.
  options = parse_options({"--noise", "0.99999999999999999999"}, 1);
  EXPECT_EQ(1.0, options.common.setup.noise);
  options = parse_options({"--noise", "1e-400"}, 1);
  EXPECT_EQ(0.0, options.common.setup.noise);
  const evolve_options evolve =
      parse_evolve_options({"moran", "--mutation", "0.99999999999999999999"}, 1);
  EXPECT_EQ(1.0, evolve.mutation);
  // Payoffs within 1000000 as typed: rounding up to it, too small for a
  // double, a negative zero (shown as 0).
  options = parse_options({"--payoffs", "999999.99999999999999,1e-400,1000000,-0"}, 1);
  EXPECT_EQ(1000000.0, options.common.setup.payoffs.reward);
  EXPECT_EQ(0.0, options.common.setup.payoffs.sucker);
  EXPECT_EQ(1000000.0, options.common.setup.payoffs.temptation);
  EXPECT_EQ(0.0, options.common.setup.payoffs.punishment);
  EXPECT_FALSE(std::signbit(options.common.setup.payoffs.punishment));
  options = parse_options({"--payoffs", "-1000000,0.1e7,10000000e-1,-1e-400"}, 1);
  EXPECT_EQ(-1000000.0, options.common.setup.payoffs.reward);
  EXPECT_EQ(1000000.0, options.common.setup.payoffs.sucker);
  EXPECT_EQ(1000000.0, options.common.setup.payoffs.temptation);
  EXPECT_FALSE(std::signbit(options.common.setup.payoffs.punishment));
}

TEST(RoundedValuesTest, DecimalWithinABound) {
  static const struct {
    const char* text;
    uint64_t bound;
    bool within;
  } cases[] = {
      {"1000000", 1000000, true},          {"-1000000", 1000000, true},
      {"1000000.0000000001", 1000000, false}, {"999999.99999999999999", 1000000, true},
      {"1e6", 1000000, true},              {"1.000001e6", 1000000, false},
      {"0.1e7", 1000000, true},            {"0.10000001e7", 1000000, false},
      {"1000000e-0", 1000000, true},       {"10000000e-1", 1000000, true},
      {"1e-400", 1000000, true},           {"1e400", 1000000, false},
      {"0", 0, true},                      {"-0.0", 0, true},
      {"0.001", 0, false},                 {"999", 999, true},
      {"999.5", 999, false},               {"998.9", 999, true},
      {"1000", 999, false},                {".5", 1, true},
      {"5.", 5, true},                     {"", 5, false},
      {"inf", 5, false},                   {"nan", 5, false},
      {"+1", 5, false},                    {"1,5", 5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.within, decimal_within(c.text, c.bound)) << c.text << " within " << c.bound;
  }
}

// Six significant digits when they read back as the value, as %g writes
// them; more, up to seventeen, when they do not.
TEST(RoundedValuesTest, ShownWithTheDigitsThatTellThemApart) {
  static const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {3, "3"},
      {0.05, "0.05"},
      {-1.25, "-1.25"},
      {100000, "100000"},
      {1000000, "1e+06"},
      {1e-7, "1e-07"},
      {0.9999999, "0.9999999"},
      {1234567, "1234567"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::nextafter(1.0, 0.0), "0.9999999999999999"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& c : cases) {
    const std::string text = exact_general_text(c.value);
    EXPECT_EQ(c.text, text) << c.text;
    double read = -1;
    std::from_chars(text.data(), text.data() + text.size(), read);
    EXPECT_EQ(c.value, read) << c.text;
  }
  EXPECT_EQ("-", exact_general_text(std::numeric_limits<double>::quiet_NaN()));
}

// The headings show the value the run used, not one rounded to 1.
TEST(RoundedValuesTest, HeadingsShowTheValueUsed) {
  run_setup setup;
  setup.random_length = true;
  setup.continuation = below_one;
  setup.noise = 0.9999999;
  setup.payoffs = {3.0000001, 0, 5, 1};
  round_robin_results results(0, 1);
  results.length(0) = 100000;
  EXPECT_EQ("0 strategies, continuation 0.9999999999999999 (mean length 100000.00), 100 "
            "repetitions, seed 0",
            size_line(setup, results));
  EXPECT_EQ("payoffs R=3.0000001 S=0 T=5 P=1, noise 0.9999999, self-play included",
            rules_line(setup));

  evolve_options options = parse_evolve_options(
      {"moran", "--continuation", "0.9999999", "--mutation", "0.12345678", "tft", "alld"}, 1);
  EXPECT_EQ("continuation 0.9999999, payoffs R=3 S=0 T=5 P=1, noise 0, mutation 0.12345678",
            settings_lines(options).at(1));
}

}  // namespace
}  // namespace dilemma
