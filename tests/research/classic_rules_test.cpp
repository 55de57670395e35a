// Tests for strategies/classic_rules as the research match plays them: each
// named classic against scripted opponents, its moves worked out by hand
// from the rules as the users are promised them; the rules reading the
// moves as played when noise flips them; the aliases and the memory-one
// presets playing as what they stand for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "research/simulation/match.h"
#include "strategies/memory_one.h"
#include "tests/support/scripted_match.h"

namespace dilemma {
namespace {

using test_support::move_pairs;
using test_support::play_against_pattern;
using test_support::expect_moves;
using test_support::played_moves;
using test_support::scripted_case;

TEST(ClassicRulesTest, MovesAgainstScripts) {
  static const scripted_case cases[] = {
      // 2tft: D after a defection in either of the opponent's two previous
      // moves; round 2 sees only round 1.
      {"2tft", "CDCCCDDCCC", "CCDDCCDDDC"},
      {"2tft", "DCCCC", "CDDCC"},
      {"2tft", "DDDDD", "CDDDD"},
      // hard-tft: three moves back, fewer at the start.
      {"hard-tft", "CDCCCCDCDCCCC", "CCDDDCCDDDDDC"},
      {"hard-tft", "DCCCC", "CDDDC"},
      // forgiving-tf2t forgives once the run of defections ends; the game's
      // tf2t never does.
      {"forgiving-tf2t", "DDCCC", "CCDCC"},
      {"tf2t", "DDCCC", "CCDDD"},
      {"forgiving-tf2t", "DCDDCDCDDC", "CCCCDCCCCD"},
      {"tf2t", "DCDDCDCDDC", "CCCCDDDDDD"},
      {"forgiving-tf2t", "DDDDD", "CCDDD"},
      {"forgiving-tf2t", "DCDCDCDC", "CCCCCCCC"},
      {"tf2t", "DCDCDCDC", "CCCCCCCC"},
      // gradual: the n-th defection that it answers is the opponent's n-th
      // overall (the one in round 13 falls in a punishment and is counted,
      // not answered), each answer followed by two calm rounds.
      {"gradual", "CDCCCCDCCCCDDCCCCCCCCCCC", "CCDCCCCDDCCCDDDCCCCCCCCC"},
      {"gradual", "DDDDDDDDDDDD", "CDCCDDDDCCDD"},
      // A defection in a calm round is not answered after it.
      {"gradual", "CDCDCCCC", "CCDCCCCC"},
      // prober: D, C, C; then D for ever after C, C in rounds 2 and 3 (round 1
      // does not count), else tit for tat.
      {"prober", "CCCCCC", "DCCDDD"},
      {"prober", "DCCDC", "DCCDD"},
      {"prober", "DCDCDDC", "DCCDCDD"},
      {"prober", "CDCCDC", "DCCCCD"},
      {"prober", "CCDCCDC", "DCCDCCD"},
      {"alternator", "DDCCD", "CDCDC"},
      {"alternator", "CCCCCC", "CDCDCD"},
      // soft-majority: C on a tie; hard-majority: D on a tie.
      {"soft-majority", "DCDDCCCDDD", "CDCDDDCCCD"},
      {"soft-majority", "CDCDCD", "CCCCCC"},
      {"soft-majority", "DDDDD", "CDDDD"},
      {"hard-majority", "DCDDCCCDDD", "DDDDDDDCDD"},
      {"hard-majority", "CDCDCD", "DCDCDC"},
      {"hard-majority", "CCCCC", "DCCCC"},
      // handshake: C for ever after an answer of C, D, whatever comes later.
      {"handshake", "CDCCD", "CDCCC"},
      {"handshake", "CDDDD", "CDCCC"},
      {"handshake", "CCCCC", "CDDDD"},
      {"handshake", "DDCCC", "CDDDD"},
      {"handshake", "DCCCC", "CDDDD"},
      {"anti-tft", "CDDCC", "CDCCD"},
      {"anti-tft", "DDDD", "CCCC"},
      {"bully", "CDDCC", "DDCCD"},
      {"bully", "CCCC", "DDDD"},
      // fortress3: 1C->1D, 1D->2D, 2C->1D, 2D->3C, 3C->3C, 3D->1D, open D.
      {"fortress3", "DDCCDCDDDDC", "DDCCCDDDCDD"},
      {"fortress3", "DCDDC", "DDDDC"},
      {"fortress3", "DDDDDD", "DDCDDC"},
      // fortress4: 1C->1D, 1D->2D, 2C->1D, 2D->3D, 3C->1D, 3D->4C, 4C->4C,
      // 4D->1D, open D.
      {"fortress4", "DDDCCDCDDDDC", "DDDCCCDDDDCD"},
      {"fortress4", "DDCDDDD", "DDDDDDC"},
      {"fortress4", "DCDDDD", "DDDDDC"},
      // The memory-one presets where their chances are 0 or 1: firm-but-fair
      // after CC, CD and DC (never DD), zdgtft2 after CC.
      {"firm-but-fair", "CDCCDC", "CCDCCD"},
      {"firm-but-fair", "DCDC", "CDCD"},
      {"zdgtft2", "CCCCC", "CCCCC"},
      // The aliases: win-stay lose-shift opening C, and spiteful.
      {"wsls", "CDDCCDCC", "CCDCCCDD"},
      {"grim", "CCDCC", "CCCDD"},
      {"grudger", "DCCC", "CDDD"},
  };
  match_player player;
  for (const scripted_case& c : cases) expect_moves(player, c);
}

// With every move flipped (noise 1) the opponent plays the opposite of its
// pattern and the entry the opposite of what it chooses; the entry chooses
// from the moves as played. Each expected line is worked out by hand from
// the played moves, so a rule reading the chosen moves fails it.
TEST(ClassicRulesTest, RulesReadTheMovesAsPlayed) {
  static const struct {
    const char* entry;
    const char* pattern;
    const char* own;       // as played
    const char* opponent;  // as played
  } cases[] = {
      // Chooses C, plays D, so chooses C again: D for ever.
      {"alternator", "C", "DDDDDD", "DDDDDD"},
      // Sees C, C, C, D, ...; chooses CCCCDDCC.
      {"2tft", "DDDC", "DDDDCCDD", "CCCDCCCD"},
      // Sees alld; chooses CDCCDDDDCCDD.
      {"gradual", "C", "DCDDCCCCDDCC", "DDDDDDDDDDDD"},
      // Sees C in rounds 2 and 3; chooses DCCDDD.
      {"prober", "D", "CDDCCC", "CCCCCC"},
      // Sees the answer C, D; chooses CDCCCC.
      {"handshake", "DC", "DCDDDD", "CDCDCD"},
      // Sees C, D, C, D: never outnumbered, chooses C throughout.
      {"soft-majority", "DC", "DDDDDD", "CDCDCD"},
      // Sees alld; chooses DDCDDC.
      {"fortress3", "C", "CCDCCD", "DDDDDD"},
      // Sees alld; chooses C throughout.
      {"anti-tft", "C", "DDDD", "DDDD"},
  };
  match_player player;
  for (const auto& c : cases) {
    const strategy_spec entry = parse_strategy_spec(c.entry);
    const int32_t rounds = static_cast<int32_t>(std::string(c.own).size());
    for (bool first_seat : {true, false}) {
      const played_moves moves =
          play_against_pattern(player, entry, c.pattern, rounds, first_seat, 1.0);
      const std::string tag = std::string(c.entry) + " against cycler:" + c.pattern +
                              (first_seat ? "" : ", second seat");
      EXPECT_EQ(c.opponent, moves.opponent) << tag;
      EXPECT_EQ(c.own, moves.own) << tag;
    }
  }
}

TEST(ClassicRulesTest, MemoryOnePresetsParameters) {
  static const struct {
    const char* entry;
    memory_one_probabilities chances;
  } cases[] = {
      {"firm-but-fair", {1.0f, 0.0f, 1.0f, 2.0f / 3, 1.0f}},
      {"zdgtft2", {1.0f, 1.0f / 8, 1.0f, 1.0f / 4, 1.0f}},
  };
  for (const auto& c : cases) {
    const strategy_spec entry = parse_strategy_spec(c.entry);
    EXPECT_EQ(memory_one_code, entry.code) << c.entry;
    EXPECT_EQ(c.chances.cc, entry.memory_one.cc) << c.entry;
    EXPECT_EQ(c.chances.cd, entry.memory_one.cd) << c.entry;
    EXPECT_EQ(c.chances.dc, entry.memory_one.dc) << c.entry;
    EXPECT_EQ(c.chances.dd, entry.memory_one.dd) << c.entry;
    EXPECT_EQ(c.chances.open, entry.memory_one.open) << c.entry;
    EXPECT_FALSE(is_deterministic(entry)) << c.entry;
  }
}

// An alias or a preset plays as what it stands for, move for move and draw
// for draw, with and without noise, in either seat.
TEST(ClassicRulesTest, AliasesAndPresetsPlayAsTheirTargets) {
  static const struct {
    const char* entry;
    const char* target;
  } cases[] = {
      {"wsls", "pavlov"},
      {"wsls", "pavlov:open=C"},
      {"grim", "spiteful"},
      {"grudger", "spiteful"},
      {"firm-but-fair", "memone:cc=1,cd=0,dc=1,dd=2/3,open=C"},
      {"zdgtft2", "memone:cc=1,cd=1/8,dc=1,dd=1/4,open=C"},
  };
  const char* const opponents[] = {"random",  "stochastic", "tft",         "alld",
                                   "gradual", "prober",     "tft-forgive", "extort2"};
  match_player player;
  uint32_t seed_word = 5;
  for (const auto& c : cases) {
    const strategy_spec entry = parse_strategy_spec(c.entry);
    const strategy_spec target = parse_strategy_spec(c.target);
    for (const char* name : opponents) {
      const strategy_spec opponent = parse_strategy_spec(name);
      for (double noise : {0.0, 0.1}) {
        for (bool first_seat : {true, false}) {
          match_conditions conditions;
          conditions.rounds = 300;
          conditions.seed_word = ++seed_word;
          conditions.noise_threshold = noise_threshold(noise);
          conditions.noise_seed = seed_word * 31u;
          move_pairs expected, actual;
          if (first_seat) {
            player.play(target, opponent, conditions, &expected);
            player.play(entry, opponent, conditions, &actual);
          } else {
            player.play(opponent, target, conditions, &expected);
            player.play(opponent, entry, conditions, &actual);
          }
          const std::string tag = std::string(c.entry) + " against " + name +
                                  (noise > 0 ? ", noisy" : "") +
                                  (first_seat ? "" : ", second seat");
          const played_moves want = test_support::letters_of(expected, first_seat);
          const played_moves got = test_support::letters_of(actual, first_seat);
          EXPECT_EQ(want.own, got.own) << tag;
          EXPECT_EQ(want.opponent, got.opponent) << tag;
        }
      }
    }
  }
}

}  // namespace
}  // namespace dilemma
