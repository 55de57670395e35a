// Tests for evolve/trajectory_sampling: which states of a run the
// trajectory keeps, from the stride rule worked by hand, for the recorder
// and for whole Moran runs; a short run keeps every state.

#include "evolve/trajectory_sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "evolve/evolution.h"
#include "evolve/moran.h"
#include "evolve/options.h"
#include "evolve/shard_document.h"
#include "research/cli/shard_file.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

using shard_json = nlohmann::ordered_json;

// The stride is the smallest power of two s with steps / s + 1 <= 4096
// grid states; the last step adds a row when s does not divide it.
TEST(TrajectorySamplingTest, StrideAndRows) {
  static const struct {
    uint64_t steps, stride, rows;
  } cases[] = {
      // Every state while the grid has room.
      {0, 1, 1},
      {1, 1, 2},
      {4095, 1, 4096},
      // 4096 / 1 + 1 = 4097 states: the stride doubles, 2049 left.
      {4096, 2, 2049},
      {4097, 2, 2050},
      {8190, 2, 4096},
      {8191, 2, 4097},
      {8192, 4, 2049},
      // 10^7 / 2048 = 4882 is too many, 10^7 / 4096 = 2441; 10^7 - 2441 * 4096 = 1664.
      {10000000, 4096, 2443},
      // 10^9 / 262144 = 3814 (10^9 / 131072 = 7629), remainder 182784.
      {1000000000, 262144, 3816},
  };
  for (const auto& c : cases) {
    const std::string tag = std::to_string(c.steps) + " steps";
    EXPECT_EQ(c.stride, trajectory_stride(c.steps)) << tag;
    EXPECT_EQ(c.rows, trajectory_rows(c.steps)) << tag;
    EXPECT_EQ(0u, trajectory_step(c.steps, 0)) << tag;
    EXPECT_EQ(c.steps, trajectory_step(c.steps, c.rows - 1)) << tag;
    if (c.rows > 2) {
      EXPECT_EQ(c.stride, trajectory_step(c.steps, 1)) << tag;
    }
    EXPECT_LE(c.rows, trajectory_grid_states + 1) << tag;
  }
}

// The recorder, fed every state of a run of `steps` steps, each state
// {step} so that a row says which step it is.
std::vector<uint32_t> recorded_steps(uint64_t steps) {
  std::vector<std::vector<uint32_t>> rows;
  trajectory_recorder recorder(rows);
  for (uint64_t step = 0; step <= steps; ++step) {
    recorder.note(step, {static_cast<uint32_t>(step)});
  }
  recorder.finish(steps, {static_cast<uint32_t>(steps)});
  std::vector<uint32_t> kept;
  for (const std::vector<uint32_t>& row : rows) kept.push_back(row.at(0));
  return kept;
}

std::vector<uint32_t> every(uint32_t stride, uint32_t last, uint32_t end) {
  std::vector<uint32_t> steps;
  for (uint32_t step = 0; step <= last; step += stride) steps.push_back(step);
  if (end != last) steps.push_back(end);
  return steps;
}

TEST(TrajectorySamplingTest, RecorderKeepsTheGridAndTheLastStep) {
  static const struct {
    uint32_t steps, stride, last_on_grid;
  } cases[] = {
      {0, 1, 0},
      {7, 1, 7},
      {4095, 1, 4095},      // a full grid, nothing dropped
      {4096, 2, 4096},      // the first doubling, at step 4096
      {10000, 4, 10000},    // 2501 rows
      {12345, 4, 12344},    // 3087 on the grid, then 12345
      {40000, 16, 40000},   // 40000 / 8 = 5000 too many, 40000 / 16 = 2500
      {100001, 32, 100000}, // 3126 on the grid, then 100001
  };
  for (const auto& c : cases) {
    const std::vector<uint32_t> expected = every(c.stride, c.last_on_grid, c.steps);
    EXPECT_EQ(expected, recorded_steps(c.steps)) << c.steps << " steps";
    EXPECT_EQ(trajectory_rows(c.steps), expected.size()) << c.steps << " steps";
  }
}

// A recorder used for a second run starts afresh.
TEST(TrajectorySamplingTest, RecorderStartsAgainAtStepZero) {
  std::vector<std::vector<uint32_t>> rows;
  trajectory_recorder recorder(rows);
  for (uint32_t step = 0; step <= 9000; ++step) recorder.note(step, {step});
  recorder.finish(9000, {9000});
  for (uint32_t step = 0; step <= 3; ++step) recorder.note(step, {step});
  recorder.finish(3, {3});
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0}, {1}, {2}, {3}}), rows);
}

moran_setup mutating_setup(uint64_t max_steps) {
  moran_setup setup;
  for (const char* name : {"tft", "alld", "pavlov"}) {
    setup.game.entries.push_back(parse_strategy_spec(name));
  }
  setup.counts = {3, 3, 2};
  setup.mutation = 0.05;
  setup.max_steps = max_steps;
  setup.game.seed = 11;
  return setup;
}

// A whole Moran run: short, one row per state, each a step of the process
// from the last; long, the rows of the stride rule, each as far from the
// last as the steps between them allow, and the same states as the short
// run where both keep them (run 1's draws do not depend on its length).
TEST(TrajectorySamplingTest, MoranRunsKeepTheirRows) {
  const moran_results short_run = run_moran(mutating_setup(4000));
  ASSERT_EQ(4001u, short_run.trajectory.size());
  const moran_results long_run = run_moran(mutating_setup(30000));
  ASSERT_EQ(30000u, long_run.runs.at(0).steps);
  // 30000 / 8 = 3750 grid states after 0: 3751 rows, 8 divides 30000.
  ASSERT_EQ(3751u, long_run.trajectory.size());
  for (size_t t = 0; t < long_run.trajectory.size(); ++t) {
    const std::vector<uint32_t>& row = long_run.trajectory[t];
    EXPECT_EQ(8u, row[0] + row[1] + row[2]) << "row " << t;
    if (8 * t <= 4000) {
      EXPECT_EQ(short_run.trajectory[8 * t], row) << "row " << t;
    }
    if (t == 0) continue;
    uint32_t born = 0;
    for (size_t e = 0; e < 3; ++e) {
      if (row[e] > long_run.trajectory[t - 1][e]) born += row[e] - long_run.trajectory[t - 1][e];
    }
    EXPECT_LE(born, 8u) << "row " << t;
  }
}

// A long run's strided trajectory in a shard file comes back as written; a
// file whose rows are not the stride's, or whose rows move more
// individuals than the steps between them can, is refused. 10000 steps:
// stride 4, 2501 rows.
TEST(TrajectorySamplingTest, ShardFilesCarryTheStridedTrajectory) {
  const evolve_options options = parse_evolve_options(
      {"moran", "--seed", "5", "--mutation", "0.05", "--generations", "10000", "tft*10",
       "alld*10", "pavlov*10"},
      1);
  const moran_setup setup = moran_setup_of(options);
  const moran_part part = run_moran_part(setup, {0, 1});
  ASSERT_EQ(2501u, part.trajectory.size());
  const std::string text = moran_shards().file_text(setup, {0, 1}, part, "1.0.0");
  const auto read = [&](const shard_json& file) {
    shard_document document;
    document.shard = 1;
    document.shards = 1;
    document.run = file["run"].dump();
    document.data = file["data"].dump();
    const std::string sealed = format_shard_document("dilemma-evolve", "1.0.0", document);
    return moran_shards().part_of(setup, parse_shard_document(sealed, "dilemma-evolve", "1.0.0"));
  };
  const shard_json file = shard_json::parse(text);
  EXPECT_EQ(part.trajectory, read(file).trajectory);

  shard_json short_one = file;
  short_one["data"]["trajectory"].erase(2500);
  try {
    read(short_one);
    ADD_FAILURE() << "a row short accepted";
  } catch (const shard_error& error) {
    EXPECT_EQ(std::string("damaged shard file: the trajectory has not 2501 rows for run 1's "
                          "10000 steps"),
              error.what());
  }
  // Row 2 (step 8) five individuals away from row 1 (step 4): five births
  // in four steps.
  shard_json jumped = file;
  std::vector<uint32_t> row = part.trajectory[1];
  const size_t from = row[0] >= 5 ? 0 : row[1] >= 5 ? 1 : 2;
  row[from] -= 5;
  row[(from + 1) % 3] += 5;
  jumped["data"]["trajectory"][2] = row;
  try {
    read(jumped);
    ADD_FAILURE() << "five births in four steps accepted";
  } catch (const shard_error& error) {
    EXPECT_EQ(std::string("damaged shard file: step 8 of the trajectory is not 4 steps of the "
                          "process"),
              error.what());
  }
}

}  // namespace
}  // namespace dilemma
