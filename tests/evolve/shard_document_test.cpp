// Tests for evolve/shard_document: shard files written and read back give
// the single run's results bit for bit; the settings come back as given;
// and every damaged or made-up file is refused with a message saying what
// is wrong, before anything is made of its sizes and counts.

#include "evolve/shard_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "evolve/evolution.h"
#include "evolve/options.h"
#include "research/cli/common_options.h"
#include "research/cli/shard_file.h"
#include "tests/evolve/moran_expectations.h"

namespace dilemma {
namespace {

constexpr const char* program = "dilemma-evolve";
constexpr const char* version = "1.0.0";

using shard_json = nlohmann::ordered_json;


evolve_options options_of(const std::vector<std::string>& arguments) {
  return parse_evolve_options(arguments, 2);
}

// The shard file of shard `index` of `count`, run here.
std::string shard_text(const evolve_options& options, uint64_t index, uint64_t count) {
  const moran_part part = run_moran_part(moran_setup_of(options), {index, count});
  return moran_shards().file_text(moran_setup_of(options), {index, count}, part, version);
}

// What a merge does with one file.
moran_part read_part(const std::string& text, const moran_setup& setup) {
  return moran_shards().part_of(setup, parse_shard_document(text, program, version));
}


// --- written and read back --------------------------------------------

// Shard files read back and combined, in any order, give the single run:
// counts per entry (every pair cached), every individual with noise or
// random players, mutation, random lengths; one shard, several, and more
// shards than pieces of runs.
TEST(MoranShardFileTest, MergedFilesAreTheSingleRun) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"moran", "--seed", "1", "--runs", "40", "tft*3", "alld*2", "pavlov"},
      {"moran", "--seed", "2", "--runs", "30", "--noise", "0.05", "tft*3", "alld*2", "random"},
      {"moran", "--seed", "3", "--runs", "5000", "--mutation", "0.01", "--generations", "30",
       "tft*3", "alld*3", "tf2t"},
      {"moran", "--seed", "4", "--runs", "3", "--continuation", "1/3", "--mutation", "1/7",
       "--generations", "300", "--payoffs", "3.1,0.1,5.3,1.7", "tft*2", "alld*2", "gtft"},
      {"moran", "--seed", "5", "--runs", "2", "--generations", "50", "stochastic*3", "alld*3"},
  };
  for (const std::vector<std::string>& arguments : command_lines) {
    const evolve_options options = options_of(arguments);
    const moran_setup setup = moran_setup_of(options);
    const moran_results single = run_moran(setup);
    for (uint64_t count : {1u, 2u, 3u, 7u}) {
      std::string tag = std::to_string(count) + " shards of";
      for (const std::string& argument : arguments) tag += " " + argument;
      moran_combiner combiner(setup);
      for (uint64_t index = count; index-- > 0;) {
        combiner.add(read_part(shard_text(options, index, count), setup));
      }
      expect_identical(single, combiner.finish(), tag);
    }
  }
}

// The settings come back from a file as they were given, the doubles bit
// for bit.
TEST(MoranShardFileTest, TheSettingsComeBack) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"moran", "--seed", "18446744073709551615", "--runs", "7",
                                 "--noise", "1/3", "--mutation", "1e-9", "--continuation",
                                 "0.999", "--payoffs", "1000000,0,0.1,1e-300",
                                 "--generations", "1000000000", "gtft:g=1/3*999999", "alld"},
        std::vector<std::string>{"moran", "--seed", "0", "--rounds", "100000", "tft*2"}}) {
    const evolve_options given = options_of(arguments);
    shard_document written;
    written.run = moran_shards().run_text(moran_setup_of(given));
    written.data = "{}";
    const std::string text = format_shard_document(program, version, written);
    const moran_setup read =
        moran_shards().settings_of(parse_shard_document(text, program, version).run);
    const run_setup& a = given.common.setup;
    const run_setup& b = read.game;
    std::string tag;
    for (const std::string& argument : arguments) tag += " " + argument;
    ASSERT_EQ(a.entries.size(), b.entries.size()) << tag;
    for (size_t e = 0; e < a.entries.size(); ++e) {
      EXPECT_EQ(a.entries[e].name, b.entries[e].name) << tag;
      EXPECT_TRUE(same_entry(a.entries[e], b.entries[e])) << tag;
    }
    EXPECT_EQ(given.counts, read.counts) << tag;
    EXPECT_EQ(a.rounds, b.rounds) << tag;
    EXPECT_EQ(a.random_length, b.random_length) << tag;
    EXPECT_TRUE(same_bits(a.continuation, b.continuation)) << tag;
    EXPECT_TRUE(same_bits(a.noise, b.noise)) << tag;
    EXPECT_TRUE(same_bits(a.payoffs.reward, b.payoffs.reward)) << tag;
    EXPECT_TRUE(same_bits(a.payoffs.sucker, b.payoffs.sucker)) << tag;
    EXPECT_TRUE(same_bits(a.payoffs.temptation, b.payoffs.temptation)) << tag;
    EXPECT_TRUE(same_bits(a.payoffs.punishment, b.payoffs.punishment)) << tag;
    EXPECT_TRUE(same_bits(given.mutation, read.mutation)) << tag;
    EXPECT_EQ(given.generations, read.max_steps) << tag;
    EXPECT_EQ(given.runs, read.runs) << tag;
    EXPECT_EQ(a.seed, b.seed) << tag;
  }
}

// Count sums beyond 2^53, where a double holds only some whole numbers,
// and the grid's sums beyond 64 bits come back bit for bit. Shard 2 of 2 of 40000 unfixed runs of 10^9 steps
// in a population of 10^6: pieces of 10 runs, so each piece allows up to
// 10 x 10^6 x (10^9 + 1) in all, and every pair is cached, so no run plays
// a match.
TEST(MoranShardFileTest, LargeCountSumsComeBackBitForBit) {
  const evolve_options options =
      options_of({"moran", "--seed", "9", "--runs", "40000", "--generations", "1000000000",
                  "tft*500000", "alld*500000"});
  const moran_setup setup = moran_setup_of(options);
  moran_part part;
  part.range = shard_runs(setup, {1, 2});
  ASSERT_EQ(20000u, part.range.first);
  ASSERT_EQ(40000u, part.range.end);
  part.runs.assign(20000, moran_run{-1, 1000000000});
  const double bound = 10 * 1e6 * (1e9 + 1);
  // Each entry, half of the million at the start, has over the 10 runs of
  // a piece at least 10 c(c + 1)/2 and at most 10 (N(s + 1) - m(m + 1)/2),
  // m = N - c (evolve/share_bounds.h); sums beyond 2^53 in between.
  const double least = 10 * (500000.0 * 500001 / 2);
  const double most = 10 * (1e6 * (1e9 + 1) - 500000.0 * 500001 / 2);
  const double samples[] = {most, 9007199254740994.0, 9876543210987654.0,
                            std::floor(bound / 3), least, least + 1};
  for (size_t piece = 0; piece < 2000; ++piece) {
    part.piece_count_sums.push_back(samples[piece % 6]);
    part.piece_count_sums.push_back(samples[(piece + 1) % 6]);
  }
  for (const double sum : part.piece_count_sums) ASSERT_LE(sum, bound);
  // On the grid, every run at half and half: 10^10 of each entry at each
  // point, squares 20000 (5 10^5)^2 = 5 10^15; time sums of 5 10^5 (10^9
  // + 1) squared and summed over the runs, 2 10^34, past 64 bits.
  // A limit of 10^9 steps takes 797 grid points.
  part.sums.resize(797, 2);
  part.sums.counts.assign(2 * 797, 10000000000);
  part.sums.squares.assign(2 * 797, 5000000000000000);
  const wide_count time_sum = wide_count{500000} * 1000000001;
  part.sums.run_squares.assign(2, time_sum * time_sum * 20000);
  const moran_part read = read_part(moran_shards().file_text(setup, {1, 2}, part, version), setup);
  EXPECT_EQ(part.sums.counts, read.sums.counts);
  EXPECT_EQ(part.sums.squares, read.sums.squares);
  EXPECT_TRUE(part.sums.run_squares == read.sums.run_squares);
  ASSERT_EQ(part.piece_count_sums.size(), read.piece_count_sums.size());
  for (size_t k = 0; k < part.piece_count_sums.size(); ++k) {
    EXPECT_TRUE(same_bits(part.piece_count_sums[k], read.piece_count_sums[k])) << "sum " << k;
  }
  EXPECT_TRUE(read.trajectory.empty());
}

// --- refused ------------------------------------------------------------

// A shard file as parsed JSON, and its text again with the checksum made
// to match whatever was changed.
shard_json parsed(const std::string& text) { return shard_json::parse(text); }

std::string text_of(const shard_json& file) {
  shard_document document;
  document.shard = file["shard"].get<uint64_t>();
  document.shards = file["shards"].get<uint64_t>();
  document.run = file["run"].dump();
  document.data = file["data"].dump();
  return format_shard_document(file["program"].get<std::string>().c_str(), version, document);
}

// The whole path of a merge for one file: Throws shard_error.
void read_file(const std::string& text) {
  const shard_document document = parse_shard_document(text, program, version);
  moran_shards().part_of(moran_shards().settings_of(document.run), document);
}

// A population of 6 with a random player, with noise: no pair is cached,
// so the runs played every match, N (N - 1) / 2 = 15 at the start and
// N - 1 = 5 a step. Six runs of at most 200 steps in two shards of three
// pieces of one run each; run 1 fixes (tft, alld and random are far from
// neutral, and 200 steps are many for 6).
const std::vector<std::string> base_command_line = {
    "moran", "--seed", "7", "--runs", "6", "--generations", "200", "--noise", "0.1",
    "tft*3",  "alld*2", "random"};

struct damage_case {
  const char* what;
  uint64_t shard;                          // 1 or 2
  std::function<void(shard_json&)> damage;  // on the whole file; the checksum follows
  std::string message;
};

TEST(MoranShardFileTest, DamagedFilesAreRefused) {
  const evolve_options options = options_of(base_command_line);
  const std::string first = shard_text(options, 0, 2), second = shard_text(options, 1, 2);
  const shard_json first_file = parsed(first);
  ASSERT_GE(first_file["data"]["fixed"][0].get<int>(), 0) << "run 1 should fix in 200 steps";
  // The matches the first shard's runs played.
  uint64_t matches = 0;
  for (const shard_json& steps : first_file["data"]["steps"]) {
    matches += 15 + 5 * steps.get<uint64_t>();
  }
  const uint64_t run_one_steps = first_file["data"]["steps"][0].get<uint64_t>();
  const int run_one_fixed = first_file["data"]["fixed"][0].get<int>();
  ASSERT_GE(run_one_steps, 5u) << "run 1 should take long enough for any entry to fix";
  const std::string prefix = "damaged shard file: ";
  moran_setup many_runs = moran_setup_of(options);
  many_runs.runs = 10000000;
  const uint64_t many_runs_end = shard_runs(many_runs, {0, 2}).end;

  const damage_case cases[] = {
      // The envelope.
      {"another program", 1, [](shard_json& f) { f["program"] = "dilemma-tournament"; },
       "not a shard file of dilemma-evolve"},
      {"shard beyond shards", 1, [](shard_json& f) { f["shard"] = 3; },
       prefix + "\"shard\" is not a whole number from 1 to 2"},
      // The settings: only what a command line gives.
      {"another model", 1, [](shard_json& f) { f["run"]["model"] = "ecology"; },
       prefix + "\"model\" is not \"moran\""},
      {"no seed", 1, [](shard_json& f) { f["run"].erase("seed"); }, prefix + "no \"seed\""},
      {"an unknown entry", 1, [](shard_json& f) { f["run"]["entries"][2] = "bogus"; },
       prefix + "entries: unknown strategy \"bogus\" (known: alld, allc, tft, pavlov, tf2t, "
                "spiteful, random, stochastic, tft-forgive, memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)"},
      {"an entry twice", 1, [](shard_json& f) { f["run"]["entries"][2] = "tft:open=C"; },
       prefix + "entries: entries \"tft\" and \"tft:open=C\" are the same strategy"},
      // The count is checked before any entry is read, as in the
      // tournament's files.
      {"more entries than a run may have", 1,
       [](shard_json& f) { f["run"]["entries"] = std::vector<int>(max_entries + 1, 0); },
       prefix + "more than 1000000 entries"},
      {"a count short", 1, [](shard_json& f) { f["run"]["counts"].erase(2); },
       prefix + "\"counts\" has not one count per entry"},
      {"a count of 0", 1, [](shard_json& f) { f["run"]["counts"][2] = 0; },
       prefix + "a count is not a whole number from 1 to 1000000"},
      {"a population too large", 1, [](shard_json& f) { f["run"]["counts"][0] = 999999; },
       prefix + "the counts do not add up to a population from 2 to 1000000"},
      {"a negative payoff", 1, [](shard_json& f) { f["run"]["payoffs"][1] = -1; },
       prefix + "a payoff is not a number from 0 to 1000000"},
      {"noise above 1", 1, [](shard_json& f) { f["run"]["noise"] = 1.5; },
       prefix + "\"noise\" is not a number from 0 to 1"},
      {"rounds and continuation", 1, [](shard_json& f) { f["run"]["continuation"] = 0.5; },
       prefix + "both \"rounds\" and \"continuation\""},
      {"no run", 1, [](shard_json& f) { f["run"]["runs"] = 0; },
       prefix + "\"runs\" is not a whole number from 1 to 10000000"},
      {"steps of -1", 1, [](shard_json& f) { f["run"]["max_steps"] = -1; },
       prefix + "\"max_steps\" is not a whole number from 1 to 1000000000"},
      // The range.
      {"another first run", 1, [](shard_json& f) { f["data"]["first_run"] = 1; },
       prefix + "its runs are not those of shard 1 of 2"},
      {"another shard's runs", 1, [](shard_json& f) { f["shard"] = 2; },
       prefix + "its runs are not those of shard 2 of 2"},
      {"shard 1 of 3", 1, [](shard_json& f) { f["shards"] = 3; },
       prefix + "its runs are not those of shard 1 of 3"},
      // The counts of items, before anything is made of them: ten million
      // runs claimed with three given.
      {"many runs claimed", 1,
       [many_runs_end](shard_json& f) {
         f["run"]["runs"] = 10000000;
         f["data"]["end_run"] = many_runs_end;
       },
       prefix + "\"fixed\" has not one item per run"},
      {"a run's entry short", 1, [](shard_json& f) { f["data"]["fixed"].erase(2); },
       prefix + "\"fixed\" has not one item per run"},
      {"a run's steps short", 1, [](shard_json& f) { f["data"]["steps"].erase(2); },
       prefix + "\"steps\" has not one item per run"},
      // Run 1 alone in its piece, every state in its trajectory: its sums
      // are the trajectory's.
      {"run 1's sums moved by one", 1,
       [](shard_json& f) {
         shard_json& sums = f["data"]["share_sums"][0];
         sums[0] = sums[0].get<double>() + 1;
         sums[1] = sums[1].get<double>() - 1;
       },
       prefix + "the share sums of run 1 are not within what run 1's trajectory and the "
                "runs' steps allow for \"tft\""},
      // Run 4, shard 2's first, in its piece alone: a population of 6 that
      // starts with 3 tft has at least 3 of them in its first state.
      {"tft absent from run 4", 2,
       [](shard_json& f) {
         shard_json& sums = f["data"]["share_sums"][0];
         sums[1] = sums[1].get<double>() + sums[0].get<double>();
         sums[0] = 0.0;
       },
       prefix + "the share sums of run 4 are not within what the runs' steps allow for \"tft\""},
      {"a piece too many", 1,
       [](shard_json& f) { f["data"]["share_sums"].push_back(f["data"]["share_sums"][0]); },
       prefix + "\"share_sums\" has not one item per piece of the runs"},
      // Each run against the way a run ends.
      {"no such entry fixed", 1, [](shard_json& f) { f["data"]["fixed"][1] = 3; },
       prefix + "run 2: the entry that fixed is not -1 or one from 0 to 2"},
      {"-2 fixed", 1, [](shard_json& f) { f["data"]["fixed"][1] = -2; },
       prefix + "run 2: the entry that fixed is not -1 or one from 0 to 2"},
      {"an entry as a list", 1, [](shard_json& f) { f["data"]["fixed"][1] = {0}; },
       prefix + "run 2: the entry that fixed is not -1 or one from 0 to 2"},
      {"steps beyond the limit", 1, [](shard_json& f) { f["data"]["steps"][1] = 201; },
       prefix + "run 2: the step count is not a whole number from 0 to 200"},
      {"steps negative", 1, [](shard_json& f) { f["data"]["steps"][1] = -3; },
       prefix + "run 2: the step count is not a whole number from 0 to 200"},
      {"stopped without fixing", 1,
       [](shard_json& f) {
         f["data"]["fixed"][1] = -1;
         f["data"]["steps"][1] = 150;
       },
       prefix + "run 2: it ended before 200 steps without a fixation"},
      // tft has 3 of 6: three more need three steps at least.
      {"fixed too soon", 1,
       [](shard_json& f) {
         f["data"]["fixed"][2] = 0;
         f["data"]["steps"][2] = 2;
       },
       prefix + "run 3: \"tft\" cannot fix in 2 steps"},
      {"fixed with mutation", 1, [](shard_json& f) { f["run"]["mutation"] = 0.01; },
       prefix + "run 1: with mutation every run lasts 200 steps and none fixes"},
      {"one entry not fixed at the start", 1,
       [](shard_json& f) {
         f["run"]["entries"] = {"tft"};
         f["run"]["counts"] = {6};
         f["data"]["fixed"][0] = -1;
         f["data"]["steps"][0] = 200;
       },
       prefix + "run 1: the population has fixed at the start"},
      // The count sums ("share_sums"): whole numbers within the states, adding up.
      {"a count sum negative", 1, [](shard_json& f) { f["data"]["share_sums"][0][1] = -1; },
       prefix + "the share sums of run 1 are not whole numbers from 0 to " +
           std::to_string(6 * (run_one_steps + 1))},
      {"a count sum not whole", 1, [](shard_json& f) { f["data"]["share_sums"][0][1] = 2.5; },
       prefix + "the share sums of run 1 are not whole numbers from 0 to " +
           std::to_string(6 * (run_one_steps + 1))},
      {"a count sum not a number", 1,
       [](shard_json& f) { f["data"]["share_sums"][0][1] = "1"; },
       prefix + "the share sums of run 1 are not whole numbers from 0 to " +
           std::to_string(6 * (run_one_steps + 1))},
      {"count sums one too many", 1,
       [](shard_json& f) {
         shard_json& sum = f["data"]["share_sums"][0][0];
         sum = sum.get<double>() + 1;
       },
       prefix + "the share sums of run 1 do not add up to the population in every state"},
      {"a count sum short", 1, [](shard_json& f) { f["data"]["share_sums"][1].erase(0); },
       prefix + "the share sums of run 2 are not one number per entry"},
      // The matches: with noise, every one.
      {"a match more", 1,
       [](shard_json& f) { f["data"]["matches"] = f["data"]["matches"].get<uint64_t>() + 1; },
       prefix + "\"matches\" is not a whole number from " + std::to_string(matches) + " to " +
           std::to_string(matches)},
      // Run 1's trajectory.
      {"no trajectory", 1, [](shard_json& f) { f["data"]["trajectory"] = nullptr; },
       prefix + "\"trajectory\" is not a list"},
      {"a state short", 1, [](shard_json& f) { f["data"]["trajectory"].erase(1); },
       prefix + "the trajectory has not " + std::to_string(run_one_steps + 1) +
           " rows for run 1's " + std::to_string(run_one_steps) + " steps"},
      {"an individual more", 1,
       [](shard_json& f) {
         shard_json& count = f["data"]["trajectory"][1][0];
         count = count.get<uint64_t>() + 1;
       },
       prefix + "step 1 of the trajectory has not the population of 6"},
      {"a count beyond the population", 1,
       [](shard_json& f) { f["data"]["trajectory"][1][2] = 7; },
       prefix + "a count of step 1 of the trajectory is not a whole number from 0 to 6"},
      {"another start", 1, [](shard_json& f) { f["data"]["trajectory"][0] = {2, 3, 1}; },
       prefix + "the trajectory does not start from the counts"},
      {"two individuals in a step", 1,
       [](shard_json& f) { f["data"]["trajectory"][1] = {1, 4, 1}; },
       prefix + "step 1 of the trajectory is not one step of the process"},
      {"a row short", 1, [](shard_json& f) { f["data"]["trajectory"][1].erase(0); },
       prefix + "step 1 of the trajectory has not one count per entry"},
      // Every count made to agree with a run 1 that went on one step after
      // its fixation: the trajectory's last row again, one more state in
      // the count sums, five more matches.
      {"a step after the fixation", 1,
       [run_one_fixed, run_one_steps](shard_json& f) {
         shard_json& data = f["data"];
         data["steps"][0] = run_one_steps + 1;
         shard_json& sum = data["share_sums"][0][run_one_fixed];
         sum = sum.get<double>() + 6;
         data["matches"] = data["matches"].get<uint64_t>() + 5;
         data["trajectory"].push_back(data["trajectory"].back());
       },
       prefix + "the trajectory goes on after a fixation at step " +
           std::to_string(run_one_steps)},
      {"another entry fixed", 1,
       [run_one_fixed](shard_json& f) { f["data"]["fixed"][0] = run_one_fixed == 0 ? 1 : 0; },
       prefix + "the trajectory does not end as run 1 ended"},
      {"a trajectory in shard 2", 2,
       [&first_file](shard_json& f) { f["data"]["trajectory"] = first_file["data"]["trajectory"]; },
       prefix + "a trajectory in a shard without run 1"},
      // The grid sums: 91 points (every step to 31, 32 to 94 in twos, 96
      // to 196 in fours, and 200), three runs of 6
      // (tft 3, alld 2, random 1 at the start) in shard 1.
      {"no grid sums", 1, [](shard_json& f) { f["data"].erase("grid_sums"); },
       prefix + "no \"grid_sums\""},
      {"a grid point short", 1, [](shard_json& f) { f["data"]["grid_sums"].erase(1); },
       prefix + "the grid sums have not 91 rows"},
      {"a grid row short", 1, [](shard_json& f) { f["data"]["grid_square_sums"][3].erase(0); },
       prefix + "the grid sums at step 3 have not one number per entry"},
      {"a grid sum beyond the runs", 1, [](shard_json& f) { f["data"]["grid_sums"][3][0] = 19; },
       prefix + "a grid sum at step 3 is not a whole number from 0 to 18"},
      {"a grid square beyond its sum", 1,
       [](shard_json& f) {
         f["data"]["grid_square_sums"][3][0] = 6 * f["data"]["grid_sums"][3][0].get<uint64_t>() + 1;
       },
       prefix + "a grid square sum at step 3 is not a whole number from 0 to " +
           std::to_string(6 * first_file["data"]["grid_sums"][3][0].get<uint64_t>())},
      // 10 tft in three runs need squares of 34 at least (3, 3, 4), not 27.
      {"a grid sum more at the start", 1,
       [](shard_json& f) { f["data"]["grid_sums"][0][0] = 10; },
       prefix + "the grid sums at step 0 have squares too small for their counts"},
      {"a grid square more at the start", 1,
       [](shard_json& f) { f["data"]["grid_square_sums"][0][0] = 28; },
       prefix + "the grid sums at the start are not the counts"},
      // All tft in every run and one alld more: each entry possible, not
      // their total.
      {"an individual more at a point", 1,
       [](shard_json& f) {
         f["data"]["grid_sums"][50] = {18, 1, 0};
         f["data"]["grid_square_sums"][50] = {108, 1, 0};
       },
       // Point 50 is 32 + 2 * 18.
       prefix + "the grid sums at step 68 do not add up to the population in every run"},
      {"a time sum square short", 1, [](shard_json& f) { f["data"]["time_sum_squares"].erase(0); },
       prefix + "\"time_sum_squares\" has not one item per entry"},
      {"a time sum square as a number", 1,
       [](shard_json& f) { f["data"]["time_sum_squares"][0] = 5; },
       prefix + "a time sum square is not a whole number written in digits"},
      {"a time sum square beyond the runs", 1,
       [](shard_json& f) {
         f["data"]["time_sum_squares"][0] = std::string(39, '9');
       },
       prefix + "a time sum square is beyond what the runs allow"},
  };
  for (const damage_case& c : cases) {
    shard_json file = parsed(c.shard == 1 ? first : second);
    c.damage(file);
    try {
      read_file(text_of(file));
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const shard_error& error) {
      EXPECT_EQ(c.message, error.what()) << c.what;
    }
  }
}

// Damage that the checksum or the JSON reader catches, on the text itself.
TEST(MoranShardFileTest, DamagedTextIsRefused) {
  const std::string text = shard_text(options_of(base_command_line), 0, 2);
  std::string changed = text;
  const size_t at = changed.find("\"fixed\":[");
  ASSERT_NE(std::string::npos, at);
  ASSERT_NE('-', changed[at + 9]) << "run 1 should fix in 200 steps";
  changed[at + 9] = changed[at + 9] == '0' ? '1' : '0';  // the entry that fixed in run 1
  static const struct {
    const char* what;
    size_t length;
  } truncations[] = {
      {"empty", 0}, {"half", text.size() / 2}, {"the last brace gone", text.size() - 2}};
  for (const auto& t : truncations) {
    try {
      read_file(text.substr(0, t.length));
      ADD_FAILURE() << "accepted: " << t.what;
    } catch (const shard_error& error) {
      EXPECT_EQ(std::string("damaged shard file: not JSON"), error.what()) << t.what;
    }
  }
  try {
    read_file(changed);
    ADD_FAILURE() << "accepted a changed digit";
  } catch (const shard_error& error) {
    EXPECT_EQ(std::string("damaged shard file: the checksum does not match its content"),
              error.what());
  }
}

// A merge takes each shard once, of one run: another seed, a shard twice
// and a shard missing are refused, naming the files.
TEST(MoranShardFileTest, ShardsOfOneRunOnly) {
  const evolve_options options = options_of(base_command_line);
  std::vector<std::string> other_seed = base_command_line;
  other_seed[2] = "8";
  const shard_document first = parse_shard_document(shard_text(options, 0, 2), program, version);
  const shard_document second = parse_shard_document(shard_text(options, 1, 2), program, version);
  const shard_document other =
      parse_shard_document(shard_text(options_of(other_seed), 1, 2), program, version);
  {
    shard_collection collection;
    collection.admit("a.json", first);
    try {
      collection.admit("b.json", other);
      ADD_FAILURE() << "took a shard of another seed";
    } catch (const shard_error& error) {
      EXPECT_EQ(
          std::string("\"b.json\" is a shard of another run than \"a.json\": \"seed\" differs"),
          error.what());
    }
  }
  {
    shard_collection collection;
    collection.admit("a.json", first);
    try {
      collection.admit("c.json", first);
      ADD_FAILURE() << "took a shard twice";
    } catch (const shard_error& error) {
      EXPECT_EQ(std::string("\"a.json\" and \"c.json\" are both shard 1 of 2"), error.what());
    }
  }
  {
    shard_collection collection;
    collection.admit("b.json", second);
    try {
      collection.check_complete();
      ADD_FAILURE() << "complete without shard 1";
    } catch (const shard_error& error) {
      EXPECT_EQ(std::string("shard 1 of 2 is missing"), error.what());
    }
  }
}

}  // namespace
}  // namespace dilemma
