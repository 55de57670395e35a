// Tests for tournament/standings, tournament/report and
// tournament/csv_report on results written by hand: the ranking and its
// statistics, the heading, the terminal tables and the CSV.

#include "tournament/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "research/simulation/round_robin.h"
#include "tests/tournament/hand_results.h"
#include "tournament/standings.h"

namespace dilemma {
namespace {

std::vector<size_t> order_of(const std::vector<standing>& table) {
  std::vector<size_t> order;
  for (const standing& s : table) order.push_back(s.entry);
  return order;
}

// The score is the mean of the entry's matrix row (see hand_results.h), so
// ranking and matrix agree; wins, draws and losses count only the matches
// against the others. Every repetition alike: no spread, an interval of no
// width around the mean, the median the repetitions' mean exactly.
// Cooperation, every opponent weighing once as in the score: ALLC
// cooperates in every round; tit for tat in 3 of its 30 rounds against
// ALLD (0.1) and in all the others (1), itself included: with self-play
// (0.1 + 1 + 1) / 3 = 0.7 (not the 93 / 120 of counting both seats),
// without (0.1 + 1) / 2 = 0.55.
TEST(ReportTest, RankingIsTheMeanOfTheMatrixRow) {
  static const struct {
    bool self_play;
    std::vector<size_t> order;
    double means[3];        // by entry
    double medians[3];      // by entry, as hand_results.h divides them
    double cooperation[3];  // by entry
  } cases[] = {
      {true, {0, 2, 1}, {7.4 / 3, 2.0, 2.3}, {148.0 / 60, 2.0, 2.3}, {0, 1, 0.7}},
      {false, {0, 2, 1}, {3.2, 1.5, 1.95}, {3.2, 1.5, 1.95}, {0, 1, 0.55}},
  };
  static const uint64_t wins[3] = {6, 0, 0}, draws[3] = {0, 3, 3}, losses[3] = {0, 3, 3};
  for (const auto& c : cases) {
    const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3, c.self_play);
    const round_robin_results results = alld_allc_tft(c.self_play);
    const std::vector<standing> table = rank_entries(setup, results);
    EXPECT_EQ(c.order, order_of(table)) << "self-play " << c.self_play;
    for (const standing& s : table) {
      const size_t e = s.entry;
      SCOPED_TRACE("entry " + std::to_string(e) + ", self-play " + std::to_string(c.self_play));
      EXPECT_NEAR(c.means[e], s.mean, 1e-12);
      EXPECT_EQ(0, s.sd);
      EXPECT_NEAR(c.means[e], s.interval_95.low, 1e-12);
      EXPECT_NEAR(c.means[e], s.interval_95.high, 1e-12);
      EXPECT_EQ(c.medians[e], s.median);
      EXPECT_DOUBLE_EQ(c.cooperation[e], s.cooperation);
      EXPECT_DOUBLE_EQ(c.cooperation[e], cooperation_rate(setup, results, e));
      EXPECT_EQ(wins[e], s.wins);
      EXPECT_EQ(draws[e], s.draws);
      EXPECT_EQ(losses[e], s.losses);
    }
  }
}

// The matrix cell: the row's mean payoff per round; against itself the mean
// of both seats.
TEST(ReportTest, MatrixCells) {
  const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3);
  round_robin_results results = alld_allc_tft(true);
  const double matrix[3][3] = {{1.0, 5.0, 1.4}, {0.0, 3.0, 3.0}, {0.9, 3.0, 3.0}};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) {
      EXPECT_DOUBLE_EQ(matrix[row][column], mean_payoff(results, row, column))
          << "row " << row << ", column " << column;
    }
  }
  results.pair(1, 1).row_mean = 2;
  results.pair(1, 1).column_mean = 3;
  EXPECT_DOUBLE_EQ(2.5, mean_payoff(results, 1, 1));
}

// Statistics over varied repetitions, two entries without self-play. A's
// repetition means 1, 2, 4, 5 (mean 3 = its only cell, sd sqrt(10 / 3),
// median 3, half-width t(0.975, 3) = 3.182446 times sd / 2); B's 2, 2, 2, 1
// (mean 1.75 = its cell, squares 3 * 0.0625 + 0.5625 = 0.75, sd 0.5,
// median 2, half-width 3.182446 * 0.25).
TEST(ReportTest, StatisticsOfTheRepetitionMeans) {
  const run_setup setup = setup_named({"tft", "random"}, 10, 4, false);
  round_robin_results results(2, 4);
  set_pair(results, 0, 1, {10, 10, 10, 10}, 3, 1.75, 2, 1, 1);
  const double a[4] = {1, 2, 4, 5}, b[4] = {2, 2, 2, 1};
  for (uint64_t k = 0; k < 4; ++k) {
    results.repetition_mean(0, k) = a[k];
    results.repetition_mean(1, k) = b[k];
  }
  const std::vector<standing> table = rank_entries(setup, results);
  ASSERT_EQ(2u, table.size());
  EXPECT_EQ(0u, table[0].entry);
  EXPECT_DOUBLE_EQ(3, table[0].mean);
  EXPECT_NEAR(std::sqrt(10.0 / 3), table[0].sd, 1e-12);
  EXPECT_DOUBLE_EQ(3, table[0].median);
  EXPECT_NEAR(3 - 3.182446 * std::sqrt(10.0 / 3) / 2, table[0].interval_95.low, 1e-5);
  EXPECT_NEAR(3 + 3.182446 * std::sqrt(10.0 / 3) / 2, table[0].interval_95.high, 1e-5);
  EXPECT_DOUBLE_EQ(1.75, table[1].mean);
  EXPECT_NEAR(0.5, table[1].sd, 1e-12);
  EXPECT_DOUBLE_EQ(2, table[1].median);
  EXPECT_NEAR(1.75 - 3.182446 * 0.25, table[1].interval_95.low, 1e-5);
  EXPECT_NEAR(1.75 + 3.182446 * 0.25, table[1].interval_95.high, 1e-5);
  // 40 rounds; tft cooperates in CC and CD (20), random, the column, in CC
  // and DC (20).
  EXPECT_DOUBLE_EQ(0.5, table[0].cooperation);
  EXPECT_DOUBLE_EQ(0.5, table[1].cooperation);
  EXPECT_EQ(2u, table[0].wins);
  EXPECT_EQ(1u, table[0].losses);
  EXPECT_EQ(1u, table[1].wins);
  EXPECT_EQ(2u, table[1].losses);
  EXPECT_EQ(1u, table[1].draws);
}

// Equal scores keep the order in which the entries were named, even when
// the cells of the rows, added in their own order, round differently:
// 0.3 + 0.2 + 0.1 = 0.6 but 0.1 + 0.2 + 0.3 = 0.6000000000000001.
// Matrix rows: e0 (0.3, 0.2, 0.1), e1 (0.1, 0.2, 0.3), e2 (0.9, 0.9, 0.9).
TEST(ReportTest, TiesKeepTheNamedOrder) {
  const run_setup setup = setup_named({"allc", "tft", "alld"}, 10, 1);
  round_robin_results results(3, 1);
  set_pair(results, 0, 0, {}, 0.3, 0.3, 0, 0, 1);
  set_pair(results, 0, 1, {}, 0.2, 0.1, 1, 0, 0);
  set_pair(results, 0, 2, {}, 0.1, 0.9, 0, 1, 0);
  set_pair(results, 1, 1, {}, 0.2, 0.2, 0, 0, 1);
  set_pair(results, 1, 2, {}, 0.3, 0.9, 0, 1, 0);
  set_pair(results, 2, 2, {}, 0.9, 0.9, 0, 0, 1);
  EXPECT_EQ((std::vector<size_t>{2, 0, 1}), order_of(rank_entries(setup, results)));

  // Exactly equal rows, in the named order whatever it is.
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"allc", "tft"}, std::vector<std::string>{"tft", "allc"}}) {
    const run_setup two = setup_named(names, 10, 1);
    round_robin_results same(2, 1);
    set_pair(same, 0, 0, {}, 3, 3, 0, 0, 1);
    set_pair(same, 0, 1, {}, 3, 3, 0, 0, 1);
    set_pair(same, 1, 1, {}, 3, 3, 0, 0, 1);
    EXPECT_EQ((std::vector<size_t>{0, 1}), order_of(rank_entries(two, same))) << names[0];
  }
}

// Rates over no rounds are undefined, not zero.
TEST(ReportTest, FrequenciesOfAPair) {
  const round_robin_results results = alld_allc_tft(true);
  const outcome_frequencies alld_tft = frequencies_of(results, 0, 2);
  EXPECT_DOUBLE_EQ(0, alld_tft.cc);
  EXPECT_DOUBLE_EQ(0, alld_tft.cd);
  EXPECT_DOUBLE_EQ(0.1, alld_tft.dc);
  EXPECT_DOUBLE_EQ(0.9, alld_tft.dd);
  const round_robin_results empty(2, 1);
  EXPECT_TRUE(std::isnan(frequencies_of(empty, 0, 1).cc));
  const run_setup setup = setup_named({"alld", "allc"}, 10, 1);
  EXPECT_TRUE(std::isnan(cooperation_rate(setup, empty, 0)));
}

// Lengths 8, 12, 10, 10: mean 10, squares 4 + 4 = 8, sd sqrt(8 / 3),
// half-width t(0.975, 3) = 3.182446 times sd / 2.
TEST(ReportTest, MatchLength) {
  run_setup setup = setup_named({"alld", "allc"}, 10, 4);
  round_robin_results results(2, 4);
  const length_summary fixed = match_length_summary(setup, results);
  EXPECT_EQ(10, fixed.mean);
  EXPECT_EQ(0, fixed.sd);
  EXPECT_EQ(10, fixed.interval_95.low);
  EXPECT_EQ(10, fixed.interval_95.high);

  setup.random_length = true;
  setup.continuation = 0.9;
  const int32_t lengths[4] = {8, 12, 10, 10};
  for (uint64_t k = 0; k < 4; ++k) results.length(k) = lengths[k];
  const length_summary random = match_length_summary(setup, results);
  EXPECT_DOUBLE_EQ(10, random.mean);
  EXPECT_NEAR(std::sqrt(8.0 / 3), random.sd, 1e-12);
  EXPECT_NEAR(10 - 3.182446 * std::sqrt(8.0 / 3) / 2, random.interval_95.low, 1e-5);
  EXPECT_NEAR(10 + 3.182446 * std::sqrt(8.0 / 3) / 2, random.interval_95.high, 1e-5);
}

TEST(ReportTest, Heading) {
  run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3);
  round_robin_results results = alld_allc_tft(true);
  EXPECT_EQ(
      "3 strategies, 10 rounds, 3 repetitions, seed 7\n"
      "payoffs R=3 S=0 T=5 P=1, noise 0, self-play included\n\n",
      format_heading(setup, results));

  // Lengths 9, 10, 12: mean 31 / 3 = 10.33.
  setup.random_length = true;
  setup.continuation = 0.9;
  setup.noise = 0.05;
  setup.self_play = false;
  setup.payoffs = {3.5, -1, 5, 0.25};
  setup.seed = 18446744073709551615u;
  results.length(0) = 9;
  results.length(1) = 10;
  results.length(2) = 12;
  EXPECT_EQ(
      "3 strategies, continuation 0.9 (mean length 10.33), 3 repetitions, "
      "seed 18446744073709551615\n"
      "payoffs R=3.5 S=-1 T=5 P=0.25, noise 0.05, self-play left out\n\n",
      format_heading(setup, results));
}

// The ranking and the matrix for the hand-worked tournament, in rank order
// (alld 7.4 / 3, tft 2.3, allc 2), the matrix keyed by rank. Every
// repetition alike: intervals of no width, so each mean alone to six
// significant digits (2.46667), the decimal points in line, the interval
// cells empty; the matrix to 3 decimals.
TEST(ReportTest, TerminalReport) {
  const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3);
  EXPECT_EQ(
      "rank  strategy     mean  95% interval    coop  wins  draws  losses\n"
      "   1  alld      2.46667                  0.0%     6      0       0\n"
      "   2  tft       2.3                     70.0%     0      3       3\n"
      "   3  allc      2                      100.0%     0      3       3\n"
      "\n"
      "mean payoff per round, row against column; both keyed by rank\n"
      "\n"
      "          1      2      3\n"
      "   1  1.000  1.400  5.000\n"
      "   2  0.900  3.000  3.000\n"
      "   3  0.000  3.000  3.000\n",
      format_report(setup, alld_allc_tft(true)));

  // Without self-play the diagonal is not played; one repetition gives no
  // interval.
  const run_setup single = setup_named({"alld", "allc"}, 10, 1, false);
  round_robin_results one(2, 1);
  set_pair(one, 0, 1, {0, 0, 10, 0}, 5, 0, 1, 0, 0);
  one.repetition_mean(0, 0) = 5;
  EXPECT_EQ(
      "rank  strategy  mean  95% interval    coop  wins  draws  losses\n"
      "   1  alld         5             -    0.0%     1      0       0\n"
      "   2  allc         0             -  100.0%     0      0       1\n"
      "\n"
      "mean payoff per round, row against column; both keyed by rank\n"
      "\n"
      "          1      2\n"
      "   1      -  5.000\n"
      "   2  0.000      -\n",
      format_report(single, one));

  // Two repetitions, alld's means 4.999 and 5.001 about its score 5: sd
  // 0.002 / sqrt(2), half width t(0.975, 1) sd / sqrt(2) = 12.7062 * 0.001,
  // the interval [4.98729, 5.01271]; its width 0.0254 wants two digits,
  // three decimals. allc's means alike: 0 alone, its point in line.
  const run_setup twice = setup_named({"alld", "allc"}, 10, 2, false);
  round_robin_results two(2, 2);
  set_pair(two, 0, 1, {0, 0, 20, 0}, 5, 0, 2, 0, 0);
  two.repetition_mean(0, 0) = 4.999;
  two.repetition_mean(0, 1) = 5.001;
  const std::string report = format_report(twice, two);
  EXPECT_EQ(
      "rank  strategy   mean    95% interval    coop  wins  draws  losses\n"
      "   1  alld      5.000  [4.987, 5.013]    0.0%     2      0       0\n"
      "   2  allc      0                      100.0%     0      0       2\n",
      report.substr(0, report.find("\n\n") + 1));
}

// Results for `n` entries with cells that vary and counts as large as
// 1000 repetitions give.
round_robin_results many_results(const run_setup& setup) {
  const size_t n = setup.entries.size();
  round_robin_results results(n, setup.repetitions);
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = row; column < n; ++column) {
      const double a = static_cast<double>((row * 7 + column * 3) % 11) / 2.2;
      const double b = static_cast<double>((row * 5 + column * 2) % 13) / 2.6;
      set_pair(results, row, column, {1000, 2000, 3000, 4000}, a, b, 400, 350, 250);
    }
  }
  for (size_t e = 0; e < n; ++e) {
    for (uint64_t k = 0; k < setup.repetitions; ++k) {
      results.repetition_mean(e, k) = static_cast<double>(k % 5);
    }
  }
  return results;
}

// The default nine and twenty entries with names up to 14 characters:
// no line over 80 characters; every rank keys a column, in blocks.
TEST(ReportTest, LinesFitEightyColumns) {
  const std::vector<std::string> nine = {"alld", "allc",   "tft",        "pavlov",     "tf2t",
                                         "spiteful", "random", "stochastic", "tft-forgive"};
  std::vector<std::string> twenty = nine;
  const char* const more[] = {"tft:open=D",     "pavlov:open=D",  "tft:open=C",
                              "pavlov:open=C",  "stochastic:y=1", "stochastic:p=0",
                              "stochastic:q=1", "stochastic:y=0", "stochastic:q=0",
                              "stochastic:p=1", "tft:open=d"};
  for (const char* name : more) twenty.push_back(name);
  for (const auto& names : {nine, twenty}) {
    const run_setup setup = setup_named(names, 200, 1000);
    const std::string text = format_heading(setup, many_results(setup)) +
                             format_report(setup, many_results(setup));
    size_t start = 0;
    size_t lines = 0;
    for (size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
      EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
      ++lines;
    }
    EXPECT_EQ(text.size(), start) << "the text ends with a line break";
    // Each rank keys one column of a block header (a line of numbers only).
    size_t keys = 0;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      if (!line.empty() && line.find_first_not_of(" 0123456789") == std::string::npos) {
        size_t value = 0;
        for (size_t k = 0; k <= line.size(); ++k) {
          if (k < line.size() && line[k] != ' ') {
            value = value * 10 + static_cast<size_t>(line[k] - '0');
          } else if (k > 0 && line[k - 1] != ' ') {
            EXPECT_EQ(++keys, value) << line;
            value = 0;
          }
        }
      }
      at = end + 1;
    }
    EXPECT_EQ(names.size(), keys);
    // Ranking lines: the heading's two, a blank, the header, one per entry.
    EXPECT_GT(lines, names.size() * 2);
  }
}

// The pair table in long form, for the hand-worked tournament: a row per
// ordered pair, each as its focal entry saw it (its mean, its move first
// in the shares, its wins and losses), self-play once.
TEST(ReportTest, CsvHasARowPerOrderedPair) {
  const std::string header =
      "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,"
      "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play\n";
  EXPECT_EQ(header +
                "alld,alld,1,0,0,0,1,30,0,3,0,7,10,,0,3,0,5,1,3,true\n"
                "alld,allc,5,0,0,1,0,30,3,0,0,7,10,,0,3,0,5,1,3,true\n"
                "alld,tft,1.4,0,0,0.1,0.9,30,3,0,0,7,10,,0,3,0,5,1,3,true\n"
                "allc,alld,0,0,1,0,0,30,0,0,3,7,10,,0,3,0,5,1,3,true\n"
                "allc,allc,3,1,0,0,0,30,0,3,0,7,10,,0,3,0,5,1,3,true\n"
                "allc,tft,3,1,0,0,0,30,0,3,0,7,10,,0,3,0,5,1,3,true\n"
                "tft,alld,0.9,0,0.1,0,0.9,30,0,0,3,7,10,,0,3,0,5,1,3,true\n"
                "tft,allc,3,1,0,0,0,30,0,3,0,7,10,,0,3,0,5,1,3,true\n"
                "tft,tft,3,1,0,0,0,30,0,3,0,7,10,,0,3,0,5,1,3,true\n",
            format_csv(setup_named({"alld", "allc", "tft"}, 10, 3), alld_allc_tft(true)));
  // Without self-play, no row of an entry against itself; random lengths,
  // noise and other payoffs in the settings' columns.
  run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3, false);
  setup.random_length = true;
  setup.continuation = 0.9;
  setup.noise = 0.05;
  setup.payoffs = {3.5, -1, 5, 0.25};
  setup.seed = 18446744073709551615u;
  const std::string settings = ",18446744073709551615,,0.9,0.05,3.5,-1,5,0.25,3,false\n";
  EXPECT_EQ(header +
                "alld,allc,5,0,0,1,0,30,3,0,0" + settings +
                "alld,tft,1.4,0,0,0.1,0.9,30,3,0,0" + settings +
                "allc,alld,0,0,1,0,0,30,0,0,3" + settings +
                "allc,tft,3,1,0,0,0,30,0,3,0" + settings +
                "tft,alld,0.9,0,0.1,0,0.9,30,0,0,3" + settings +
                "tft,allc,3,1,0,0,0,30,0,3,0" + settings,
            format_csv(setup, alld_allc_tft(false)));
}

// Against itself an entry sits in both seats: its row is the mean of the
// two. Ten rounds in each of two repetitions, CC 8, CD 6, DC 2, DD 4: the
// seats' payoffs per round 1.9 and 2.9 (mean 2.4), CD and DC each
// (6 + 2) / 2 of the 20 rounds, and of the two matches one was a draw and
// one won by the second seat: half a win and half a loss.
TEST(ReportTest, CsvSelfPlayIsTheMeanOfBothSeats) {
  const run_setup setup = setup_named({"random"}, 10, 2);
  round_robin_results results(1, 2);
  set_pair(results, 0, 0, {8, 6, 2, 4}, 1.9, 2.9, 0, 1, 1);
  const std::string csv = format_csv(setup, results);
  EXPECT_EQ(
      "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,"
      "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play\n"
      "random,random,2.4,0.4,0.2,0.2,0.2,20,0.5,1,0.5,7,10,,0,3,0,5,1,2,true\n",
      csv);
  const focal_outcome side = outcome_from_side(results, 0, 0);
  EXPECT_EQ(mean_payoff(results, 0, 0), side.mean);
  EXPECT_EQ(side.shares.cd, side.shares.dc);
  EXPECT_EQ(side.wins, side.losses);
}

// ALLD, ALLC and tit for tat, 8 rounds, 2 repetitions, no self-play, from
// the move rules (every value a short binary fraction, so that each number
// is written exactly):
//   alld-allc  DC x 8          5 and 0
//   alld-tft   DC, then DD x 7 (5 + 7) / 8 = 1.5 and 7 / 8 = 0.875
//   allc-tft   CC x 8          3 and 3
// Scores alld (5 + 1.5) / 2 = 3.25, tft (0.875 + 3) / 2 = 1.9375, allc
// (0 + 3) / 2 = 1.5, the same in each repetition (sd 0, an interval of no
// width); cooperation tft (1/8 + 1) / 2 = 0.5625.
round_robin_results eight_round_results() {
  round_robin_results results(3, 2);
  set_pair(results, 0, 1, {0, 0, 16, 0}, 5, 0, 2, 0, 0);
  set_pair(results, 0, 2, {0, 0, 2, 14}, 1.5, 0.875, 2, 0, 0);
  set_pair(results, 1, 2, {16, 0, 0, 0}, 3, 3, 0, 0, 2);
  const double means[3] = {3.25, 1.5, 1.9375};
  for (size_t e = 0; e < 3; ++e) {
    for (uint64_t k = 0; k < 2; ++k) results.repetition_mean(e, k) = means[e];
  }
  for (uint64_t k = 0; k < 2; ++k) results.length(k) = 8;
  return results;
}

TEST(ReportTest, RankingAndScoresCsv) {
  const run_setup setup = setup_named({"alld", "allc", "tft"}, 8, 2, false);
  const round_robin_results results = eight_round_results();
  EXPECT_EQ(
      "rank,name,mean,ci_low,ci_high,median,sd,cooperation,wins,draws,losses,"
      "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play\n"
      "1,alld,3.25,3.25,3.25,3.25,0,0,4,0,0,7,8,,0,3,0,5,1,2,false\n"
      "2,tft,1.9375,1.9375,1.9375,1.9375,0,0.5625,0,2,2,7,8,,0,3,0,5,1,2,false\n"
      "3,allc,1.5,1.5,1.5,1.5,0,1,0,2,2,7,8,,0,3,0,5,1,2,false\n",
      format_ranking_csv(setup, results));
  EXPECT_EQ(
      "name,repetition,score\n"
      "alld,1,3.25\nalld,2,3.25\n"
      "allc,1,1.5\nallc,2,1.5\n"
      "tft,1,1.9375\ntft,2,1.9375\n",
      format_scores_csv(setup, results));
}

// What the results cannot give stays empty: a lone entry without
// self-play meets no one (no score, no repetitions); a pair without rounds
// has no shares. Names with a comma, a quote or a line break are quoted.
TEST(ReportTest, CsvEmptyFieldsAndQuotedNames) {
  const run_setup alone = setup_named({"tft"}, 10, 2, false);
  const round_robin_results none(1, 2);
  EXPECT_EQ(
      "rank,name,mean,ci_low,ci_high,median,sd,cooperation,wins,draws,losses,"
      "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play\n"
      "1,tft,,,,,,,0,0,0,7,10,,0,3,0,5,1,2,false\n",
      format_ranking_csv(alone, none));
  EXPECT_EQ("name,repetition,score\n", format_scores_csv(alone, none));
  EXPECT_EQ(
      "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,"
      "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play\n",
      format_csv(alone, none));

  run_setup setup = setup_named({"stochastic:y=1,p=1,q=0", "alld"}, 10, 1, false);
  setup.entries[1].name = "say \"D\"\nnow";
  round_robin_results results(2, 1);
  set_pair(results, 0, 1, {}, 0.9, 1.4, 0, 1, 0);
  results.repetition_mean(0, 0) = 0.9;
  results.repetition_mean(1, 0) = 1.4;
  const std::string settings = ",7,10,,0,3,0,5,1,1,false\n";
  EXPECT_EQ(
      "focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,"
      "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play\n"
      "\"stochastic:y=1,p=1,q=0\",\"say \"\"D\"\"\nnow\",0.9,,,,,0,0,0,1" + settings +
          "\"say \"\"D\"\"\nnow\",\"stochastic:y=1,p=1,q=0\",1.4,,,,,0,1,0,0" + settings,
      format_csv(setup, results));
  EXPECT_EQ(
      "name,repetition,score\n"
      "\"stochastic:y=1,p=1,q=0\",1,0.9\n"
      "\"say \"\"D\"\"\nnow\",1,1.4\n",
      format_scores_csv(setup, results));
}

}  // namespace
}  // namespace dilemma
