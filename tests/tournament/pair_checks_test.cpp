// Tests for tournament/pair_checks: the bounds that a pair's counts put on
// its mean of per-repetition rates, worked by hand, and the refusal of
// means and wins that contradict the counts.

#include "tournament/pair_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "research/cli/shard_file.h"

namespace dilemma {
namespace {

constexpr std::array<double, 4> row_pay = {3, 0, 5, 1};  // R, S, T, P for cc, cd, dc, dd

TEST(LengthProfileTest, MeanBoundsWorkedByHand) {
  const struct {
    const char* what;
    std::vector<int32_t> lengths;
    outcome_counts counts;
    double low, high;
  } cases[] = {
      // One C-C round and three D-D: C-C alone in the match of one round
      // gives (3 + 1) / 2; D-D there gives (1 + (1 + 1 + 3) / 3) / 2.
      {"lengths 1 and 3", {3, 1}, {1, 0, 0, 3}, 4.0 / 3.0, 2.0},
      // One D-C round (5) and three D-D: (5 + 1 + 1) / 3 at most,
      // (1 + 1 + (1 + 5) / 2) / 3 at least.
      {"lengths 1, 1 and 2", {1, 2, 1}, {0, 0, 1, 3}, 5.0 / 3.0, 7.0 / 3.0},
      // Equal lengths leave one way to weigh the rounds.
      {"lengths 2 and 2", {2, 2}, {2, 0, 0, 2}, 2.0, 2.0},
      {"one length", {7, 7, 7}, {5, 4, 3, 9}, (15 + 0 + 15 + 9) / 21.0, (15 + 0 + 15 + 9) / 21.0},
      // One outcome only: its payoff, whatever the lengths.
      {"all cooperation", {1, 5, 9, 2}, {17, 0, 0, 0}, 3.0, 3.0},
  };
  for (const auto& c : cases) {
    const length_profile profile(c.lengths);
    const std::array<double, 2> bounds = profile.mean_bounds(row_pay, c.counts);
    EXPECT_DOUBLE_EQ(c.low, bounds[0]) << c.what;
    EXPECT_DOUBLE_EQ(c.high, bounds[1]) << c.what;
  }
}

run_setup setup_of(bool random_length, double noise) {
  run_setup setup;
  setup.rounds = 10;
  setup.repetitions = 4;
  setup.random_length = random_length;
  setup.continuation = 0.5;
  setup.noise = noise;
  return setup;
}

pair_outcome pair_of(const run_setup& setup, outcome_counts counts, uint64_t row_wins,
                     uint64_t column_wins, uint64_t draws) {
  pair_outcome pair;
  pair.counts = counts;
  const double rounds = static_cast<double>(setup.repetitions) * setup.rounds;
  pair.row_mean = row_payoff(setup.payoffs, counts) / rounds;
  pair.column_mean = column_payoff(setup.payoffs, counts) / rounds;
  pair.row_wins = row_wins;
  pair.column_wins = column_wins;
  pair.draws = draws;
  return pair;
}

std::string verdict(const run_setup& setup, const std::vector<int32_t>& lengths,
                    bool identical, const pair_outcome& pair) {
  try {
    check_pair_results(setup, length_profile(lengths), identical, pair, "pair 3");
  } catch (const shard_error& error) {
    return error.what();
  }
  return "taken";
}

TEST(PairChecksTest, MeansAndWinsAgainstCounts) {
  const run_setup fixed = setup_of(false, 0.1);
  const std::vector<int32_t> tens(4, 10);
  const std::string means = "damaged shard file: pair 3: its means do not follow from its counts";
  const std::string wins = "damaged shard file: pair 3: its wins and draws contradict its counts";
  pair_outcome off_by_one_step = pair_of(fixed, {20, 5, 5, 10}, 1, 1, 2);
  off_by_one_step.row_mean = std::nextafter(off_by_one_step.row_mean, 10.0);
  pair_outcome forged_mean = pair_of(fixed, {20, 5, 5, 10}, 1, 1, 2);
  forged_mean.column_mean = -999999;
  run_setup even = fixed;
  even.payoffs.sucker = even.payoffs.temptation;

  const struct {
    const char* what;
    const run_setup& setup;
    bool identical;
    pair_outcome pair;
    std::string verdict;
  } cases[] = {
      {"consistent", fixed, false, pair_of(fixed, {20, 5, 5, 10}, 1, 1, 2), "taken"},
      {"a mean one step off", fixed, false, off_by_one_step, means},
      {"a mean of -999999", fixed, false, forged_mean, means},
      // 40 rounds of D against C: the row entry leads by 40, at most 10 a
      // match, so it won all four.
      {"every match won", fixed, false, pair_of(fixed, {0, 0, 40, 0}, 4, 0, 0), "taken"},
      {"lead 40 in draws", fixed, false, pair_of(fixed, {0, 0, 40, 0}, 3, 0, 1), wins},
      // One D-C round decides one match at most.
      {"one decisive round, two wins", fixed, false, pair_of(fixed, {39, 0, 1, 0}, 2, 0, 2), wins},
      {"a loss with the lead", fixed, false, pair_of(fixed, {38, 0, 2, 0}, 2, 1, 1), wins},
      {"S equal to T: draws", even, false, pair_of(even, {0, 0, 40, 0}, 0, 0, 4), "taken"},
      {"S equal to T, a win", even, false, pair_of(even, {0, 0, 40, 0}, 1, 0, 3), wins},
      // The same match in every repetition: one verdict four times.
      {"identical, won", fixed, true, pair_of(fixed, {0, 0, 40, 0}, 4, 0, 0), "taken"},
      {"identical, drawn", fixed, true, pair_of(fixed, {20, 8, 8, 4}, 0, 0, 4), "taken"},
      {"identical, split", fixed, true, pair_of(fixed, {20, 8, 8, 4}, 1, 1, 2), wins},
      {"identical, counts that differ", fixed, true, pair_of(fixed, {21, 8, 7, 4}, 0, 1, 3),
       "damaged shard file: pair 3: its counts differ between repetitions of the same match"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.verdict, verdict(c.setup, tens, c.identical, c.pair)) << c.what;
  }
}

TEST(PairChecksTest, RandomLengthMeansWithinWhatTheCountsAllow) {
  const run_setup random = setup_of(true, 0.1);
  const std::vector<int32_t> lengths = {1, 3, 1, 5};  // 10 rounds
  const std::string outside = "damaged shard file: pair 3: a mean outside what its counts allow";
  // Seven C-C rounds (3) and three D-D (1): the D-D rounds filling both
  // one-round matches and a round of the three-round one give the lowest
  // mean, (1 + 1 + 7/3 + 3) / 4; all in the five-round match, the
  // highest, (3 + 3 + 3 + 9/5) / 4.
  const outcome_counts counts = {7, 0, 0, 3};
  const double low = (1 + 1 + 7.0 / 3 + 3) / 4, high = (3 + 3 + 3 + 9.0 / 5) / 4;
  const struct {
    const char* what;
    double row_mean;
    std::string verdict;
  } cases[] = {
      {"the lowest", low, "taken"},
      {"the highest", high, "taken"},
      {"between", 2.2, "taken"},
      {"below", low - 1e-6, outside},
      {"above", high + 1e-6, outside},
      {"T, within the payoffs", 5, outside},
      {"-999999", -999999, outside},
  };
  for (const auto& c : cases) {
    pair_outcome pair;
    pair.counts = counts;
    pair.row_mean = c.row_mean;
    pair.column_mean = 2.2;
    pair.draws = 4;
    EXPECT_EQ(c.verdict, verdict(random, lengths, false, pair)) << c.what;
  }
}

}  // namespace
}  // namespace dilemma
