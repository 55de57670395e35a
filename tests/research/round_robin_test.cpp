// Tests for research/round_robin, written from the definitions: outcome
// counts, means per round, wins, per-repetition means and lengths; noise,
// random lengths with common random numbers, other payoffs, self-play, the
// cache of deterministic pairs and the independence from the number of
// threads.

#include "research/simulation/round_robin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "research/simulation/match.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

const char* const nine[] = {"alld",     "allc",   "tft",        "pavlov",     "tf2t",
                            "spiteful", "random", "stochastic", "tft-forgive"};

strategy_spec memone(const char* name, memory_one_probabilities chances) {
  strategy_spec spec;
  spec.name = name;
  spec.code = memory_one_code;
  spec.memory_one = chances;
  return spec;
}

run_setup setup_of(const std::vector<strategy_spec>& entries, int32_t rounds,
                          uint64_t repetitions, uint64_t seed = 1) {
  run_setup setup;
  setup.entries = entries;
  setup.rounds = rounds;
  setup.repetitions = repetitions;
  setup.seed = seed;
  return setup;
}

std::vector<strategy_spec> specs(std::initializer_list<const char*> names) {
  std::vector<strategy_spec> entries;
  for (const char* name : names) entries.push_back(parse_strategy_spec(name));
  return entries;
}

std::vector<strategy_spec> nine_entries() {
  std::vector<strategy_spec> entries;
  for (const char* name : nine) entries.push_back(parse_strategy_spec(name));
  return entries;
}

// The nine, generous tit for tat and extort2.
std::vector<strategy_spec> eleven_entries() {
  std::vector<strategy_spec> entries = nine_entries();
  entries.push_back(memone("gtft", {1, 1.0f / 3, 1, 1.0f / 3, 1}));
  entries.push_back(memone("extort2", {8.0f / 9, 0.5f, 1.0f / 3, 0, 1}));
  return entries;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field, every per-repetition mean and every length, bit for bit.
void expect_identical(const round_robin_results& a, const round_robin_results& b,
                      const std::string& tag) {
  ASSERT_EQ(a.entries(), b.entries()) << tag;
  ASSERT_EQ(a.repetitions(), b.repetitions()) << tag;
  for (size_t row = 0; row < a.entries(); ++row) {
    for (size_t column = row; column < a.entries(); ++column) {
      const pair_outcome& x = a.pair(row, column);
      const pair_outcome& y = b.pair(row, column);
      const std::string at = tag + ", pair " + std::to_string(row) + "," + std::to_string(column);
      EXPECT_EQ(x.counts, y.counts) << at;
      EXPECT_TRUE(same_bits(x.row_mean, y.row_mean)) << at << ": " << x.row_mean << " " << y.row_mean;
      EXPECT_TRUE(same_bits(x.column_mean, y.column_mean)) << at;
      EXPECT_EQ(x.row_wins, y.row_wins) << at;
      EXPECT_EQ(x.column_wins, y.column_wins) << at;
      EXPECT_EQ(x.draws, y.draws) << at;
    }
  }
  int differing = 0;
  for (size_t e = 0; e < a.entries(); ++e) {
    for (uint64_t k = 0; k < a.repetitions(); ++k) {
      differing += !same_bits(a.repetition_mean(e, k), b.repetition_mean(e, k));
    }
  }
  EXPECT_EQ(0, differing) << tag << ": per-repetition means";
  for (uint64_t k = 0; k < a.repetitions(); ++k) {
    EXPECT_EQ(a.length(k), b.length(k)) << tag << ", repetition " << k;
  }
}

// The nine menu entries without noise: every pair's counts and wins are
// those of the plain matches, one per repetition with its seed word, as
// before the noise machinery existed; with the cache as well as without.
TEST(RoundRobinTest, NoNoiseGivesThePlainMatches) {
  for (bool cache : {false, true}) {
    run_setup setup = setup_of(nine_entries(), 15, 20, 77);
    setup.cache_deterministic_pairs = cache;
    const round_robin_results results = play_round_robin(setup);
    match_player player(15);
    for (size_t row = 0; row < 9; ++row) {
      for (size_t column = row; column < 9; ++column) {
        outcome_counts counts;
        uint64_t row_wins = 0, column_wins = 0, draws = 0;
        for (uint64_t k = 0; k < setup.repetitions; ++k) {
          const match_result result =
              player.play(setup.entries[row], setup.entries[column],
                          match_seed_word(setup.seed, static_cast<uint32_t>(row),
                                          static_cast<uint32_t>(column), k));
          counts += result.counts;
          row_wins += result.total1 > result.total2;
          column_wins += result.total1 < result.total2;
          draws += result.total1 == result.total2;
        }
        const pair_outcome& pair = results.pair(row, column);
        const std::string tag = std::string(nine[row]) + " against " + nine[column];
        EXPECT_EQ(counts, pair.counts) << tag;
        EXPECT_EQ(row_wins, pair.row_wins) << tag;
        EXPECT_EQ(column_wins, pair.column_wins) << tag;
        EXPECT_EQ(draws, pair.draws) << tag;
      }
    }
  }
}

// With noise 1/2 every played move is a fair coin, independent of
// everything else: a side's payoff per round is 3, 0, 5 or 1 with chance
// 1/4 each, mean 9/4 and variance 35/4 - 81/16 = 59/16.
TEST(RoundRobinTest, HalfNoiseMakesEveryMoveAFairCoin) {
  run_setup setup = setup_of(eleven_entries(), 10, 2000, 3);
  setup.noise = 0.5;
  setup.jobs = 2;
  const round_robin_results results = play_round_robin(setup);
  const double rounds = 10.0 * 2000;
  const double standard_error = std::sqrt(59.0 / 16 / rounds);
  double total_cc = 0, total_rounds = 0;
  for (size_t row = 0; row < setup.entries.size(); ++row) {
    for (size_t column = row; column < setup.entries.size(); ++column) {
      const pair_outcome& pair = results.pair(row, column);
      const std::string tag = setup.entries[row].name + " against " + setup.entries[column].name;
      EXPECT_NEAR(2.25, pair.row_mean, 5 * standard_error) << tag;
      EXPECT_NEAR(2.25, pair.column_mean, 5 * standard_error) << tag;
      EXPECT_EQ(20000u, pair.counts.rounds()) << tag;
      total_cc += static_cast<double>(pair.counts.cc);
      total_rounds += static_cast<double>(pair.counts.rounds());
    }
  }
  // Mutual cooperation a quarter of the time over every round played.
  const double p = total_cc / total_rounds;
  EXPECT_NEAR(0.25, p, 5 * std::sqrt(0.25 * 0.75 / total_rounds));
}

// Noise 1 flips every move: allc plays D, alld plays C, and two tits for
// tat who chose C then see D and copy it, so they alternate.
TEST(RoundRobinTest, FullNoiseFlipsEveryMove) {
  run_setup setup = setup_of(specs({"allc", "alld", "tft"}), 6, 3);
  setup.noise = 1;
  const round_robin_results results = play_round_robin(setup);
  EXPECT_EQ(18u, results.pair(0, 1).counts.dc);  // allc's D against alld's C
  EXPECT_EQ(18u, results.pair(0, 0).counts.dd);
  EXPECT_EQ(9u, results.pair(2, 2).counts.dd);   // D D, C C, D D, ...
  EXPECT_EQ(9u, results.pair(2, 2).counts.cc);
}

// Lengths with continuation 0.9: geometric with mean 10 and standard
// deviation sqrt(0.9) / 0.1; the same for every pair of a repetition;
// never above the cap.
TEST(RoundRobinTest, ContinuationGivesGeometricLengths) {
  run_setup setup = setup_of(specs({"allc", "alld", "random"}), 10, 20000, 11);
  setup.random_length = true;
  setup.continuation = 0.9;
  const round_robin_results results = play_round_robin(setup);
  double sum = 0;
  uint64_t total = 0;
  int32_t longest = 0, shortest = max_match_length;
  for (uint64_t k = 0; k < setup.repetitions; ++k) {
    sum += results.length(k);
    total += static_cast<uint64_t>(results.length(k));
    longest = std::max(longest, results.length(k));
    shortest = std::min(shortest, results.length(k));
    EXPECT_EQ(repetition_length(setup, k), results.length(k));
  }
  const double mean = sum / static_cast<double>(setup.repetitions);
  const double standard_error = std::sqrt(0.9) / 0.1 / std::sqrt(20000.0);
  EXPECT_NEAR(10.0, mean, 3.29 * standard_error);  // 99.9%
  EXPECT_EQ(1, shortest);
  EXPECT_LE(longest, max_match_length);
  // Every pair played every repetition's length.
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = row; column < 3; ++column) {
      EXPECT_EQ(total, results.pair(row, column).counts.rounds()) << row << "," << column;
    }
  }
  // A single repetition: each pair's one match has exactly its length.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    run_setup one = setup;
    one.repetitions = 1;
    one.seed = seed;
    one.entries = eleven_entries();
    one.noise = 0.1;
    const round_robin_results single = play_round_robin(one);
    for (size_t row = 0; row < one.entries.size(); ++row) {
      for (size_t column = row; column < one.entries.size(); ++column) {
        EXPECT_EQ(static_cast<uint64_t>(single.length(0)),
                  single.pair(row, column).counts.rounds());
      }
    }
  }
}

// The lengths depend on the seed and the repetition alone: not on the
// entries, the number of repetitions, noise or threads.
TEST(RoundRobinTest, LengthsDependOnSeedAndRepetitionOnly) {
  run_setup a = setup_of(specs({"allc", "alld"}), 10, 300, 5);
  a.random_length = true;
  a.continuation = 0.8;
  run_setup b = a;
  b.entries = eleven_entries();
  b.repetitions = 200;
  b.noise = 0.2;
  b.jobs = 3;
  const round_robin_results x = play_round_robin(a);
  const round_robin_results y = play_round_robin(b);
  int differing = 0;
  for (uint64_t k = 0; k < 200; ++k) differing += x.length(k) != y.length(k);
  EXPECT_EQ(0, differing);
}

// A continuation close to 1: lengths reach the cap, none passes it.
TEST(RoundRobinTest, LengthsAreCapped) {
  run_setup setup = setup_of(specs({"allc", "alld"}), 10, 40, 2);
  setup.random_length = true;
  setup.continuation = 0.99999;  // P(L > 100000) = 0.99999^100000, about 0.37
  const round_robin_results results = play_round_robin(setup);
  int capped = 0;
  for (uint64_t k = 0; k < setup.repetitions; ++k) {
    EXPECT_GE(results.length(k), 1);
    EXPECT_LE(results.length(k), max_match_length);
    capped += results.length(k) == max_match_length;
  }
  EXPECT_GT(capped, 0);
  run_setup never = setup;
  never.continuation = 0;
  const round_robin_results ones = play_round_robin(never);
  for (uint64_t k = 0; k < setup.repetitions; ++k) EXPECT_EQ(1, ones.length(k));
}

// Payoffs 1, 0, 0, 0 score mutual cooperation only: every mean is the
// pair's rate of mutual cooperation, for both seats.
TEST(RoundRobinTest, RewardOnlyPayoffsGiveTheRateOfMutualCooperation) {
  run_setup setup = setup_of(eleven_entries(), 20, 150, 9);
  setup.noise = 0.1;
  setup.payoffs = {1, 0, 0, 0};
  const round_robin_results results = play_round_robin(setup);
  for (size_t row = 0; row < setup.entries.size(); ++row) {
    for (size_t column = row; column < setup.entries.size(); ++column) {
      const pair_outcome& pair = results.pair(row, column);
      const double rate =
          static_cast<double>(pair.counts.cc) / static_cast<double>(pair.counts.rounds());
      EXPECT_DOUBLE_EQ(rate, pair.row_mean) << row << "," << column;
      EXPECT_DOUBLE_EQ(rate, pair.column_mean) << row << "," << column;
      // Ties everywhere: S and T are equal.
      EXPECT_EQ(setup.repetitions, pair.draws);
    }
  }
}

// alld, allc, tft, 10 rounds, 3 repetitions, by hand:
//   alld-alld  DD x 10     1.0 / 1.0   draw
//   alld-allc  DC x 10     5.0 / 0.0   alld wins
//   alld-tft   DC, DD x 9  1.4 / 0.9   alld wins
//   allc-allc, allc-tft, tft-tft: CC x 10, 3.0 / 3.0, draws
TEST(RoundRobinTest, HandWorkedTournament) {
  const run_setup setup = setup_of(specs({"alld", "allc", "tft"}), 10, 3);
  work_progress done;
  const round_robin_results results = play_round_robin(setup, &done);
  EXPECT_EQ(18u, match_count(setup));
  EXPECT_EQ(18u, done.done());

  EXPECT_EQ((outcome_counts{0, 0, 0, 30}), results.pair(0, 0).counts);
  EXPECT_EQ((outcome_counts{0, 0, 30, 0}), results.pair(0, 1).counts);
  EXPECT_EQ((outcome_counts{0, 0, 3, 27}), results.pair(0, 2).counts);
  EXPECT_EQ((outcome_counts{30, 0, 0, 0}), results.pair(1, 1).counts);
  EXPECT_EQ((outcome_counts{30, 0, 0, 0}), results.pair(1, 2).counts);
  EXPECT_EQ((outcome_counts{30, 0, 0, 0}), results.pair(2, 2).counts);

  EXPECT_DOUBLE_EQ(1.0, results.pair(0, 0).row_mean);
  EXPECT_DOUBLE_EQ(1.0, results.pair(0, 0).column_mean);
  EXPECT_DOUBLE_EQ(5.0, results.pair(0, 1).row_mean);
  EXPECT_DOUBLE_EQ(0.0, results.pair(0, 1).column_mean);
  EXPECT_DOUBLE_EQ(1.4, results.pair(0, 2).row_mean);
  EXPECT_DOUBLE_EQ(0.9, results.pair(0, 2).column_mean);
  for (auto [row, column] : {std::pair{1, 1}, {1, 2}, {2, 2}}) {
    EXPECT_DOUBLE_EQ(3.0, results.pair(row, column).row_mean);
    EXPECT_DOUBLE_EQ(3.0, results.pair(row, column).column_mean);
  }

  EXPECT_EQ(3u, results.pair(0, 1).row_wins);
  EXPECT_EQ(3u, results.pair(0, 2).row_wins);
  for (auto [row, column] : {std::pair{0, 0}, {1, 1}, {1, 2}, {2, 2}}) {
    EXPECT_EQ(3u, results.pair(row, column).draws);
    EXPECT_EQ(0u, results.pair(row, column).row_wins + results.pair(row, column).column_wins);
  }
  EXPECT_EQ(0u, results.pair(0, 1).column_wins + results.pair(0, 1).draws);

  // Each repetition: the entry's payoff over its 60 rounds (both seats of
  // the match against itself and each other match twice, as tallied) over
  // 60, in double precision, the double nearest the exact quotient.
  //   alld  2 * 10 * 1 + 2 * 10 * 5 + 2 * (5 + 9 * 1) = 148
  //   allc  2 * 10 * 3 + 2 * 10 * 0 + 2 * 10 * 3     = 120
  //   tft   2 * 10 * 3 + 2 * (0 + 9 * 1) + 2 * 10 * 3 = 138
  for (uint64_t k = 0; k < 3; ++k) {
    EXPECT_EQ(37.0 / 15, results.repetition_mean(0, k));
    EXPECT_EQ(2.0, results.repetition_mean(1, k));
    EXPECT_EQ(2.3, results.repetition_mean(2, k));
    EXPECT_EQ(10, results.length(k));
  }
}

// Without self-play: the diagonal is neither played nor filled, and each
// entry's per-repetition mean is over its two opponents.
TEST(RoundRobinTest, WithoutSelfPlay) {
  run_setup setup = setup_of(specs({"alld", "allc", "tft"}), 10, 4);
  setup.self_play = false;
  work_progress done;
  const round_robin_results results = play_round_robin(setup, &done);
  EXPECT_EQ(12u, match_count(setup));
  EXPECT_EQ(12u, done.done());
  for (size_t e = 0; e < 3; ++e) {
    const pair_outcome& diagonal = results.pair(e, e);
    EXPECT_EQ(outcome_counts{}, diagonal.counts);
    EXPECT_EQ(0.0, diagonal.row_mean);
    EXPECT_EQ(0.0, diagonal.column_mean);
    EXPECT_EQ(0u, diagonal.row_wins + diagonal.column_wins + diagonal.draws);
  }
  EXPECT_EQ((outcome_counts{0, 0, 4, 36}), results.pair(0, 2).counts);
  // Over 40 rounds: alld 128 (3.2 exactly as typed, not the float
  // 3.2000000476837158), allc 60, tft 78.
  for (uint64_t k = 0; k < 4; ++k) {
    EXPECT_EQ(3.2, results.repetition_mean(0, k));
    EXPECT_EQ(1.5, results.repetition_mean(1, k));
    EXPECT_EQ(1.95, results.repetition_mean(2, k));
  }
  // One entry alone: nothing to play.
  run_setup alone = setup_of(specs({"tft"}), 10, 4);
  alone.self_play = false;
  EXPECT_EQ(0u, match_count(alone));
  const round_robin_results empty = play_round_robin(alone);
  EXPECT_EQ(outcome_counts{}, empty.pair(0, 0).counts);
  EXPECT_EQ(0.0, empty.repetition_mean(0, 3));
}

// A stop asked for from another thread ends a long play part way, on the
// calling thread and the helpers alike.
TEST(RoundRobinTest, AStopEndsThePlayPartWay) {
  for (unsigned jobs : {1u, 2u}) {
    run_setup setup = setup_of(specs({"random", "tft", "alld"}), 10, 1000000);
    setup.noise = 0.1;
    setup.jobs = jobs;
    work_progress progress;
    std::thread stopper([&progress] {
      while (progress.done() == 0) std::this_thread::yield();
      progress.request_stop();
    });
    EXPECT_THROW(play_round_robin(setup, &progress), work_stopped) << jobs << " jobs";
    stopper.join();
    EXPECT_LT(progress.done(), match_count(setup)) << jobs << " jobs";
  }
}

// The mean over the repetitions of an entry's per-repetition means is the
// mean of its matrix row (each seat of a match against itself counting
// half), with random lengths and noise too.
TEST(RoundRobinTest, RepetitionMeansAverageToTheMatrixRow) {
  for (bool self_play : {true, false}) {
    run_setup setup = setup_of(eleven_entries(), 10, 400, 21);
    setup.random_length = true;
    setup.continuation = 0.75;
    setup.noise = 0.05;
    setup.self_play = self_play;
    const round_robin_results results = play_round_robin(setup);
    const size_t n = setup.entries.size();
    for (size_t e = 0; e < n; ++e) {
      double row = 0;
      for (size_t o = 0; o < n; ++o) {
        if (o == e && !self_play) continue;
        if (o == e) {
          row += (results.pair(e, e).row_mean + results.pair(e, e).column_mean) / 2;
        } else {
          row += e < o ? results.pair(e, o).row_mean : results.pair(o, e).column_mean;
        }
      }
      row /= static_cast<double>(self_play ? n : n - 1);
      double repetitions = 0;
      for (uint64_t k = 0; k < setup.repetitions; ++k) repetitions += results.repetition_mean(e, k);
      repetitions /= static_cast<double>(setup.repetitions);
      EXPECT_NEAR(row, repetitions, 1e-12) << setup.entries[e].name;  // doubles of about 2.5
    }
  }
}

// Random lengths: a mean per round is the mean over the matches, each
// weighing the same whatever its length.
TEST(RoundRobinTest, EveryMatchWeighsTheSame) {
  run_setup setup = setup_of(specs({"alld", "tft"}), 10, 50, 4);
  setup.random_length = true;
  setup.continuation = 0.8;
  const round_robin_results results = play_round_robin(setup);
  // alld against tft: 5 in the first round, 1 in every later one.
  double row = 0, column = 0;
  for (uint64_t k = 0; k < 50; ++k) {
    const double length = results.length(k);
    row += (5 + (length - 1)) / length;
    column += (length - 1) / length;
  }
  EXPECT_DOUBLE_EQ(row / 50, results.pair(0, 1).row_mean);
  EXPECT_DOUBLE_EQ(column / 50, results.pair(0, 1).column_mean);
}

// The cache of deterministic pairs changes nothing.
TEST(RoundRobinTest, CachedAndUncachedAreIdentical) {
  std::vector<strategy_spec> entries = eleven_entries();
  for (const char* name : {"tft:open=D", "pavlov:open=D", "tft-forgive:forgive=1",
                           "stochastic:y=1,p=1,q=0"}) {
    entries.push_back(parse_strategy_spec(name));
  }
  entries.push_back(memone("memone tft", {1, 0, 1, 0, 1}));
  entries.push_back(memone("memone pavlov", {1, 0, 0, 1, 0}));
  for (bool self_play : {true, false}) {
    for (unsigned jobs : {1u, 2u}) {
      run_setup cached = setup_of(entries, 13, 301, 8);
      cached.self_play = self_play;
      cached.jobs = jobs;
      run_setup uncached = cached;
      uncached.cache_deterministic_pairs = false;
      expect_identical(play_round_robin(cached), play_round_robin(uncached),
                       "self-play " + std::to_string(self_play) + ", jobs " +
                           std::to_string(jobs));
    }
  }
}

// The same seed gives the same results whatever the number of threads,
// with noise and random lengths too.
TEST(RoundRobinTest, ThreadsChangeNothing) {
  struct variant {
    const char* name;
    bool random_length;
    double noise;
  };
  for (const variant& v : {variant{"plain", false, 0.0}, variant{"noise", false, 0.05},
                           variant{"lengths", true, 0.0}, variant{"both", true, 0.1}}) {
    run_setup one = setup_of(eleven_entries(), 12, 1100, 42);
    one.random_length = v.random_length;
    one.continuation = 0.9;
    one.noise = v.noise;
    one.jobs = 1;
    const round_robin_results reference = play_round_robin(one);
    for (unsigned jobs : {2u, 3u, 8u}) {
      run_setup many = one;
      many.jobs = jobs;
      expect_identical(reference, play_round_robin(many),
                       std::string(v.name) + ", jobs " + std::to_string(jobs));
    }
  }
}

// Memory-one entries with the rules of tit for tat and Pavlov score as
// those entries do, in a tournament with noise.
TEST(RoundRobinTest, MemoryOneEntriesScoreAsTheirRules) {
  std::vector<strategy_spec> entries = specs({"tft", "pavlov", "random", "stochastic"});
  entries.push_back(memone("memone tft", {1, 0, 1, 0, 1}));
  entries.push_back(memone("memone pavlov", {1, 0, 0, 1, 1}));
  run_setup setup = setup_of(entries, 10, 1, 6);
  const round_robin_results results = play_round_robin(setup);
  // Against each other without noise: cooperation throughout.
  EXPECT_EQ((outcome_counts{10, 0, 0, 0}), results.pair(0, 4).counts);
  EXPECT_EQ((outcome_counts{10, 0, 0, 0}), results.pair(1, 5).counts);
  EXPECT_EQ((outcome_counts{10, 0, 0, 0}), results.pair(4, 5).counts);
}

// --- Shards ---------------------------------------------------------------

// The work of a pair as the shards weigh it: a pair played in every
// repetition counts the repetitions, a cached deterministic pair one match
// and an addition per repetition.
uint64_t pair_work(const run_setup& setup, size_t row, size_t column) {
  const bool cached = setup.cache_deterministic_pairs && setup.noise == 0 &&
                      !setup.random_length && is_deterministic(setup.entries[row]) &&
                      is_deterministic(setup.entries[column]);
  return cached ? 1 + setup.repetitions / (8 * static_cast<uint64_t>(setup.rounds))
                : setup.repetitions;
}

// Shards follow each other along the pair list, cover it, and each holds
// its share of the work to within one pair's.
TEST(RoundRobinShardTest, ShardsCoverThePairListInBalancedRanges) {
  std::vector<strategy_spec> entries = eleven_entries();
  for (bool self_play : {true, false}) {
    for (bool cache : {true, false}) {
      run_setup setup = setup_of(entries, 10, 1000);
      setup.self_play = self_play;
      setup.cache_deterministic_pairs = cache;
      std::vector<uint64_t> work;  // in pair-list order
      uint64_t heaviest = 0, total = 0;
      for (size_t row = 0; row < entries.size(); ++row) {
        for (size_t column = self_play ? row : row + 1; column < entries.size(); ++column) {
          work.push_back(pair_work(setup, row, column));
          heaviest = std::max(heaviest, work.back());
          total += work.back();
        }
      }
      ASSERT_EQ(work.size(), pair_count(setup));
      for (uint64_t count : {1u, 2u, 3u, 7u, 66u, 70u}) {
        uint64_t next = 0;
        for (uint64_t index = 0; index < count; ++index) {
          const pair_range range = shard_pairs(setup, {index, count});
          const std::string tag = "self-play " + std::to_string(self_play) + ", cache " +
                                  std::to_string(cache) + ", shard " + std::to_string(index) +
                                  " of " + std::to_string(count);
          EXPECT_EQ(next, range.first) << tag;
          ASSERT_LE(range.first, range.end) << tag;
          next = range.end;
          uint64_t shard_work = 0;
          for (uint64_t p = range.first; p < range.end; ++p) shard_work += work[p];
          const double share = static_cast<double>(total) / static_cast<double>(count);
          EXPECT_LE(std::fabs(static_cast<double>(shard_work) - share),
                    static_cast<double>(heaviest))
              << tag;
          EXPECT_EQ(range.size() * setup.repetitions, match_count(setup, {index, count})) << tag;
        }
        EXPECT_EQ(work.size(), next) << count << " shards";
      }
    }
  }
}

// Shards played one by one and combined in any order give the single run's
// results bit for bit: with the cache, noise, random lengths and without
// self-play, and with more shards than pairs.
TEST(RoundRobinShardTest, CombinedShardsAreTheSingleRun) {
  struct variant {
    const char* name;
    bool random_length;
    double noise;
    bool self_play;
  };
  std::vector<strategy_spec> entries = eleven_entries();
  entries.push_back(parse_strategy_spec("tft:open=D"));
  for (const variant& v :
       {variant{"plain", false, 0.0, true}, variant{"noise", false, 0.05, true},
        variant{"lengths", true, 0.0, true}, variant{"no self-play", false, 0.0, false},
        variant{"both", true, 0.1, false}}) {
    run_setup setup = setup_of(entries, 12, 300, 42);
    setup.random_length = v.random_length;
    setup.continuation = 0.9;
    setup.noise = v.noise;
    setup.self_play = v.self_play;
    setup.jobs = 2;
    const round_robin_results single = play_round_robin(setup);
    for (uint64_t count : {1u, 2u, 5u, 100u}) {
      std::vector<round_robin_part> parts;
      uint64_t matches = 0;
      for (uint64_t index = 0; index < count; ++index) {
        work_progress done;
        parts.push_back(play_round_robin_part(setup, {index, count}, &done));
        EXPECT_EQ(match_count(setup, {index, count}), done.done());
        matches += done.done();
      }
      EXPECT_EQ(match_count(setup), matches);
      round_robin_combiner combiner(setup);
      for (size_t k = parts.size(); k-- > 0;) combiner.add(parts[k]);
      expect_identical(single, combiner.finish(),
                       std::string(v.name) + ", " + std::to_string(count) + " shards");
    }
  }
}

}  // namespace
}  // namespace dilemma
