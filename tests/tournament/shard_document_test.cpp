// Tests for tournament/shard_document: a shard's results read back as
// written, and every count of a shard file checked against the settings
// before it is used.

#include "tournament/shard_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

// Plays small tournament parts in memory, turns them into shard text and reads them back, with no
// file on disk. The first test compares a part that went through the text with the part played.
// The second edits the parsed JSON of one good document, writes it again so the checksum fits, and
// expects part_of to throw shard_error with an exact message. The third edits the settings alone
// and hands them straight to settings_of. They share small_setup, whose numbers reappear in the
// expected messages, so a change there must be carried through the cases.
constexpr const char* version = "1.0.0";

using shard_json = nlohmann::ordered_json;

// A shard file's members with "run" and "data" as JSON, to change.
struct shard_members {
  // Counted from 1, as in the document, while shard_position counts from 0.
  uint64_t shard, shards;
  // Parsed from the document's text so that a case can change one member by its key; dump() turns
  // them back into text. The ordered JSON type keeps the members in the order they were written.
  shard_json run, data;
};

// The order of the entries matters: tft is entry 0, which the tally cases name, and alld is entry
// 1, which the settings cases overwrite. 7 rounds by 5 repetitions give the 35 in the pair
// messages.
run_setup small_setup() {
  run_setup setup;
  for (const char* name : {"tft", "alld", "random", "gtft:g=1/3"}) {
    setup.entries.push_back(parse_strategy_spec(name));
  }
  setup.rounds = 7;
  setup.repetitions = 5;
  setup.noise = 0.05;
  setup.payoffs = {3, -0.5, 5.25, 1};
  setup.seed = 99;
  setup.jobs = 1;
  return setup;
}

// The program name and version must be those the text was written with, so the tests pass the same
// two when they write.
shard_document document_of(const std::string& text) {
  return parse_shard_document(text, "dilemma-tournament", version);
}

TEST(TournamentShardTest, APartReadsBackAsPlayed) {
  // Two passes cover both kinds of match length and both values of self_play: fixed rounds with
  // self-play, then random length without it.
  for (bool random_length : {false, true}) {
    run_setup setup = small_setup();
    setup.random_length = random_length;
    setup.continuation = 0.8;
    setup.self_play = !random_length;
    const shard_position position{1, 3};
    const round_robin_part part = play_round_robin_part(setup, position);
    const shard_document document =
        document_of(tournament_shards().file_text(setup, position, part, version));
    // Position {1, 3} counts from 0, so the document calls it shard 2 of 3.
    EXPECT_EQ(2u, document.shard);
    EXPECT_EQ(3u, document.shards);

    const run_setup read = tournament_shards().settings_of(document.run);
    // Stops the test on a mismatch, since the loop below would otherwise index past the shorter
    // list.
    ASSERT_EQ(setup.entries.size(), read.entries.size());
    for (size_t e = 0; e < setup.entries.size(); ++e) {
      EXPECT_EQ(setup.entries[e].name, read.entries[e].name);
      EXPECT_TRUE(same_entry(setup.entries[e], read.entries[e]));
    }
    EXPECT_EQ(setup.random_length, read.random_length);
    // Only the length setting in use is compared, because run settings may not give both rounds
    // and a continuation.
    if (random_length) {
      EXPECT_EQ(setup.continuation, read.continuation);
    } else {
      EXPECT_EQ(setup.rounds, read.rounds);
    }
    // Compared exactly, though 0.05 has no exact binary form: the number must be written with
    // enough digits to read back as the same double.
    EXPECT_EQ(setup.noise, read.noise);
    // The four payoffs of small_setup all differ, so a sucker or temptation payoff swapped with
    // another would show here.
    EXPECT_EQ(setup.payoffs.sucker, read.payoffs.sucker);
    EXPECT_EQ(setup.payoffs.temptation, read.payoffs.temptation);
    EXPECT_EQ(setup.self_play, read.self_play);
    EXPECT_EQ(setup.repetitions, read.repetitions);
    EXPECT_EQ(setup.seed, read.seed);

    // Uses the settings read from the text, not the original setup, so the results are checked
    // against what the document itself says.
    const round_robin_part back = tournament_shards().part_of(read, document);
    EXPECT_EQ(part.range.first, back.range.first);
    EXPECT_EQ(part.range.end, back.range.end);
    ASSERT_EQ(part.pairs.size(), back.pairs.size());
    for (size_t p = 0; p < part.pairs.size(); ++p) {
      EXPECT_EQ(part.pairs[p].counts, back.pairs[p].counts) << p;
      // The means are doubles compared for equality, so rounding in the text would fail here.
      EXPECT_EQ(part.pairs[p].row_mean, back.pairs[p].row_mean) << p;
      EXPECT_EQ(part.pairs[p].column_mean, back.pairs[p].column_mean) << p;
      EXPECT_EQ(part.pairs[p].row_wins, back.pairs[p].row_wins) << p;
      EXPECT_EQ(part.pairs[p].draws, back.pairs[p].draws) << p;
    }
    EXPECT_EQ(part.tallies, back.tallies);
  }
}

// A document changed in one place, with a checksum that matches the change,
// as a made-up file would have: each is refused before it is used.
TEST(TournamentShardTest, MadeUpCountsAreRefused) {
  const run_setup setup = small_setup();
  const shard_position position{0, 2};
  const round_robin_part part = play_round_robin_part(setup, position);
  const shard_document good =
      document_of(tournament_shards().file_text(setup, position, part, version));
  // 7 rounds by 5 repetitions make 35, the upper limit in the messages below. Being constexpr, it
  // can be read in a lambda that captures nothing.
  constexpr uint64_t rounds = 7 * 5;  // one pair's rounds over the repetitions

  struct mutation {
    const char* what;
    // A std::function rather than a plain function pointer, because the last case captures setup.
    std::function<void(shard_members&)> change;
    const char* message;
  };
  // Each message also fixes which check speaks first. UINT64_MAX must fail the range check before
  // the counts are added, as the sum could wrap round to a small number. The cases that set a
  // count to 0 need a played count above 0 there; otherwise nothing changes, the document is
  // accepted and the case fails. New entries, noise or seed can upset that.
  const std::vector<mutation> cases = {
      {"another range", [](shard_members& d) { d.data["first_pair"] = 1; },
       "damaged shard file: its pairs are not those of shard 1 of 2"},
      {"the range of another shard count", [](shard_members& d) { d.shards = 3; },
       "damaged shard file: its pairs are not those of shard 1 of 3"},
      {"a pair short", [](shard_members& d) { d.data["pairs"].erase(0); },
       "damaged shard file: \"pairs\" has not one item per pair"},
      {"a pair of eight numbers", [](shard_members& d) { d.data["pairs"][0].erase(8); },
       "damaged shard file: pair 0 is not nine numbers"},
      {"rounds that do not add up", [](shard_members& d) { d.data["pairs"][1][0] = 0; },
       "damaged shard file: pair 1: the rounds do not add up"},
      {"a count beyond the rounds",
       [](shard_members& d) { d.data["pairs"][1][2] = rounds + 1; },
       "damaged shard file: pair 1 is not a whole number from 0 to 35"},
      {"a count that would wrap",
       [](shard_members& d) { d.data["pairs"][1][3] = UINT64_MAX; },
       "damaged shard file: pair 1 is not a whole number from 0 to 35"},
      {"matches that do not add up", [](shard_members& d) { d.data["pairs"][2][6] = 0; },
       "damaged shard file: pair 2: the matches do not add up"},
      {"a mean that is text", [](shard_members& d) { d.data["pairs"][0][7] = "NaN"; },
       "damaged shard file: pair 0 is not a number from -1000000 to 1000000"},
      {"a tally short", [](shard_members& d) { d.data["tallies"].erase(0); },
       "damaged shard file: \"tallies\" has not four counts per entry and repetition"},
      {"no tallies", [](shard_members& d) { d.data["tallies"] = shard_json::array(); },
       "damaged shard file: \"tallies\" has not four counts per entry and repetition"},
      {"a tally that does not add up",
       [](shard_members& d) { d.data["tallies"][0] = d.data["tallies"][0].get<uint64_t>() + 1; },
       "damaged shard file: the tally of entry 0: the rounds do not add up"},
      // tft meets all four entries, itself too, in this shard: 2 x 7 x 4 rounds.
      {"a negative tally", [](shard_members& d) { d.data["tallies"][1] = -1; },
       "damaged shard file: the tally of entry 0 is not a whole number from 0 to 56"},
      {"no pairs", [](shard_members& d) { d.data.erase("pairs"); },
       "damaged shard file: no \"pairs\""},
      // Made-up results that add up but contradict each other.
      {"a mean that is not of its counts",
       [](shard_members& d) { d.data["pairs"][0][7] = -999999; },
       "damaged shard file: pair 0: its means do not follow from its counts"},
      {"counts that are not the tallies'",
       [&setup](shard_members& d) {
         // A reference, so the assignment at the end of this lambda changes the document itself.
         shard_json& pair = d.data["pairs"][0];
         outcome_counts c = {pair[0].get<uint64_t>(), pair[1].get<uint64_t>(),
                             pair[2].get<uint64_t>(), pair[3].get<uint64_t>()};
         // A C-C round made D-D, or the other way, the means made to match.
         if (c.cc > 0) {
           // Moving one round from C-C to D-D keeps the sum at 35, and C-D and D-C stay as they
           // were. The checks within the pair therefore still pass, and only the comparison with
           // the tallies can find the change.
           --c.cc;
           ++c.dd;
         } else {
           ++c.cc;
           // Relies on D-D being above 0 when C-C is 0, since an unsigned count would wrap below
           // zero.
           --c.dd;
         }
         // A double, so that the payoffs are divided without truncation; it hides the whole-number
         // constant of the same name.
         const double rounds = 5.0 * 7;
         // The list is built in full before it replaces the pair, so items 4 to 6 are still the
         // old ones when read. Items 7 and 8 are the row and column means, worked out again from
         // the changed counts.
         pair = {c.cc, c.cd, c.dc, c.dd, pair[4], pair[5], pair[6],
                 row_payoff(setup.payoffs, c) / rounds, column_payoff(setup.payoffs, c) / rounds};
       },
       "damaged shard file: the tallies of entry 0 do not add up to the counts of its pairs"},
  };
  for (const mutation& c : cases) {
    // Parsed afresh for each case, so no change carries over into the next.
    shard_members changed{good.shard, good.shards, shard_json::parse(good.run),
                          shard_json::parse(good.data)};
    c.change(changed);
    // Written and read outside the try block: a shard_error thrown here would end the test as a
    // failure, not pass as the expected refusal.
    const shard_document read = document_of(format_shard_document(
        "dilemma-tournament", version,
        {changed.shard, changed.shards, changed.run.dump(), changed.data.dump()}));
    try {
      tournament_shards().part_of(tournament_shards().settings_of(read.run), read);
      // Reached only when nothing was thrown. It does not stop the test, so the remaining cases
      // still run.
      ADD_FAILURE() << c.what << " was taken";
    } catch (const shard_error& error) {
      EXPECT_STREQ(c.message, error.what()) << c.what;
    }
  }
}

// Settings that no command line gives are refused.
TEST(TournamentShardTest, SettingsNoCommandLineGivesAreRefused) {
  const shard_json good = shard_json::parse(tournament_shards().run_text(small_setup()));
  struct mutation {
    const char* what;
    std::function<void(shard_json&)> change;
    const char* message;
  };
  // Each case spoils one thing and leaves the rest valid: a continuation of 0.5 is fine by itself
  // and is refused only beside the rounds. The unknown-entry message spells out the known
  // strategies in order, so adding or moving a name means changing it too.
  const std::vector<mutation> cases = {
      {"no entries", [](shard_json& r) { r["entries"] = shard_json::array(); },
       "damaged shard file: no entries"},
      {"an unknown entry", [](shard_json& r) { r["entries"][1] = "nice"; },
       "damaged shard file: entries: unknown strategy \"nice\" (known: alld, allc, tft, "
       "pavlov, tf2t, spiteful, random, stochastic, tft-forgive, memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)"},
      {"an entry twice", [](shard_json& r) { r["entries"][1] = "tft"; },
       "damaged shard file: entries: entry \"tft\" given twice"},
      {"an entry that is a number", [](shard_json& r) { r["entries"][1] = 3; },
       "damaged shard file: an entry is not a text"},
      {"no rounds", [](shard_json& r) { r["rounds"] = 0; },
       "damaged shard file: \"rounds\" is not a whole number from 1 to 100000"},
      {"rounds and a continuation", [](shard_json& r) { r["continuation"] = 0.5; },
       "damaged shard file: both \"rounds\" and \"continuation\""},
      {"a continuation of 1",
       [](shard_json& r) {
         // Null stands for rounds not given. With the 7 left in place, the case would meet the
         // message about giving both instead.
         r["rounds"] = nullptr;
         // The upper limit is itself excluded: a match that goes on with chance 1 would never end.
         r["continuation"] = 1.0;
       },
       "damaged shard file: \"continuation\" is not below 1"},
      {"noise above 1", [](shard_json& r) { r["noise"] = 1.5; },
       "damaged shard file: \"noise\" is not a number from 0 to 1"},
      {"three payoffs", [](shard_json& r) { r["payoffs"].erase(3); },
       "damaged shard file: \"payoffs\" is not four numbers"},
      {"no repetitions", [](shard_json& r) { r["repetitions"] = 0; },
       "damaged shard file: \"repetitions\" is not a whole number from 1 to 100000000"},
      {"self-play as a number", [](shard_json& r) { r["self_play"] = 1; },
       "damaged shard file: \"self_play\" is not true or false"},
      {"no seed", [](shard_json& r) { r.erase("seed"); }, "damaged shard file: no \"seed\""},
  };
  for (const mutation& c : cases) {
    // A copy, so the good settings stay unchanged for the next case.
    shard_json run = good;
    c.change(run);
    try {
      tournament_shards().settings_of(run.dump());
      ADD_FAILURE() << c.what << " was taken";
    } catch (const shard_error& error) {
      EXPECT_STREQ(c.message, error.what()) << c.what;
    }
  }
}

}  // namespace
}  // namespace dilemma
