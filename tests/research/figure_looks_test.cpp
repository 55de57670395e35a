// Tests for research/reports/strategy_looks (a strategy's colour and second
// channel in every figure, the entries a legend names) and
// research/reports/interval_text (an estimate printed with the digits its
// interval needs).

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "research/reports/interval_text.h"
#include "research/reports/strategy_looks.h"

namespace dilemma {
namespace {

bool same(rgb a, rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// FNV-1a of "" is its offset basis 2166136261, which is 5 modulo 8; of "a"
// it is 0xe40c292c, 4 modulo 8: worked out from the algorithm's constants.
TEST(StrategyLooksTest, ColourIsTheNamesHashIntoThePalette) {
  const std::vector<rgb>& palette = strategy_palette();
  ASSERT_EQ(8u, palette.size());
  EXPECT_TRUE(same(palette[5], strategy_colour("")));
  EXPECT_TRUE(same(palette[4], strategy_colour("a")));
  // The colour depends on the name alone, not on its company or order.
  const std::vector<series_look> one = figure_looks({"tft", "alld", "grim"});
  const std::vector<series_look> two = figure_looks({"allc", "grim", "tft"});
  EXPECT_TRUE(same(one[0].colour, two[2].colour));
  EXPECT_TRUE(same(one[2].colour, two[1].colour));
}

struct colour_case {
  std::vector<std::string> names;
  std::vector<size_t> slots;  // each name's colour, as a place in the palette
};

// The names' hashed places, from FNV-1a modulo 8 worked out by hand: alld,
// stochastic, zdgtft2, s2, s11: 0; tft, pavlov, tf2t: 1; random: 2; gtft:
// 4; allc: 5; grim, wsls, s0, s8: 6; extort2: 7.
TEST(StrategyLooksTest, UpToEightNamesEachTakeAColourOfTheirOwn) {
  const colour_case cases[] = {
      // tft and pavlov share 1: alld keeps 0, and the two, pavlov first by
      // name, take the free 1 and 2.
      {{"tft", "alld", "pavlov"}, {2, 0, 1}},
      {{"pavlov", "alld", "tft"}, {1, 0, 2}},
      // No two alike: every name keeps its own.
      {{"allc", "grim", "random", "gtft", "extort2"}, {5, 6, 2, 4, 7}},
      // Four on 6: tft keeps 1; grim, s0, s8, wsls take 0, 2, 3, 4.
      {{"wsls", "s8", "tft", "s0", "grim"}, {4, 3, 1, 2, 0}},
      // Eight names on two colours: all move, in name order, to 0 to 7.
      {{"tft", "s2", "zdgtft2", "alld", "tf2t", "stochastic", "pavlov", "s11"},
       {6, 3, 7, 0, 5, 4, 1, 2}},
      {{"tft"}, {1}},
  };
  const std::vector<rgb>& palette = strategy_palette();
  for (const colour_case& c : cases) {
    const std::vector<series_look> looks = figure_looks(c.names);
    ASSERT_EQ(c.names.size(), looks.size());
    for (size_t k = 0; k < looks.size(); ++k) {
      EXPECT_TRUE(same(palette[c.slots[k]], looks[k].colour))
          << c.names[k] << " among " << c.names.size();
      EXPECT_EQ(0, looks[k].variant) << c.names[k];
    }
  }
}

TEST(StrategyLooksTest, NamesSharingAColourGetDistinctVariantsInOrder) {
  // Nine names share eight colours: above eight, the colours are the
  // names' own, told apart by variants as before.
  const std::vector<series_look> nine =
      figure_looks({"tft", "alld", "pavlov", "allc", "grim", "wsls", "random", "gtft", "tf2t"});
  const std::vector<int> variants = {0, 0, 1, 0, 0, 1, 0, 0, 2};
  for (size_t k = 0; k < nine.size(); ++k) EXPECT_EQ(variants[k], nine[k].variant) << k;
  EXPECT_TRUE(same(strategy_palette()[1], nine[2].colour));
  // Twenty names share eight colours: within a colour, the variants count
  // up in the order given, so every (colour, variant) pair is distinct.
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("s" + std::to_string(i));
  const std::vector<series_look> looks = figure_looks(names);
  std::set<std::string> seen;
  for (size_t i = 0; i < looks.size(); ++i) {
    int earlier = 0;
    for (size_t j = 0; j < i; ++j) earlier += same(looks[j].colour, looks[i].colour);
    EXPECT_EQ(earlier, looks[i].variant) << names[i];
    EXPECT_TRUE(seen.insert(hex(looks[i].colour) + "/" + std::to_string(looks[i].variant)).second);
  }
  // The second channels differ for the first dozen variants.
  std::set<std::string> dashes, markers;
  for (int v = 0; v < 12; ++v) dashes.insert(dash_pattern(v));
  for (int v = 0; v < 8; ++v) markers.insert(marker_markup(v, 0, 0, 5, "#000000"));
  EXPECT_EQ(12u, dashes.size());
  EXPECT_EQ(8u, markers.size());
  EXPECT_EQ("", dash_pattern(0));
}

TEST(StrategyLooksTest, LegendNamesAllOrTheHeaviestTwelve) {
  // Thirteen entries are all named, in the order given.
  std::vector<double> thirteen(13, 0.0);
  const std::vector<size_t> all = legend_choice(thirteen);
  ASSERT_EQ(13u, all.size());
  for (size_t e = 0; e < all.size(); ++e) EXPECT_EQ(e, all[e]);
  // Of forty, the twelve largest weights, largest first, ties to the
  // earlier entry; a NaN weight is never preferred.
  std::vector<double> forty(40, 0.0);
  for (size_t e = 0; e < 40; ++e) forty[e] = static_cast<double>(e % 20);
  forty[39] = std::nan("");
  const std::vector<size_t> chosen = legend_choice(forty);
  const std::vector<size_t> expected = {19, 18, 38, 17, 37, 16, 36, 15, 35, 14, 34, 13};
  EXPECT_EQ(expected, chosen);
}

struct interval_case {
  double estimate, low, high;
  const char* printed;
};

TEST(IntervalTextTest, DigitsFollowTheIntervalsWidth) {
  const interval_case cases[] = {
      // Width 0.00119: two significant digits need four decimals.
      {0.0077, 0.00712, 0.00831, "0.0077 [0.0071, 0.0083]"},
      // Width 0.13: two decimals.
      {2.4751, 2.41, 2.54, "2.48 [2.41, 2.54]"},
      // A Wilson interval from no fixations: width 0.0003, five decimals.
      {0, 0, 0.0003, "0.00000 [0.00000, 0.00030]"},
      // Width 12: no decimals, never negative.
      {250.4, 244.1, 256.1, "250 [244, 256]"},
      // Width 1e-12 around 0.5: capped at six significant digits.
      {0.5, 0.5 - 5e-13, 0.5 + 5e-13, "0.500000 [0.500000, 0.500000]"},
      // No width: the estimate alone, to six significant digits at most.
      {0.5, 0.5, 0.5, "0.5"},
      {0.31560123, 0.31560123, 0.31560123, "0.315601"},
      // No interval at all (one run).
      {0.25, std::nan(""), std::nan(""), "0.25"},
  };
  for (const interval_case& c : cases) {
    EXPECT_EQ(c.printed, estimate_with_interval(c.estimate, c.low, c.high)) << c.printed;
  }
  EXPECT_EQ(4, interval_decimals(0.0077, 0.00712, 0.00831));
}

}  // namespace
}  // namespace dilemma
