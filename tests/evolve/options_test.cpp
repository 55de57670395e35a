// Tests for evolve/options: entries with counts, the models' options, and
// every refused command line with its one-line message.

#include "evolve/options.h"

#include <gtest/gtest.h>

#include <span>

#include "tests/support/declared_options.h"
#include "tests/support/temporary_file.h"

namespace dilemma {
namespace {

// A command line and the one-line message it is refused with.
struct refused_line {
  // The words after the program name, split as a shell would split them. An empty list is a case
  // of its own and is refused for want of a model.
  std::vector<std::string> arguments;
  // The whole text of the error, not a part of it, so a change of wording in the parser must be
  // made here too.
  const char* message;
};

// Parses each command line and compares the text of the usage_error it throws. A case that fails
// is recorded and the loop goes on, so one run shows every wrong message. An exception of another
// type is not caught here and ends the test.
void expect_refused(std::span<const refused_line> cases) {
  for (const refused_line& c : cases) {
    // Only for the failure output: it tells which case of the table went wrong, since all cases
    // share the same few lines of code.
    std::string joined;
    for (const std::string& argument : c.arguments) joined += argument + " ";
    try {
      // The result is dropped, as only the exception matters. The 4 stands in for the job count
      // where --jobs is absent, as the Defaults test shows, and has no part in the messages.
      parse_evolve_options(c.arguments, 4);
      ADD_FAILURE() << "accepted: " << joined;
    } catch (const usage_error& error) {
      // Made a std::string so that the characters are compared; two const char pointers would be
      // compared by address.
      EXPECT_EQ(c.message, std::string(error.what())) << joined;
    }
  }
}

// Where a limit is tested, the value lies just outside it. In the case of 1000000 tft and 1 alld
// each count is allowed by itself and only the sum, 1000001, is refused. "tft" and "tft:open=C"
// clash although they are spelled differently, while a repeated "alld" has a message of its own.
TEST(EvolveOptionsTest, RefusedCommandLines) {
  // The messages for an unknown strategy spell out the full list of known names in order, so a
  // strategy added, renamed or moved changes those cases. Lines about a missing companion option
  // give the other needed options, so that just one thing is wrong: the --shard line without
  // --seed does have --json.
  static const refused_line cases[] = {
      {{}, "a model is expected: ecology, moran or spatial"},
      {{"tft"}, "unknown model \"tft\": ecology, moran or spatial is expected first"},
      // A first word that is no strategy either was meant for the model.
      {{"Moran", "tft", "alld"}, "unknown model \"Moran\" (models: ecology, moran, spatial)"},
      {{"eco", "--seed", "1"}, "unknown model \"eco\" (models: ecology, moran, spatial)"},
      {{"--seed", "1", "Moran"},
       "unknown strategy \"Moran\" (known: alld, allc, tft, pavlov, tf2t, spiteful, random, "
       "stochastic, tft-forgive, memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)"},
      {{"ecology", "bogus"},
       "unknown strategy \"bogus\" (known: alld, allc, tft, pavlov, tf2t, spiteful, random, "
       "stochastic, tft-forgive, memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)"},
      {{"ecology", "tft*0"}, "bad count \"0\" in \"tft*0\": a whole number from 1 to 1000000 is expected"},
      {{"ecology", "tft*1000001"},
       "bad count \"1000001\" in \"tft*1000001\": a whole number from 1 to 1000000 is expected"},
      {{"ecology", "tft*"}, "bad count \"\" in \"tft*\": a whole number from 1 to 1000000 is expected"},
      {{"ecology", "tft*-1"}, "bad count \"-1\" in \"tft*-1\": a whole number from 1 to 1000000 is expected"},
      {{"moran", "tft*3", "tft:open=C"},
       "entries \"tft\" and \"tft:open=C\" are the same strategy"},
      {{"ecology", "alld", "alld*2"}, "entry \"alld\" given twice"},
      {{"moran", "tft"}, "a Moran population needs at least 2 individuals; the counts sum to 1"},
      {{"moran", "tft*1000000", "alld*1"},
       "a Moran population may have at most 1000000 individuals; the counts sum to 1000001"},
      {{"moran", "--mutation", "1.5", "tft", "alld"},
       "bad value \"1.5\" for --mutation: a probability from 0 to 1 is expected"},
      {{"moran", "--runs=0", "tft", "alld"},
       "bad value \"0\" for --runs: a whole number from 1 to 10000000 is expected"},
      {{"ecology", "--generations", "0"},
       "bad value \"0\" for --generations: a whole number from 1 to 1000000000 is expected"},
      {{"ecology", "--mutation", "0.1"}, "option --mutation is for the moran model only"},
      {{"ecology", "--runs", "0"},
       "bad value \"0\" for --runs: a whole number from 1 to 10000000 is expected"},
      {{"ecology", "--runs", "10000001"},
       "bad value \"10000001\" for --runs: a whole number from 1 to 10000000 is expected"},
      {{"ecology", "--summary-csv", "f.csv"}, "option --summary-csv is for the moran and spatial models only"},
      {{"moran", "--summary-csv="}, "option --summary-csv needs a file name"},
      {{"moran", "--repetitions", "5"}, "option --repetitions is for the ecology and spatial models only"},
      {{"ecology", "--payoffs", "3,-1,5,1"},
       "payoffs must not be negative here: a strategy's payoff is its fitness, which cannot be "
       "negative"},
      // The common options keep the tournament's messages.
      {{"ecology", "--rounds", "5", "--continuation", "0.5"},
       "options --rounds and --continuation exclude each other"},
      {{"moran", "--boxplot", "x.svg"}, "unknown option \"--boxplot\""},
      {{"moran", "--jobs"}, "option --jobs needs a value"},
      {{"moran", "--help=1"}, "option --help takes no value"},
      // Shards: every shard plays the same runs, and the merge has the
      // settings from the files.
      {{"moran", "--shard", "1/2", "--json", "s.json", "tft", "alld"},
       "option --shard needs --seed, so that every shard plays the same runs"},
      {{"moran", "--shard", "1/2", "--seed", "1", "tft", "alld"},
       "option --shard needs --json FILE for the shard's results"},
      {{"moran", "--shard", "1/2", "--seed", "1", "--json", "s.json", "--csv", "c.csv", "tft",
        "alld"},
       "option --csv cannot be given with --shard: give it to --merge"},
      {{"moran", "--shard=1/2", "--seed=1", "--json=s.json", "--svg=f.svg", "tft", "alld"},
       "option --svg cannot be given with --shard: give it to --merge"},
      {{"moran", "--shard=1/2", "--seed=1", "--json=s.json", "--summary-csv=f.csv", "tft",
        "alld"},
       "option --summary-csv cannot be given with --shard: give it to --merge"},
      {{"moran", "--shard=1/2", "--seed=1", "--json=s.json", "--html=p.html", "tft", "alld"},
       "option --html cannot be given with --shard: give it to --merge"},
      {{"ecology", "--shard", "1/2", "--seed", "1", "--json", "s.json"},
       "option --shard is for the moran model only"},
      {{"ecology", "--merge", "s.json"}, "option --merge is for the moran model only"},
      {{"moran", "--merge", "--shard", "1/2", "s.json"},
       "options --shard and --merge exclude each other"},
      {{"--merge"}, "option --merge needs the shard files"},
      {{"moran", "--merge", "--json", "m.json"}, "option --merge needs the shard files"},
      {{"--merge", "--seed", "2", "s.json"},
       "option --seed cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--rounds=5"},
       "option --rounds cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--continuation=0.5"},
       "option --continuation cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--noise=0"},
       "option --noise cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--payoffs=3,0,5,1"},
       "option --payoffs cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--generations=5"},
       "option --generations cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--mutation=0"},
       "option --mutation cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--runs=5"},
       "option --runs cannot be given with --merge: the shard files hold the settings"},
      {{"--merge", "s.json", "--repetitions=5"},
       "option --repetitions cannot be given with --merge: the shard files hold the settings"},
  };
  // The array converts to a span that carries its length, so a case can be added to the table
  // without a count to update.
  expect_refused(cases);
}

// Covers values outside their range, options that need another option, and limits that appear only
// when values are combined. For the range of --cell-pixels, --frames is given as well, since
// without it the missing companion would be the error.
TEST(EvolveOptionsTest, RefusedSpatialCommandLines) {
  // Two of the limits are on derived numbers. A size of 300 and 60 pixels per cell are each
  // allowed, but 300 x 60 = 18000 is above 16384. The grid with step 1/4 has 5 values for each of
  // 4 probabilities, so 5 x 5 x 5 x 5 = 625 strategies, above the 256 of a GIF. The "nan" for --k
  // matters because every ordered comparison with a NaN is false, so a test for values outside the
  // range would let it through.
  static const refused_line cases[] = {
      {{"ecology", "--size", "10"}, "option --size is for the spatial model only"},
      {{"moran", "--self", "tft", "alld"}, "option --self is for the spatial model only"},
      {{"moran", "--temptation=1.5", "tft", "alld"},
       "option --temptation is for the spatial model only"},
      {{"spatial", "--size", "2"},
       "bad value \"2\" for --size: a whole number from 3 to 4096 is expected"},
      {{"spatial", "--size", "4097"},
       "bad value \"4097\" for --size: a whole number from 3 to 4096 is expected"},
      {{"spatial", "--boundary", "torus"},
       "bad value \"torus\" for --boundary: periodic or fixed is expected"},
      {{"spatial", "--neighbourhood", "hex"},
       "bad value \"hex\" for --neighbourhood: moore or von-neumann is expected"},
      {{"spatial", "--start", "middle"},
       "bad value \"middle\" for --start: random or centre is expected"},
      {{"spatial", "--update", "fast"},
       "bad value \"fast\" for --update: best or fermi is expected"},
      {{"spatial", "--update=fermi", "--k", "0"},
       "bad value \"0\" for --k: a number above 0 and at most 1000000 is expected"},
      {{"spatial", "--update=fermi", "--k", "1000001"},
       "bad value \"1000001\" for --k: a number above 0 and at most 1000000 is expected"},
      {{"spatial", "--update=fermi", "--k", "nan"},
       "bad value \"nan\" for --k: a number above 0 and at most 1000000 is expected"},
      {{"spatial", "--k", "0.5"}, "option --k is for --update fermi only"},
      {{"spatial", "--temptation", "-1"},
       "bad value \"-1\" for --temptation: a number from 0 to 1000000 is expected"},
      {{"spatial", "--temptation", "1.5", "--payoffs", "1,0,1.5,0"},
       "options --temptation and --payoffs exclude each other"},
      {{"spatial", "--start", "centre", "allc", "alld", "tft"},
       "--start centre takes exactly two entries (the sea, then the centre); 3 were given"},
      {{"spatial", "--start", "centre", "allc"},
       "--start centre takes exactly two entries (the sea, then the centre); 1 was given"},
      {{"spatial", "--start", "centre", "allc*9", "alld"},
       "--start centre takes entries without counts: counts are the weights of --start random"},
      {{"spatial", "--every", "5"}, "option --every needs --frames or --animation"},
      {{"spatial", "--cell-pixels", "5"}, "option --cell-pixels needs --frames or --animation"},
      {{"spatial", "--frames", "d", "--cell-pixels", "65"},
       "bad value \"65\" for --cell-pixels: a whole number from 1 to 64 is expected"},
      {{"spatial", "--size=300", "--frames", "d", "--cell-pixels", "60"},
       "--cell-pixels 60 makes pictures 18000 pixels wide; at most 16384 are drawn"},
      {{"spatial", "--animation", "a.gif", "memone-grid:step=1/4"},
       "--animation can show at most 256 strategies (a GIF has 256 colours); 625 were given"},
      {{"spatial", "--mutation", "0.1"}, "option --mutation is for the moran model only"},
      {{"spatial", "--shard", "1/2", "--seed", "1", "--json", "s.json"},
       "option --shard is for the moran model only"},
      {{"spatial", "--frames="}, "option --frames needs a directory name"},
  };
  expect_refused(cases);
}

// Parses once with entries alone and once with the spatial options set. The second line gives
// size, boundary, neighbourhood, start, update, runs and generations values other than the
// defaults checked first, so an option that was read but not stored would show.
TEST(EvolveOptionsTest, SpatialSettings) {
  const evolve_options defaults = parse_evolve_options({"spatial", "allc", "alld"}, 2);
  EXPECT_EQ(evolve_model::spatial, defaults.model);
  EXPECT_EQ(100u, defaults.spatial.size);
  EXPECT_EQ(neighbourhood::moore, defaults.spatial.hood);
  EXPECT_EQ(boundary::periodic, defaults.spatial.edge);
  EXPECT_FALSE(defaults.spatial.self);
  EXPECT_EQ(spatial_start::random, defaults.spatial.start);
  EXPECT_EQ(spatial_update::best, defaults.spatial.update);
  // The spatial model has its own defaults here: the Moran model without mutation starts from
  // default_moran_steps and 1000 runs instead.
  EXPECT_EQ(1000u, defaults.generations);
  EXPECT_EQ(1u, defaults.runs);

  // These options depend on each other, so none can be dropped without a look at the rest: --k
  // needs --update=fermi, --every and --cell-pixels need --frames or --animation, and
  // --start=centre needs exactly two entries without counts. Pictures of 7 x 4 = 28 pixels stay
  // far below the width limit.
  const evolve_options given = parse_evolve_options(
      {"spatial", "--size=7", "--boundary=fixed", "--neighbourhood=von-neumann", "--self",
       "--start=centre", "--update=fermi", "--k=0.25", "--temptation=1.85", "--frames=d",
       "--every=3", "--animation=a.gif", "--cell-pixels=4", "--runs=5", "--generations=9",
       "allc", "alld"},
      2);
  const spatial_settings& lattice = given.spatial;
  EXPECT_EQ(7u, lattice.size);
  EXPECT_EQ(boundary::fixed, lattice.edge);
  EXPECT_EQ(neighbourhood::von_neumann, lattice.hood);
  EXPECT_TRUE(lattice.self);
  EXPECT_EQ(spatial_start::centre, lattice.start);
  EXPECT_EQ(spatial_update::fermi, lattice.update);
  EXPECT_DOUBLE_EQ(0.25, lattice.k);
  EXPECT_EQ("d", lattice.frames_path);
  EXPECT_EQ(3u, lattice.every);
  EXPECT_EQ("a.gif", lattice.animation_path);
  EXPECT_EQ(4u, lattice.cell_pixels);
  EXPECT_EQ(5u, given.runs);
  EXPECT_EQ(9u, given.generations);
  // --temptation sets all four payoffs, not just its own: reward 1, sucker 0 and punishment 0 come
  // with it. This is why it excludes --payoffs.
  const payoff_values& payoffs = given.common.setup.payoffs;
  EXPECT_EQ(1, payoffs.reward);
  EXPECT_EQ(0, payoffs.sucker);
  // Compared exactly, so the stored value must be the very double that the literal 1.85 gives.
  EXPECT_EQ(1.85, payoffs.temptation);
  EXPECT_EQ(0, payoffs.punishment);
  // A weak dilemma has punishment equal to sucker, here both 0, and a temptation above the reward,
  // here 1.85 against 1. The next two checks break one of these conditions each.
  EXPECT_TRUE(is_weak_dilemma(payoffs));
  // The usual payoffs are not weak: the punishment of 1 is above the sucker's 0.
  EXPECT_FALSE(is_weak_dilemma({3, 0, 5, 1}));
  // Punishment equals sucker, but the temptation of 1 does not exceed the reward of 1, so
  // defecting gains nothing.
  EXPECT_FALSE(is_weak_dilemma({1, 0, 1, 0}));
}

TEST(EvolveOptionsTest, EntriesWithCounts) {
  // The count follows the star and an entry without one counts 1. The "--" is no entry itself, so
  // the four words after the model make three entries. In "gtft:g=1/3*2" the star ends the
  // parameter, which leaves g=1/3 and a count of 2.
  const evolve_options options =
      parse_evolve_options({"moran", "tft*9", "alld", "--", "gtft:g=1/3*2"}, 4);
  EXPECT_EQ(evolve_model::moran, options.model);
  // An ASSERT, because the lines below index the entries and would read past the end if there were
  // fewer.
  ASSERT_EQ(3u, options.common.setup.entries.size());
  EXPECT_EQ("tft", options.common.setup.entries[0].name);
  EXPECT_EQ("gtft:g=1/3", options.common.setup.entries[2].name);
  // One count per entry, in the order of the entries; the names above are stored without their
  // counts.
  EXPECT_EQ((std::vector<uint32_t>{9, 1, 2}), options.counts);
}

// A grid's count is each member's; a file's lines carry counts as the
// command line does.
TEST(EvolveOptionsTest, GridsAndFilesWithCounts) {
  // The count after the grid goes to each of its members and is not shared out among them.
  const evolve_options grid =
      parse_evolve_options({"moran", "tft*2", "memone-grid:step=1/2*3", "alld"}, 4);
  // A step of 1/2 gives the values 0, 1/2 and 1 for four probabilities, so 3 x 3 x 3 x 3 = 81
  // members, and with tft before and alld after them 83 entries. The members have indexes 1 to 81.
  ASSERT_EQ(83u, grid.common.setup.entries.size());
  EXPECT_EQ("memone:cc=0,cd=0,dc=0,dd=0", grid.common.setup.entries[1].name);
  EXPECT_EQ("memone:cc=1,cd=1,dc=1,dd=1", grid.common.setup.entries[81].name);
  // Starts with the grid's 3 everywhere, then corrects the two ends: 2 for tft at the front and 1
  // for alld at the back.
  std::vector<uint32_t> counts(83, 3);
  counts.front() = 2;
  counts.back() = 1;
  EXPECT_EQ(counts, grid.counts);

  // The carriage returns, the spaces before the comment and the comment itself must all be gone
  // before the count is read; anything left after the 9 would make it a bad count.
  const test_support::temporary_file file("tft*9   # residents\r\nalld # one invader\r\n");
  // The entries of the file take the place where --entries stands, between pavlov and gtft, so the
  // counts come out as 4, 9, 1, 2.
  const evolve_options from_file =
      parse_evolve_options({"moran", "pavlov*4", "--entries", file.path(), "gtft*2"}, 4);
  ASSERT_EQ(4u, from_file.common.setup.entries.size());
  EXPECT_EQ("tft", from_file.common.setup.entries[1].name);
  EXPECT_EQ("alld", from_file.common.setup.entries[2].name);
  EXPECT_EQ((std::vector<uint32_t>{4, 9, 1, 2}), from_file.counts);

  file.put("tft*9\nalld*0\n");
  // Not a case for expect_refused, since the message begins with the path of the temporary file,
  // known only at run time.
  try {
    parse_evolve_options({"ecology", "--entries", file.path()}, 4);
    ADD_FAILURE() << "a count of 0 accepted";
  } catch (const usage_error& error) {
    // The path and the line number go before the same text that the command line gives for a bad
    // count.
    EXPECT_EQ(file.path() +
                  ":2: bad count \"0\" in \"alld*0\": a whole number from 1 to 1000000 is expected",
              std::string(error.what()));
  }
}

TEST(EvolveOptionsTest, Defaults) {
  // The 0 for the job count must not be taken as it is: the check below expects 1 job. The Moran
  // line further down passes 3 and gets 3.
  const evolve_options ecology = parse_evolve_options({"ecology"}, 0);
  // Without entries the ecology model takes nine of its own, each with a count of 1.
  EXPECT_EQ(9u, ecology.common.setup.entries.size());
  EXPECT_EQ(std::vector<uint32_t>(9, 1), ecology.counts);
  EXPECT_EQ(1000u, ecology.generations);
  EXPECT_EQ(1u, ecology.common.setup.jobs);
  EXPECT_EQ(1u, ecology.runs);
  EXPECT_EQ(30u, parse_evolve_options({"ecology", "--runs=30"}, 0).runs);

  // The defaults depend on the model: the same field generations holds default_moran_steps here
  // and 1000 for ecology.
  const evolve_options moran = parse_evolve_options({"moran", "tft*2", "alld"}, 3);
  EXPECT_EQ(default_moran_steps, moran.generations);
  EXPECT_EQ(1000u, moran.runs);
  EXPECT_EQ(3u, moran.common.setup.jobs);

  // With mutation no run ends by a fixation, and the default number of runs falls from 1000 to 1.
  // The entries are those of the line above, so only --mutation can make the difference.
  const evolve_options mutating =
      parse_evolve_options({"moran", "--mutation=0.01", "tft*2", "alld"}, 3);
  EXPECT_EQ(1u, mutating.runs);
  EXPECT_DOUBLE_EQ(0.01, mutating.mutation);
}

// Values are given both after an equals sign and as the next word, and both forms must be stored
// alike. There is no --rounds, since it excludes --continuation.
TEST(EvolveOptionsTest, EveryOption) {
  const evolve_options options = parse_evolve_options(
      {"moran", "--continuation=0.5", "--noise", "0.1", "--payoffs", "4,0,6,1", "--seed", "7",
       "--jobs", "2", "--csv", "a.csv", "--svg=b.svg", "--json", "-", "--generations", "50",
       "--runs", "20", "--mutation", "1/3", "--summary-csv", "s.csv", "--html", "p.html", "tft",
       "alld"},
      4);
  const run_setup& setup = options.common.setup;
  // Set by --continuation, which makes the length of a match random.
  EXPECT_TRUE(setup.random_length);
  EXPECT_DOUBLE_EQ(0.5, setup.continuation);
  EXPECT_DOUBLE_EQ(0.1, setup.noise);
  // The third number of 4,0,6,1: the order is reward, sucker, temptation, punishment.
  EXPECT_DOUBLE_EQ(6, setup.payoffs.temptation);
  EXPECT_EQ(7u, setup.seed);
  EXPECT_TRUE(options.common.seed_given);
  EXPECT_EQ(2u, setup.jobs);
  EXPECT_EQ("a.csv", options.common.csv_path);
  EXPECT_EQ("b.svg", options.common.svg_path);
  // A lone dash is taken as the value of --json and kept as it is, not read as an option.
  EXPECT_EQ("-", options.common.json_path);
  EXPECT_EQ(50u, options.generations);
  EXPECT_EQ(20u, options.runs);
  // A probability may be written as a fraction, which is divided when it is read.
  EXPECT_DOUBLE_EQ(1.0 / 3, options.mutation);
  EXPECT_EQ("s.csv", options.summary_csv_path);
  EXPECT_EQ("p.html", options.common.html_path);
}

// K/N: shard K from 1 to N, N from 1 to 1000000.
TEST(EvolveOptionsTest, ShardPositions) {
  // The shard is numbered from 1 on the command line and from 0 in the options, so 2/4 is stored
  // as index 1 of count 4. The last case sits on the upper limit.
  static const struct {
    const char* value;
    uint64_t index, count;
  } accepted[] = {
      {"1/1", 0, 1}, {"2/4", 1, 4}, {"4/4", 3, 4}, {"1000000/1000000", 999999, 1000000}};
  for (const auto& c : accepted) {
    // --seed and --json are there because --shard is refused without them; the point of the test
    // is the value alone.
    const evolve_options options = parse_evolve_options(
        {"moran", "--seed", "1", "--json", "s.json", "--shard", c.value, "tft*3", "alld"}, 2);
    EXPECT_TRUE(options.common.sharded) << c.value;
    EXPECT_EQ(c.index, options.common.shard.index) << c.value;
    EXPECT_EQ(c.count, options.common.shard.count) << c.value;
    EXPECT_EQ((std::vector<uint32_t>{3, 1}), options.counts) << c.value;
  }
  // Refused are a shard outside 1 to N, a count of 0 or above the limit, missing parts, and signs,
  // spaces or letters around the digits. 18446744073709551617 is 2^64 + 1, which would wrap to 1
  // in 64 bits and pass as 1/1 if overflow were not noticed.
  for (const char* value : {"0/4", "5/4", "1/0", "1/", "/4", "1", "1/4x", " 1/4", "1/+4", "-1/4",
                            "1/1000001", "1/18446744073709551617", ""}) {
    try {
      parse_evolve_options(
          {"moran", "--seed", "1", "--json", "s.json", "--shard", value, "tft", "alld"}, 2);
      ADD_FAILURE() << "accepted: " << value;
    } catch (const usage_error& error) {
      // The value is quoted exactly as given, so the leading space of " 1/4" must appear in the
      // message. The left side is a std::string, which makes this a comparison of characters.
      EXPECT_EQ("bad value \"" + std::string(value) +
                    "\" for --shard: K/N, shard K from 1 to N of N from 1 to 1000000, is expected",
                error.what());
    }
  }
}

// --merge takes the shard files in place of entries, with or without the
// model word, and the result files and --jobs.
TEST(EvolveOptionsTest, MergeTakesShardFiles) {
  // The two lines differ in the model word, in the order of the options and in the use of "--",
  // and must give the same options.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--merge", "a.json", "tft*3", "--json", "m.json", "--jobs", "3"},
        std::vector<std::string>{"moran", "--json=m.json", "--merge", "a.json", "--jobs=3", "--",
                                 "tft*3"}}) {
    const evolve_options options = parse_evolve_options(arguments, 2);
    // Holds for the first line too, which names no model: --merge implies the Moran model.
    EXPECT_EQ(evolve_model::moran, options.model);
    EXPECT_TRUE(options.common.merge);
    EXPECT_FALSE(options.common.sharded);
    // After --merge a word is a file name and is kept whole, in the order given: "tft*3" is not
    // split into an entry and a count, before "--" or after it.
    EXPECT_EQ((std::vector<std::string>{"a.json", "tft*3"}), options.common.shard_files);
    // Left empty, because the entries and the other settings of the run come from the shard files.
    EXPECT_TRUE(options.common.setup.entries.empty());
    EXPECT_EQ("m.json", options.common.json_path);
    // Unlike --runs or --seed, --jobs is no setting of the run and is allowed with --merge; it
    // replaces the 2 passed in.
    EXPECT_EQ(3u, options.common.setup.jobs);
  }
}

// Without these options a line that names no model is refused, so both must be acted on before the
// model is demanded.
TEST(EvolveOptionsTest, HelpAndVersionNeedNoModel) {
  EXPECT_TRUE(parse_evolve_options({"--help"}, 1).common.show_help);
  EXPECT_TRUE(parse_evolve_options({"--version"}, 1).common.show_version);
}

// Every declared option is in --help and in the manual page, and --help
// shows no other.
TEST(EvolveOptionsTest, HelpAndPageShowTheDeclaredOptions) {
  // No command line is parsed here: the declarations themselves are collected in the line and
  // compared with the two texts.
  evolve_options options;
  evolve_options_given given;
  command_line line;
  declare_evolve_options(line, options, given);
  // Compared with an empty list rather than by its size, so a failure prints the problems found.
  // The path of the manual page is joined from adjacent literals, so the build must define
  // DILEMMA_SOURCE_DIR as a quoted string.
  EXPECT_EQ(std::vector<std::string>{},
            test_support::declaration_problems(line, evolve_help_text(),
                                               DILEMMA_SOURCE_DIR "/man/dilemma-evolve.6"));
}

}  // namespace
}  // namespace dilemma
