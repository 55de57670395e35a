// A stop asked for on a work_progress ends each long piece of work of the
// engine at its next check, within a unit far smaller than the whole: a
// match of the round robin, not a repetition of every pair; a step or row
// of pairs of the Moran process; a row or batch of cells of a lattice's
// generation or random start; a value of a JSON document. And a run's tables of gigabytes
// cost nothing until written.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "evolve/ecology.h"
#include "evolve/lattice.h"
#include "evolve/lattice_starts.h"
#include "evolve/moran.h"
#include "evolve/report.h"
#include "research/cli/json_text.h"
#include "research/setup/strategy_spec.h"
#include "research/simulation/round_robin.h"
#include "research/simulation/work_progress.h"
#include "tournament/json_report.h"

namespace dilemma {
namespace {

using json = nlohmann::ordered_json;

run_setup setup_of(std::initializer_list<const char*> names, int32_t rounds,
                   uint64_t repetitions) {
  run_setup setup;
  for (const char* name : names) setup.entries.push_back(parse_strategy_spec(name));
  setup.rounds = rounds;
  setup.repetitions = repetitions;
  setup.seed = 7;
  return setup;
}

// Forty entries with noise: 820 pairs, none cached, in one repetition.
run_setup one_wide_repetition(unsigned jobs, int32_t rounds) {
  run_setup setup;
  for (int k = 0; k < 40; ++k) {
    setup.entries.push_back(parse_strategy_spec(k % 2 == 0 ? "random" : "tft"));
    setup.entries.back().name += std::to_string(k);
  }
  setup.rounds = rounds;
  setup.repetitions = 1;
  setup.noise = 0.1;
  setup.seed = 3;
  setup.jobs = jobs;
  return setup;
}

// A stop asked for once the first matches are counted ends the play before
// the repetition is through: the threads check before every match, not at
// the end of a repetition of every pair.
TEST(StopRequestsTest, TheRoundRobinStopsWithinARepetition) {
  for (unsigned jobs : {1u, 2u}) {
    // Seconds of play when not stopped.
    const run_setup setup = one_wide_repetition(jobs, 20000);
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

// Counted in batches, the matches still add up to every match played.
TEST(StopRequestsTest, EveryMatchIsCounted) {
  for (unsigned jobs : {1u, 2u}) {
    const run_setup setup = one_wide_repetition(jobs, 200);
    work_progress progress;
    play_round_robin(setup, &progress);
    EXPECT_EQ(820u, progress.done()) << jobs << " jobs";
  }
}

// The peak of this process's resident memory, from /proc.
uint64_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// 10^8 repetitions of two entries: 1.6 GB of per-repetition means and
// 0.4 GB of lengths that a run stopped at once never touches.
TEST(StopRequestsTest, AStoppedRunNeverTouchesItsTables) {
  const run_setup setup = setup_of({"tft", "random"}, 10, 100000000);
  const uint64_t before = peak_resident_bytes();
  work_progress progress;
  progress.request_stop();
  EXPECT_THROW(play_round_robin(setup, &progress), work_stopped);
  EXPECT_EQ(0u, progress.done());
  EXPECT_LT(peak_resident_bytes(), before + (uint64_t{256} << 20));
}

TEST(StopRequestsTest, TheTablesReadZeroUntilWritten) {
  round_robin_results results(2, 3);
  EXPECT_EQ(0.0, results.repetition_mean(1, 2));
  EXPECT_EQ(0, results.length(2));
  results.repetition_mean(1, 2) = 2.5;
  const round_robin_results copy = results;
  EXPECT_EQ(2.5, copy.repetition_mean(1, 2));
  EXPECT_EQ(0.0, copy.repetition_mean(0, 0));
}

// Work asked to stop before it starts ends at its first check, having
// done nothing that counts.
TEST(StopRequestsTest, EachLongLoopChecksTheStop) {
  work_progress stopped;
  stopped.request_stop();

  const payoff_matrix matrix{{3, 0}, {5, 1}};
  EXPECT_THROW(run_ecology(matrix, {1, 1}, 1000, &stopped), work_stopped);

  // Every individual of 3000 meets every other before the first step:
  // 4.5 million matches, or none when stopped.
  moran_setup moran;
  for (const char* name : {"random", "tft"}) moran.game.entries.push_back(parse_strategy_spec(name));
  moran.counts = {1500, 1500};
  moran.game.rounds = 10;
  moran.game.noise = 0.1;
  moran.game.seed = 5;
  moran.max_steps = 1000000;
  moran.runs = 2;
  work_progress moran_steps;
  moran_steps.request_stop();
  EXPECT_THROW(run_moran(moran, &moran_steps), work_stopped);
  EXPECT_EQ(0u, moran_steps.done());
  // Cached pairs of entries: a step costs microseconds; none is taken.
  moran.game.entries = {parse_strategy_spec("tft"), parse_strategy_spec("alld")};
  moran.game.noise = 0;
  work_progress cached_steps;
  cached_steps.request_stop();
  EXPECT_THROW(run_moran(moran, &cached_steps), work_stopped);
  EXPECT_EQ(0u, cached_steps.done());

  // A generation of a lattice of 1024 x 1024 cells, by each update rule.
  const pair_payoffs two{2, {1.0, 0.0, 1.6, 0.0}};
  const pair_payoffs three{3, {1.0, 0.0, 1.6, 0.9, 1.0, 0.2, 1.7, 0.4, 1.0}};
  lattice grid(1024, neighbourhood::moore, boundary::periodic, true);
  grid.set(512, 512, 1);
  EXPECT_THROW(grid.step_best(two, &stopped), work_stopped);
  EXPECT_THROW(grid.step_best(three, &stopped), work_stopped);
  EXPECT_THROW(grid.scores(three, &stopped), work_stopped);
  splitmix64 draws(9);
  EXPECT_THROW(grid.step_fermi(three, 0.1, draws, &stopped), work_stopped);
  const std::vector<uint32_t> weights{1, 1, 1};
  EXPECT_THROW(fill_random(grid, weights, draws, &stopped), work_stopped);
  // Without a stop, the same steps go through.
  work_progress running;
  grid.step_best(two, &running);
  EXPECT_EQ(uint64_t{1024} * 1024, grid.counts()[0] + grid.counts()[1]);
}

// A document is written a value at a time: stopped, it ends at once.
TEST(StopRequestsTest, TheDocumentsStopWhenAsked) {
  const run_setup setup = setup_of({"tft", "alld", "random"}, 10, 4);
  const round_robin_results results = play_round_robin(setup);
  work_progress stopped;
  stopped.request_stop();
  EXPECT_THROW(format_json(setup, results, "1.0", &stopped), work_stopped);
  work_progress running;
  EXPECT_EQ(format_json(setup, results, "1.0"), format_json(setup, results, "1.0", &running));

  evolution run;
  run.options.model = evolve_model::ecology;
  run.options.common.setup = setup;
  run.options.counts = {1, 1, 1};
  run.trajectory = {{0.5, 0.25, 0.25}, {0.6, 0.2, 0.2}};
  run.fell_below.resize(3);
  run.matrix = {{3, 0, 1}, {5, 1, 2}, {2, 1, 2}};
  EXPECT_THROW(format_evolve_json(run, "1.0", &stopped), work_stopped);
  EXPECT_EQ(format_evolve_json(run, "1.0"), format_evolve_json(run, "1.0", &running));
}

// The writer gives dump(2)'s bytes, on its own and as a member deep in a
// larger document, for every kind of value.
TEST(StopRequestsTest, TheWriterWritesWhatDumpWrites) {
  const std::vector<json> values = {
      json(nullptr),
      json(true),
      json(-0.0),
      json(0.1),
      json(1e300),
      json(uint64_t{18446744073709551615u}),
      json(int64_t{-42}),
      json("tab\t, quote \", backslash \\, \u00e9, \x01"),
      json::array(),
      json::object(),
      json::array({json::array(), json::object(), json::array({1, 2.5, "x"})}),
      json{{"b", 1}, {"a", json::array({json{{"k", nullptr}}, json::array({json::array()})})},
           {"\u00fcber \"key\"", json::object()}},
  };
  for (const json& value : values) {
    std::string alone;
    json_text_writer(alone, nullptr).append(value);
    EXPECT_EQ(value.dump(2), alone);
    // As the second member of an object inside an array: four blanks deep.
    const json outer = json::array({json{{"first", 0}, {"second", value}}});
    std::string deep = "[\n  {\n    \"first\": 0,\n    \"second\": ";
    json_text_writer(deep, nullptr).append(value, 4);
    deep += "\n  }\n]";
    EXPECT_EQ(outer.dump(2), deep);
  }
  // Bytes that are not UTF-8: replaced, or refused, as dump() does.
  const json bad = json::array({std::string("caf\xE9")});
  std::string replaced;
  json_text_writer(replaced, nullptr, json::error_handler_t::replace).append(bad);
  EXPECT_EQ(bad.dump(2, ' ', false, json::error_handler_t::replace), replaced);
  std::string refused;
  EXPECT_THROW(json_text_writer(refused, nullptr).append(bad), json::type_error);
}

}  // namespace
}  // namespace dilemma
