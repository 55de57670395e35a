// Tests for evolve/moran, written from the model's mathematics: the closed
// form of the fixation probability for two deterministic entries, neutral
// drift, the matches a step plays, mutation, the trajectory and the mean
// shares, and the independence from the number of threads.
//
// The matches' payoffs below are worked out by hand from the move rules
// (10 rounds; R, S, T, P = 3, 0, 5, 1 unless said otherwise):
//   tft against tft, allc or pavlov: C C every round, 30 each.
//   tft against alld: C D, then D D nine times: tft 0 + 9 = 9, alld 5 + 9 = 14.
//   alld against alld: D D ten times, 10 each.
//   pavlov against alld: pavlov opens C and loses (0 against 5), so it
//     shifts to D; after D D (1 each) it cooperates again; so it plays C D C
//     D ...: five rounds C D (pavlov 0, alld 5) and five D D (1 each):
//     pavlov 5, alld 30.
//   tf2t against alld: C, C, then D after two defections running: two
//     rounds C D and eight D D: tf2t 8, alld 18.
// A probability is checked against the 99.9% interval of the binomial
// count around it, so that each check of a correct program fails with
// chance at most 0.1%; the seeds are fixed, so the tests always give the
// same answer.

#include "evolve/moran.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "evolve/trajectory_sampling.h"
#include "research/simulation/match.h"
#include "research/setup/strategy_spec.h"
#include "tests/evolve/moran_expectations.h"

namespace dilemma {
namespace {

struct entry_count {
  const char* name;
  uint32_t count;
};

moran_setup setup_of(const std::vector<entry_count>& population, uint64_t runs,
                     uint64_t seed = 1) {
  moran_setup setup;
  for (const entry_count& e : population) {
    setup.game.entries.push_back(parse_strategy_spec(e.name));
    setup.counts.push_back(e.count);
  }
  setup.game.rounds = 10;
  setup.game.seed = seed;
  setup.game.jobs = 2;
  setup.max_steps = 1000000;
  setup.runs = runs;
  return setup;
}

uint32_t population_of(const moran_setup& setup) {
  uint32_t n = 0;
  for (uint32_t count : setup.counts) n += count;
  return n;
}

std::string describe(const moran_setup& setup) {
  std::string text;
  for (size_t e = 0; e < setup.counts.size(); ++e) {
    text += (e == 0 ? "" : " ") + setup.game.entries[e].name + "*" +
            std::to_string(setup.counts[e]);
  }
  return text + (setup.game.cache_deterministic_pairs ? "" : ", cache off");
}

// The counts a binomial(n, p) count lies between with probability at least
// 99.9%: from its 0.05% quantile to its 99.95% quantile.
struct count_interval {
  uint64_t low = 0, high = 0;
};
count_interval binomial_interval(uint64_t n, double p) {
  count_interval interval;
  double cdf = 0;
  bool low_found = false;
  const double nn = static_cast<double>(n);
  for (uint64_t k = 0; k <= n; ++k) {
    const double kk = static_cast<double>(k);
    cdf += std::exp(std::lgamma(nn + 1) - std::lgamma(kk + 1) - std::lgamma(nn - kk + 1) +
                    kk * std::log(p) + (nn - kk) * std::log1p(-p));
    if (!low_found && cdf > 0.0005) {
      interval.low = k;
      low_found = true;
    }
    if (cdf >= 0.9995) {
      interval.high = k;
      return interval;
    }
  }
  interval.high = n;
  return interval;
}

// How many runs entry e fixed in.
uint64_t fixations(const moran_results& results, int32_t e) {
  uint64_t count = 0;
  for (const moran_run& run : results.runs) count += run.fixed == e;
  return count;
}

// The fixation probability of A from i individuals of A among N, with
// f_j = (j - 1) a_AA + (N - j) a_AB and g_j = j a_BA + (N - j - 1) a_BB:
// (1 + sum_{k=1}^{i-1} prod_{j=1}^{k} g_j / f_j) /
// (1 + sum_{k=1}^{N-1} prod_{j=1}^{k} g_j / f_j).
double fixation_probability(int i, int n, double a_aa, double a_ab, double a_ba, double a_bb) {
  double above = 1, below = 1, product = 1;
  for (int k = 1; k <= n - 1; ++k) {
    const double f = (k - 1) * a_aa + (n - k) * a_ab;
    const double g = k * a_ba + (n - k - 1) * a_bb;
    product *= g / f;
    below += product;
    if (k <= i - 1) above += product;
  }
  return above / below;
}

// --- the closed form --------------------------------------------------

struct closed_form_case {
  entry_count a, b;      // A first: entry 0
  double a_aa, a_ab, a_ba, a_bb;  // one match's total payoffs, by hand
  payoff_values payoffs;
  double noise;
  uint64_t cached_runs, uncached_runs;
};

const closed_form_case closed_form_cases[] = {
    {{"alld", 1}, {"tft", 9}, 10, 14, 9, 30, {}, 0, 20000, 4000},
    {{"tft", 1}, {"alld", 9}, 30, 9, 14, 10, {}, 0, 20000, 4000},
    {{"pavlov", 1}, {"alld", 9}, 30, 5, 30, 10, {}, 0, 20000, 4000},
    {{"tf2t", 1}, {"alld", 9}, 30, 8, 18, 10, {}, 0, 20000, 4000},
    // Other payoffs, R, S, T, P = 4, 0.5, 6, 1.5: tft against tft 40,
    // against alld 0.5 + 9 x 1.5 = 14; alld against tft 6 + 13.5 = 19.5,
    // against alld 15. Three tits for tat at the start.
    {{"tft", 3}, {"alld", 7}, 40, 14, 19.5, 15, {4, 0.5, 6, 1.5}, 0, 20000, 4000},
    // Noise 1 flips every move, so allc defects and alld cooperates:
    // allc against allc 10, against alld 5 x 10 = 50; alld against allc 0,
    // against alld 30. Played match by match: noise is never cached.
    {{"allc", 1}, {"alld", 9}, 10, 50, 0, 30, {}, 1, 0, 4000},
};

TEST(MoranTest, FixationFollowsTheClosedForm) {
  for (const closed_form_case& c : closed_form_cases) {
    for (bool cache : {true, false}) {
      const uint64_t runs = cache ? c.cached_runs : c.uncached_runs;
      if (runs == 0) continue;
      moran_setup setup = setup_of({c.a, c.b}, runs, 12345);
      setup.game.payoffs = c.payoffs;
      setup.game.noise = c.noise;
      setup.game.cache_deterministic_pairs = cache;
      const int n = static_cast<int>(population_of(setup));
      const double rho = fixation_probability(static_cast<int>(c.a.count), n, c.a_aa, c.a_ab,
                                              c.a_ba, c.a_bb);
      const moran_results results = run_moran(setup);
      const uint64_t fixed = fixations(results, 0);
      EXPECT_EQ(runs, fixed + fixations(results, 1)) << describe(setup);
      const count_interval interval = binomial_interval(runs, rho);
      EXPECT_GE(fixed, interval.low) << describe(setup) << ": rho " << rho;
      EXPECT_LE(fixed, interval.high) << describe(setup) << ": rho " << rho;
    }
  }
}

// The formula itself on values known otherwise: neutral payoffs give i / N,
// and fitnesses that do not depend on the mix, A's r times B's, give
// (1 - 1/r) / (1 - 1/r^N) from i = 1.
TEST(MoranTest, TheClosedFormMatchesKnownCases) {
  EXPECT_NEAR(0.3, fixation_probability(3, 10, 7, 7, 7, 7), 1e-12);
  // Constant fitness: a_AA = a_AB = 2 (f_j = 2 (N - 1)), a_BA = a_BB = 1.
  const double r = 2;
  EXPECT_NEAR((1 - 1 / r) / (1 - std::pow(1 / r, 10)), fixation_probability(1, 10, 2, 2, 1, 1),
              1e-12);
}

// --- neutral drift ----------------------------------------------------

struct neutral_case {
  std::vector<entry_count> population;
  payoff_values payoffs;
  double noise;
  bool cache;
  uint64_t runs;
};

const neutral_case neutral_cases[] = {
    // Every match all cooperation: 30 for everyone.
    {{{"allc", 3}, {"tft", 7}}, {}, 0, true, 20000},
    {{{"allc", 3}, {"tft", 7}}, {}, 0, false, 4000},
    {{{"allc", 2}, {"tft", 3}, {"spiteful", 5}}, {}, 0, true, 20000},
    // Every payoff zero: every fitness zero, so a uniform choice.
    {{{"alld", 2}, {"tft", 8}}, {0, 0, 0, 0}, 0, true, 20000},
    {{{"alld", 2}, {"tft", 8}}, {0, 0, 0, 0}, 0, false, 4000},
    // Every payoff 1: every individual's fitness is (N - 1) x 10 whatever
    // happens, though the random player's matches and the noise differ.
    {{{"random", 4}, {"alld", 6}}, {1, 1, 1, 1}, 0.1, true, 4000},
};

TEST(MoranTest, NeutralDriftFixesInProportionToTheStart) {
  for (const neutral_case& c : neutral_cases) {
    moran_setup setup = setup_of(c.population, c.runs, 99);
    setup.game.payoffs = c.payoffs;
    setup.game.noise = c.noise;
    setup.game.cache_deterministic_pairs = c.cache;
    const moran_results results = run_moran(setup);
    const double n = population_of(setup);
    uint64_t total = 0;
    for (size_t e = 0; e < setup.counts.size(); ++e) {
      const uint64_t fixed = fixations(results, static_cast<int32_t>(e));
      total += fixed;
      const count_interval interval = binomial_interval(c.runs, setup.counts[e] / n);
      EXPECT_GE(fixed, interval.low) << describe(setup) << ", entry " << e;
      EXPECT_LE(fixed, interval.high) << describe(setup) << ", entry " << e;
    }
    EXPECT_EQ(c.runs, total) << describe(setup) << ": every run fixes";
  }
}

// --- the matches a step plays -----------------------------------------

// Without the cache every match is played: N (N - 1) / 2 at the start of a
// run and N - 1 per step, the newborn's; with every entry deterministic,
// only the cache's matches, one per pair of entries (itself included).
TEST(MoranTest, OnlyTheNewbornsMatchesArePlayed) {
  for (bool cache : {false, true}) {
    moran_setup setup = setup_of({{"allc", 3}, {"tft", 4}, {"alld", 3}}, 7);
    setup.game.cache_deterministic_pairs = cache;
    const moran_results results = run_moran(setup);
    const uint64_t n = population_of(setup);
    uint64_t expected = 0;
    for (const moran_run& run : results.runs) {
      EXPECT_GT(run.steps, 0u);
      expected += n * (n - 1) / 2 + (n - 1) * run.steps;
    }
    EXPECT_EQ(cache ? 6u : expected, results.matches_played) << (cache ? "cache" : "no cache");
  }
  // A random player is never cached: only alld against alld is.
  moran_setup setup = setup_of({{"random", 2}, {"alld", 3}}, 1);
  setup.max_steps = 1;
  const moran_results results = run_moran(setup);
  ASSERT_EQ(2u, results.trajectory.size());
  // At the start 10 pairs, 3 of them alld against alld; the newborn meets 4
  // others, alld among them when both are alld.
  const std::vector<uint32_t>& after = results.trajectory[1];
  const uint64_t start = 1 + (10 - 3);
  const uint64_t cached_at_most = after[1] > 0 ? after[1] - 1 : 0;  // a newborn alld's
  EXPECT_LE(start + 4 - cached_at_most, results.matches_played);
  EXPECT_LE(results.matches_played, start + 4);
}

// A cached pair is played once, the lower entry as player 1, and read from
// either side; a newborn plays as player 1 whatever its entry. Both agree
// only if a deterministic match seen from the other seat is the mirror of
// the match with the seats swapped.
TEST(MoranTest, ADeterministicMatchIsTheSameFromEitherSeat) {
  const char* const names[] = {"alld",   "allc",        "tft",  "tft:open=D",
                               "pavlov", "pavlov:open=D", "tf2t", "spiteful",
                               "memone:cc=1,cd=0,dc=0,dd=1,open=D"};
  match_player player(13);
  for (const char* a : names) {
    for (const char* b : names) {
      const strategy_spec first = parse_strategy_spec(a);
      const strategy_spec second = parse_strategy_spec(b);
      ASSERT_TRUE(is_deterministic(first) && is_deterministic(second));
      const outcome_counts ab = player.play(first, second, 1u).counts;
      const outcome_counts ba = player.play(second, first, 2u).counts;
      EXPECT_EQ(ab.cc, ba.cc) << a << " " << b;
      EXPECT_EQ(ab.cd, ba.dc) << a << " " << b;
      EXPECT_EQ(ab.dc, ba.cd) << a << " " << b;
      EXPECT_EQ(ab.dd, ba.dd) << a << " " << b;
    }
  }
}

// --- runs, steps, trajectory, mean shares ------------------------


// Run 0's trajectory: the rows the stride rule keeps (every state of a
// run under 4096 steps), each at most as far from the last as the steps
// between them allow, one newborn a step.
void expect_trajectory_of(const moran_setup& setup, const moran_results& results,
                          const std::string& tag) {
  const uint32_t n = population_of(setup);
  const moran_run& run = results.runs[0];
  ASSERT_EQ(trajectory_rows(run.steps), results.trajectory.size()) << tag;
  if (run.steps < trajectory_grid_states) {
    ASSERT_EQ(run.steps + 1, results.trajectory.size()) << tag;
  }
  EXPECT_EQ(setup.counts, results.trajectory[0]) << tag;
  for (size_t t = 0; t < results.trajectory.size(); ++t) {
    const std::vector<uint32_t>& row = results.trajectory[t];
    ASSERT_EQ(setup.counts.size(), row.size()) << tag;
    const uint64_t steps = t == 0 ? 0
                                  : trajectory_step(run.steps, t) -
                                        trajectory_step(run.steps, t - 1);
    uint32_t sum = 0;
    int64_t up = 0, down = 0;
    for (size_t e = 0; e < row.size(); ++e) {
      sum += row[e];
      if (t == 0) continue;
      const int64_t change = int64_t{row[e]} - int64_t{results.trajectory[t - 1][e]};
      (change > 0 ? up : down) += std::abs(change);
    }
    EXPECT_EQ(n, sum) << tag << ", row " << t;
    EXPECT_EQ(up, down) << tag << ", row " << t << ": one born for one dead";
    EXPECT_LE(up, static_cast<int64_t>(steps)) << tag << ", row " << t;
  }
  if (run.fixed >= 0) {
    EXPECT_EQ(n, results.trajectory.back()[static_cast<size_t>(run.fixed)]) << tag;
    // Nothing fixed before the last step.
    for (size_t t = 0; t + 1 < results.trajectory.size(); ++t) {
      for (uint32_t count : results.trajectory[t]) EXPECT_LT(count, n) << tag << ", step " << t;
    }
  }
}

TEST(MoranTest, TheTrajectoryFollowsRunZero) {
  for (bool cache : {true, false}) {
    moran_setup setup = setup_of({{"tft", 5}, {"alld", 4}, {"pavlov", 3}, {"random", 0}}, 3, 7);
    setup.game.cache_deterministic_pairs = cache;
    const moran_results results = run_moran(setup);
    const std::string tag = describe(setup);
    ASSERT_EQ(3u, results.runs.size()) << tag;
    EXPECT_GE(results.runs[0].fixed, 0) << tag;
    EXPECT_LE(results.runs[0].fixed, 2) << tag;
    expect_trajectory_of(setup, results, tag);
  }
}

// A run stops after `max_steps` steps when nothing fixed.
TEST(MoranTest, RunsStopAtTheGenerations) {
  for (bool cache : {true, false}) {
    moran_setup setup = setup_of({{"allc", 5}, {"tft", 5}}, 4);
    setup.max_steps = 3;
    setup.game.cache_deterministic_pairs = cache;
    const moran_results results = run_moran(setup);
    for (const moran_run& run : results.runs) {
      EXPECT_EQ(-1, run.fixed);
      EXPECT_EQ(3u, run.steps);
    }
    expect_trajectory_of(setup, results, describe(setup));
  }
}

// A population that starts with one entry has fixed before any step.
TEST(MoranTest, APopulationOfOneEntryHasFixed) {
  for (bool cache : {true, false}) {
    moran_setup setup = setup_of({{"alld", 0}, {"tft", 4}}, 2);
    setup.game.cache_deterministic_pairs = cache;
    const moran_results results = run_moran(setup);
    for (const moran_run& run : results.runs) {
      EXPECT_EQ(1, run.fixed);
      EXPECT_EQ(0u, run.steps);
    }
    ASSERT_EQ(1u, results.trajectory.size());
    EXPECT_EQ(0.0, results.mean_shares[0]);
    EXPECT_EQ(1.0, results.mean_shares[1]);
  }
}

// The mean shares weigh every state the same, the start included: for one
// run, the mean of its trajectory's rows over N; over several runs, the
// states of all runs pooled (checked from the start and end, known for
// every run that fixed: a run of s steps has s + 1 states).
TEST(MoranTest, MeanSharesAverageEveryState) {
  for (bool cache : {true, false}) {
    moran_setup setup = setup_of({{"tft", 4}, {"alld", 3}, {"allc", 3}}, 1, 5);
    setup.game.cache_deterministic_pairs = cache;
    const moran_results results = run_moran(setup);
    const double n = population_of(setup);
    for (size_t e = 0; e < 3; ++e) {
      uint64_t sum = 0;
      for (const std::vector<uint32_t>& row : results.trajectory) sum += row[e];
      const double expected =
          static_cast<double>(sum) / (static_cast<double>(results.trajectory.size()) * n);
      EXPECT_DOUBLE_EQ(expected, results.mean_shares[e]) << describe(setup) << ", entry " << e;
    }
  }
  // Shares add up to 1.
  moran_setup setup = setup_of({{"tft", 4}, {"alld", 3}, {"random", 3}}, 50, 5);
  const moran_results results = run_moran(setup);
  double total = 0;
  for (double share : results.mean_shares) total += share;
  EXPECT_NEAR(1.0, total, 1e-12);
}

// --- mutation ---------------------------------------------------------

// With mutation every run goes to `max_steps` steps and none is said to fix;
// between two neutral entries the time-averaged shares are near 1/2.
TEST(MoranTest, MutationRunsToTheGenerations) {
  struct mutation_case {
    bool cache;
    uint64_t runs, max_steps;
    double tolerance;
  };
  for (const mutation_case& c : {mutation_case{true, 20, 20000, 0.04},
                                 mutation_case{false, 4, 5000, 0.08}}) {
    moran_setup setup = setup_of({{"allc", 10}, {"tft", 0}}, c.runs, 3);
    setup.mutation = 0.1;
    setup.max_steps = c.max_steps;
    setup.game.cache_deterministic_pairs = c.cache;
    const moran_results results = run_moran(setup);
    for (const moran_run& run : results.runs) {
      EXPECT_EQ(-1, run.fixed) << describe(setup);
      EXPECT_EQ(c.max_steps, run.steps) << describe(setup);
    }
    EXPECT_NEAR(0.5, results.mean_shares[0], c.tolerance) << describe(setup);
    EXPECT_NEAR(0.5, results.mean_shares[1], c.tolerance) << describe(setup);
    expect_trajectory_of(setup, results, describe(setup));
  }
}

// The mutant plays one of the OTHER entries, each as likely: with mutation
// 1 and a population of allc alone, the first newborn is tft or alld, half
// and half, and replaces an allc.
TEST(MoranTest, AMutantPlaysAnotherEntry) {
  for (bool cache : {true, false}) {
    const uint64_t trials = 2000;
    uint64_t tft = 0;
    for (uint64_t seed = 1; seed <= trials; ++seed) {
      moran_setup setup = setup_of({{"allc", 6}, {"tft", 0}, {"alld", 0}}, 1, seed);
      setup.mutation = 1;
      setup.max_steps = 1;
      setup.game.cache_deterministic_pairs = cache;
      setup.game.jobs = 1;  // one run: no thread to start
      const moran_results results = run_moran(setup);
      ASSERT_EQ(2u, results.trajectory.size());
      const std::vector<uint32_t>& after = results.trajectory[1];
      ASSERT_EQ(5u, after[0]) << "seed " << seed;
      ASSERT_EQ(1u, after[1] + after[2]) << "seed " << seed;
      tft += after[1];
    }
    const count_interval interval = binomial_interval(trials, 0.5);
    EXPECT_GE(tft, interval.low);
    EXPECT_LE(tft, interval.high);
  }
  // With a single entry there is no other: nothing changes.
  moran_setup setup = setup_of({{"tft", 4}}, 2);
  setup.mutation = 0.5;
  setup.max_steps = 10;
  const moran_results results = run_moran(setup);
  for (const moran_run& run : results.runs) {
    EXPECT_EQ(-1, run.fixed);
    EXPECT_EQ(10u, run.steps);
  }
  for (const std::vector<uint32_t>& row : results.trajectory) EXPECT_EQ(4u, row[0]);
}

// --- threads and seeds -------------------------------------------------


std::vector<moran_setup> varied_setups() {
  std::vector<moran_setup> setups;
  // Every entry deterministic: counts per entry.
  setups.push_back(setup_of(
      {{"tft", 5}, {"alld", 5}, {"pavlov", 5}, {"allc", 5}, {"spiteful", 5}}, 300, 21));
  // Random and stochastic players with noise: every individual.
  moran_setup noisy = setup_of({{"random", 3}, {"tft", 3}, {"stochastic", 3}}, 40, 22);
  noisy.game.noise = 0.05;
  noisy.max_steps = 300;
  setups.push_back(noisy);
  // Random lengths and mutation.
  moran_setup lengths = setup_of({{"tft", 4}, {"alld", 4}, {"gtft", 0}}, 3, 23);
  lengths.game.random_length = true;
  lengths.game.continuation = 0.8;
  lengths.mutation = 0.05;
  lengths.max_steps = 400;
  setups.push_back(lengths);
  // Mutation over counts per entry, more runs than pieces' worth per run.
  moran_setup mutating = setup_of({{"tft", 6}, {"alld", 6}, {"tf2t", 0}}, 5000, 24);
  mutating.mutation = 0.01;
  mutating.max_steps = 50;
  setups.push_back(mutating);
  return setups;
}

TEST(MoranTest, ResultsDoNotDependOnTheThreads) {
  for (const moran_setup& base : varied_setups()) {
    moran_setup setup = base;
    setup.game.jobs = 1;
    work_progress steps_one;
    const moran_results one = run_moran(setup, &steps_one);
    uint64_t steps = 0;
    for (const moran_run& run : one.runs) steps += run.steps;
    EXPECT_EQ(steps, steps_one.done()) << describe(setup);
    for (unsigned jobs : {2u, 3u}) {
      setup.game.jobs = jobs;
      work_progress steps_more;
      const moran_results more = run_moran(setup, &steps_more);
      expect_identical(one, more, describe(setup) + ", jobs " + std::to_string(jobs));
      EXPECT_EQ(steps, steps_more.done()) << describe(setup);
    }
  }
}

// A stop asked for from another thread ends the runs part way.
TEST(MoranTest, AStopEndsTheRunsPartWay) {
  // Neutral drift in a large population: runs of millions of steps.
  moran_setup setup = setup_of({{"tft", 50000}, {"allc", 50000}}, 64);
  setup.max_steps = 100000000;
  work_progress progress;
  std::thread stopper([&progress] {
    while (progress.done() == 0) std::this_thread::yield();
    progress.request_stop();
  });
  EXPECT_THROW(run_moran(setup, &progress), work_stopped);
  stopper.join();
  EXPECT_LT(progress.done(), setup.max_steps * setup.runs);
}

// Another seed gives other runs; the same seed the same runs.
TEST(MoranTest, TheSeedDecides) {
  moran_setup setup = setup_of({{"tft", 5}, {"alld", 5}}, 50, 1);
  const moran_results first = run_moran(setup);
  expect_identical(first, run_moran(setup), "the same seed");
  setup.game.seed = 2;
  const moran_results second = run_moran(setup);
  size_t differing = 0;
  for (size_t r = 0; r < first.runs.size(); ++r) {
    differing += first.runs[r].steps != second.runs[r].steps;
  }
  EXPECT_GT(differing, 10u);
}

// --- shards -------------------------------------------------------------

// The pieces: at most 4096, each of the same number of runs but the last,
// and that number the smallest that needs no more pieces.
TEST(MoranShardTest, ThePiecePlanHasAtMost4096EqualPieces) {
  for (uint64_t runs : {1u, 2u, 4095u, 4096u, 4097u, 8192u, 8193u, 1000000u, 10000000u}) {
    moran_setup setup;
    setup.runs = runs;
    const moran_pieces pieces = moran_piece_plan(setup);
    const std::string tag = std::to_string(runs) + " runs";
    EXPECT_LE(pieces.count, 4096u) << tag;
    EXPECT_LT(pieces.runs_per_piece * (pieces.count - 1), runs) << tag;
    EXPECT_GE(pieces.runs_per_piece * pieces.count, runs) << tag;
    if (pieces.runs_per_piece > 1) {
      const uint64_t fewer = pieces.runs_per_piece - 1;
      EXPECT_GT((runs + fewer - 1) / fewer, 4096u) << tag;
    }
    uint64_t next = 0;
    for (uint64_t piece = 0; piece < pieces.count; ++piece) {
      const run_range range = pieces.runs_of(piece);
      ASSERT_EQ(next, range.first) << tag << ", piece " << piece;
      if (piece + 1 < pieces.count) {
        EXPECT_EQ(pieces.runs_per_piece, range.size()) << tag << ", piece " << piece;
      }
      EXPECT_GE(range.size(), 1u) << tag;
      next = range.end;
    }
    EXPECT_EQ(runs, next) << tag;
  }
}

// Shards follow each other, cover every run, hold whole pieces, and each
// holds runs / N runs to within one piece's.
TEST(MoranShardTest, ShardsCoverTheRunsInWholeBalancedPieces) {
  for (uint64_t runs : {1u, 7u, 1000u, 4096u, 5000u, 12289u, 10000000u}) {
    moran_setup setup;
    setup.runs = runs;
    const moran_pieces pieces = moran_piece_plan(setup);
    for (uint64_t count : {1u, 2u, 3u, 7u, 64u, 5000u}) {
      uint64_t next = 0;
      for (uint64_t index = 0; index < count; ++index) {
        const run_range range = shard_runs(setup, {index, count});
        const std::string tag = std::to_string(runs) + " runs, shard " + std::to_string(index) +
                                " of " + std::to_string(count);
        ASSERT_EQ(next, range.first) << tag;
        ASSERT_LE(range.first, range.end) << tag;
        EXPECT_TRUE(range.first % pieces.runs_per_piece == 0 || range.first == runs) << tag;
        const double share = static_cast<double>(runs) / static_cast<double>(count);
        EXPECT_LT(std::fabs(static_cast<double>(range.size()) - share),
                  static_cast<double>(pieces.runs_per_piece))
            << tag;
        next = range.end;
      }
      EXPECT_EQ(runs, next) << runs << " runs, " << count << " shards";
    }
  }
}

// Shards run one by one and combined in any order give the single run's
// results bit for bit, whichever way the runs go and however many shards,
// more than there are pieces included; each shard counts its own steps.
TEST(MoranShardTest, CombinedShardsAreTheSingleRun) {
  std::vector<moran_setup> setups = varied_setups();
  // Counts per entry without the cache: every individual.
  moran_setup uncached = setup_of({{"tft", 4}, {"alld", 3}, {"pavlov", 3}}, 30, 25);
  uncached.game.cache_deterministic_pairs = false;
  uncached.max_steps = 500;
  setups.push_back(uncached);
  // Fewer runs than shards below.
  moran_setup few = setup_of({{"tft", 2}, {"alld", 2}}, 5, 26);
  few.game.noise = 0.1;
  setups.push_back(few);
  for (const moran_setup& setup : setups) {
    const moran_results single = run_moran(setup);
    for (uint64_t count : {1u, 2u, 3u, 8u}) {
      const std::string tag = describe(setup) + ", " + std::to_string(count) + " shards";
      std::vector<moran_part> parts;
      for (uint64_t index = 0; index < count; ++index) {
        work_progress steps_done;
        parts.push_back(run_moran_part(setup, {index, count}, &steps_done));
        const moran_part& part = parts.back();
        ASSERT_EQ(part.range.size(), part.runs.size()) << tag;
        uint64_t steps = 0;
        for (const moran_run& run : part.runs) steps += run.steps;
        EXPECT_EQ(steps, steps_done.done()) << tag << ", shard " << index;
        EXPECT_EQ(part.range.holds(0), !part.trajectory.empty()) << tag << ", shard " << index;
      }
      moran_combiner combiner(setup);
      for (size_t k = parts.size(); k-- > 0;) combiner.add(parts[k]);
      expect_identical(single, combiner.finish(), tag);
    }
  }
}

// The cached pairs are played before the runs by every shard but counted
// once: with every entry deterministic no run plays a match, and the total
// is one match per pair of the three entries, itself included.
TEST(MoranShardTest, TheCachedPairsCountOnce) {
  const moran_setup setup = setup_of({{"tft", 3}, {"alld", 3}, {"allc", 3}}, 20, 27);
  EXPECT_EQ(6u, cached_match_count(setup));
  moran_combiner combiner(setup);
  for (uint64_t index = 0; index < 4; ++index) {
    moran_part part = run_moran_part(setup, {index, 4});
    EXPECT_EQ(0u, part.matches_played) << "shard " << index;
    combiner.add(std::move(part));
  }
  EXPECT_EQ(6u, combiner.finish().matches_played);
  moran_setup noisy = setup;
  noisy.game.noise = 0.01;
  EXPECT_EQ(0u, cached_match_count(noisy));
}

}  // namespace
}  // namespace dilemma
