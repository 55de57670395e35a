// Tests for evolve/model_memory and the refusals it leads to: each model's
// tables counted by hand from its setup, and runs whose tables cannot fit
// refused before anything is played, the largest table named.

#include "evolve/model_memory.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "evolve/ecology_runs.h"
#include "evolve/share_grid.h"
#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"
#include "research/simulation/round_robin.h"

namespace dilemma {
namespace {

struct entry_count {
  const char* name;
  uint32_t count;
};

moran_setup moran_of(const std::vector<entry_count>& population, uint64_t max_steps,
                     double mutation = 0, uint64_t runs = 1, unsigned jobs = 1) {
  moran_setup setup;
  for (const entry_count& e : population) {
    setup.game.entries.push_back(parse_strategy_spec(e.name));
    setup.counts.push_back(e.count);
  }
  setup.game.rounds = 10;
  setup.game.seed = 1;
  setup.game.jobs = jobs;
  setup.max_steps = max_steps;
  setup.mutation = mutation;
  setup.runs = runs;
  return setup;
}

// The table named `name` among `tables`; fails the test without one.
memory_table named(const std::vector<memory_table>& tables, const std::string& name) {
  for (const memory_table& table : tables) {
    if (table.name == name) return table;
  }
  ADD_FAILURE() << "no table named \"" << name << "\"";
  return {};
}

bool has_table(const std::vector<memory_table>& tables, const std::string& start) {
  for (const memory_table& table : tables) {
    if (table.name.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(ModelMemoryTest, AMoranRunTakesAtLeastTheStepsTheLeaderNeeds) {
  const struct {
    const char* what;
    moran_setup setup;
    uint64_t steps;
  } cases[] = {
      // 5 of 10 gains one a step: 5 steps at least.
      {"three entries", moran_of({{"tft", 5}, {"alld", 3}, {"allc", 2}}, 100), 5},
      {"fewer steps allowed", moran_of({{"tft", 5}, {"alld", 3}, {"allc", 2}}, 3), 3},
      {"fixed from the start", moran_of({{"tft", 10}}, 100), 0},
      {"one each of a million", moran_of({{"tft", 1}, {"alld", 999999}}, 1000000000), 1},
      {"with mutation, every step", moran_of({{"tft", 9}, {"alld", 1}}, 100, 0.1), 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.steps, fewest_moran_steps(c.setup.counts, c.setup.mutation, c.setup.max_steps))
        << c.what;
  }
}

TEST(ModelMemoryTest, MoranTablesCountedByHand) {
  // 10 individuals of 3 entries, one of them random: every individual is
  // followed. 100 steps: the grid has the steps 0 to 31, 32 to 94 by 2,
  // 96 and 100: 66 points.
  const moran_setup mixed = moran_of({{"tft", 5}, {"alld", 3}, {"random", 2}}, 100);
  const std::vector<memory_table> tables = moran_tables(mixed, {0, 1});
  EXPECT_EQ(9u * (32 + 1), named(tables, "the table of matches of 3 x 3 entries").bytes);
  EXPECT_EQ(100u * 16, named(tables, "the table of matches of 10 x 10 individuals").bytes);
  // 6 states (5 steps at least) of 3 counts of 4 bytes, a vector each.
  EXPECT_EQ(6u * (12 + sizeof(std::vector<uint32_t>)),
            named(tables, "run 1's trajectory of 6 rows x 3 entries").bytes);
  // A count and a square per point and entry, a 16-byte square per entry.
  EXPECT_EQ(66u * 3 * 16 + 3 * 16, named(tables, "the share grid of 66 points x 3 entries").bytes);
  EXPECT_EQ(3u * 8, named(tables, "the table of count sums of 1 piece of runs x 3 entries").bytes);
  EXPECT_EQ(sizeof(moran_run), named(tables, "the table of outcomes of 1 run").bytes);

  // Deterministic entries alone are followed by their counts: no table of
  // individuals. Two threads with small grids keep one each, and their sum.
  const moran_setup pure = moran_of({{"tft", 5}, {"alld", 5}}, 100, 0, 1000, 2);
  const std::vector<memory_table> pure_tables = moran_tables(pure, {0, 1});
  EXPECT_FALSE(has_table(pure_tables, "the table of matches of 10 x 10 individuals"));
  EXPECT_EQ(3 * (66u * 2 * 16 + 2 * 16),
            named(pure_tables, "the share grid of 66 points x 2 entries (one for each of 2 "
                               "threads and one for their sum)")
                .bytes);
  EXPECT_EQ(1000u * 2 * 8, named(pure_tables, "the table of count sums of 1000 pieces of runs x 2 entries").bytes);

  // A shard without run 0 keeps no trajectory.
  EXPECT_FALSE(has_table(moran_tables(pure, {1, 2}), "run 1's trajectory"));
}

TEST(ModelMemoryTest, GridsPerThreadOnlyWhileSmall) {
  const struct {
    uint64_t points, entries, threads;
    bool per_thread;
  } cases[] = {
      {66, 3, 1, false},  // one thread sums into the part's grid
      {66, 3, 2, true},
      // 801 points (10^9 steps) x 5000 entries: 64.2 MB, under 64 MiB.
      {801, 5000, 2, true},
      {801, 6000, 2, false},
      {37, 1000000, 2, false},
      {unlimited_bytes, unlimited_bytes, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.per_thread, share_grid_per_thread(c.points, c.entries, c.threads))
        << c.points << " points, " << c.entries << " entries, " << c.threads << " threads";
  }
}

// Refusals that no machine can meet: 10^6 random individuals would need
// 16 TB for their matches.
TEST(ModelMemoryTest, AMillionIndividualsAreRefusedAtOnce) {
  const moran_setup setup = moran_of({{"random", 999999}, {"alld", 1}}, 1000);
  try {
    run_moran(setup);
    FAIL() << "a million individuals were run";
  } catch (const out_of_memory& refused) {
    EXPECT_EQ(exit_failure, refused.status());
    EXPECT_EQ(0u, std::string(refused.what())
                      .find("out of memory: the table of matches of 1000000 x 1000000 "
                            "individuals needs 16 TB"))
        << refused.what();
  }
}

// The process's address space held to what it uses now and `headroom`
// bytes more while it lives.
class address_space_limit {
 public:
  explicit address_space_limit(uint64_t headroom) {
    ::getrlimit(RLIMIT_AS, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = current_memory_sources().address_used + headroom;
    ::setrlimit(RLIMIT_AS, &lowered);
  }
  ~address_space_limit() { ::setrlimit(RLIMIT_AS, &saved_); }
  address_space_limit(const address_space_limit&) = delete;
  address_space_limit& operator=(const address_space_limit&) = delete;

 private:
  rlimit saved_{};
};

std::string refusal_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const out_of_memory& refused) {
    return refused.what();
  }
  return "(not refused)";
}

TEST(ModelMemoryTest, RunsBeyondTheAddressSpaceLimitAreRefused) {
  // 3000 entries, 4501500 pairs of two 72-byte outcomes: 648 MB.
  run_setup tournament;
  for (int k = 1; k <= 3000; ++k) {
    tournament.entries.push_back(parse_strategy_spec("stochastic:p=0." + std::to_string(k)));
  }
  tournament.rounds = 10;
  tournament.repetitions = 1;
  // 3 entries' scores in 10^8 repetitions: 2.4 GB.
  run_setup ecology;
  for (const char* name : {"tft", "alld", "random"}) ecology.entries.push_back(parse_strategy_spec(name));
  ecology.rounds = 10;
  ecology.repetitions = 100000000;
  ecology.self_play = true;
  // 10^6 spatial runs of 3 entries: two 8-byte shares each, 48 MB.
  spatial_setup spatial;
  spatial.game.entries = ecology.entries;
  spatial.game.rounds = 10;
  spatial.game.repetitions = 1;
  spatial.counts = {1, 1, 1};
  spatial.lattice.size = 10;
  spatial.generations = 1;
  spatial.runs = 1000000;

  const address_space_limit limit(40000000);
  const std::string bound = "(its address-space limit)";
  const struct {
    const char* what;
    std::function<void()> run;
    std::string named;
  } cases[] = {
      {"tournament", [&] { play_round_robin(tournament); },
       "out of memory: the table of 4501500 pairs of 3000 entries needs 648 MB"},
      {"tournament shard", [&] { play_round_robin_part(tournament, {0, 2}); },
       "out of memory: the table of "},
      {"ecology", [&] { run_ecology_runs(ecology, {1, 1, 1}, 10, 1); },
       "out of memory: the table of scores of 3 entries in 100000000 repetitions needs 2.4 GB"},
      {"spatial", [&] { run_spatial(spatial, 1, {}, nullptr); },
       "out of memory: the table of shares of 1000000 runs x 3 entries needs 48 MB"},
  };
  for (const auto& c : cases) {
    const std::string message = refusal_of(c.run);
    EXPECT_EQ(0u, message.find(c.named)) << c.what << ": " << message;
    EXPECT_NE(std::string::npos, message.find(bound)) << c.what << ": " << message;
  }
  // What fits still runs.
  EXPECT_EQ(1u, run_moran(moran_of({{"tft", 5}, {"alld", 5}}, 100)).runs.size());
}

}  // namespace
}  // namespace dilemma
