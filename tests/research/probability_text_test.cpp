// Tests for research/probability_text's reciprocal_of: which spellings are
// exactly 1/m for a whole m, checked on the exact value typed.

#include "research/setup/probability_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dilemma {
namespace {

TEST(ProbabilityTextTest, ReciprocalOfAWholeNumber) {
  static const struct {
    const char* text;
    unsigned m;
  } cases[] = {
      // Decimals
      {"1", 1},
      {"1.0", 1},
      {"1e0", 1},
      {"0.5", 2},
      {".5", 2},
      {"0.25", 4},
      {"25e-2", 4},
      {"2.5E-1", 4},
      {"0.0025e2", 4},
      {"000.2500000000000000000000000000000000", 4},
      {"0.2", 5},
      {"0.125", 8},
      {"0.1", 10},
      {"0.0625", 16},
      {"0.05", 20},
      {"5e-2", 20},
      // Fractions, reduced or not
      {"1/1", 1},
      {"10/10", 1},
      {"1/2", 2},
      {"2/4", 2},
      {"1/3", 3},
      {"0002/0006", 3},
      {"1/7", 7},
      {"3/39", 13},
      {"1/20", 20},
      {"11111111111111111111/222222222222222222220", 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::optional<unsigned>(c.m), reciprocal_of(c.text, 20)) << c.text;
  }
}

TEST(ProbabilityTextTest, NotTheReciprocalOfAWholeNumber) {
  static const char* const refused[] = {
      // Probabilities that are no reciprocal
      "0", "0.0", "0/5", "0.3", "0.75", "2/3", "0.4", "3/4",
      // Close, but not exact: the value typed counts, not its rounding
      "0.333", "0.33333333333333333333333333333", "0.2500000000000000000000000001",
      "0.0499999999999999999999", "1.0000000000000001",
      // Beyond the range asked for, or no probability
      "1/21", "0.04", "1/25", "0.01", "1e-1000000000", "1.5", "2", "10", "3/2", "-0.25", "-1/4",
      // Not a number
      "", ".", "e", "1e", "1/", "/4", "1/0", "0/0", "1/3.0", "0.25x", "+0.25", "3/6/2", "1//2",
      "0x0.4", "inf", "nan", " 0.5", "0.5 ",
  };
  for (const char* text : refused) {
    EXPECT_EQ(std::nullopt, reciprocal_of(text, 20)) << text;
  }
}

TEST(ProbabilityTextTest, ReciprocalUpToTheLargestAsked) {
  EXPECT_EQ(std::optional<unsigned>(25), reciprocal_of("0.04", 25));
  EXPECT_EQ(std::optional<unsigned>(25), reciprocal_of("1/25", 25));
  EXPECT_EQ(std::nullopt, reciprocal_of("1/25", 24));
  EXPECT_EQ(std::optional<unsigned>(1), reciprocal_of("1", 1));
  EXPECT_EQ(std::nullopt, reciprocal_of("0.5", 1));
  EXPECT_EQ(std::optional<unsigned>(1000), reciprocal_of("1e-3", 1000));
}

}  // namespace
}  // namespace dilemma
