// Tests for the rules written as data (fsm:, lookup:, cycler:) as the
// research match plays them: their moves against scripted opponents worked
// out by hand from the rules as the users are promised them, and each
// family spelling of a named rule playing it move for move over long
// matches, with noise where both read the same played moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "research/simulation/match.h"
#include "tests/support/scripted_match.h"

namespace dilemma {
namespace {

using test_support::letters_of;
using test_support::move_pairs;
using test_support::expect_moves;
using test_support::played_moves;
using test_support::scripted_case;

TEST(FamilyRulesTest, MovesAgainstScripts) {
  static const scripted_case cases[] = {
      // Machines: round 1 plays the opening, every later round the
      // transition for (state, the opponent's previous move).
      {"fsm:1C1C,1D1D", "CDDCD", "CCDDC"},
      {"fsm:open=D,1C1C,1D1D", "CDDCD", "DCDDC"},
      {"fsm:1c1c,1d1d,2C1D", "DDCC", "CDDC"},
      // Starting in state 2: 2C->1C, 1D->2C, 2C->1C, 1D->2C, 2D->2D, 2C->1C.
      {"fsm:start=2,open=D,1C1D,1D2C,2C1C,2D2D", "CDCDDCC", "DCCCCDC"},
      // 1C->2C, 2C->1D, 1D->3D, 3D->1C, 1C->2C, 2D->2C, 2C->1D.
      {"fsm:1C2C,1D3D,2C1D,2D2C,3C3C,3D1C", "CCDDCDCC", "CCDDCCCD"},
      // Lookup tables. Tit for tat, opening C (padded) or D.
      {"lookup:b=1,table=CD", "CDDCD", "CCDDC"},
      {"lookup:b=1,table=CD,open=D", "CDDCD", "DCDDC"},
      // a = b = c = 1: the key is own last, opponent's last, opponent's
      // first, 4 + 2 + 1. Rounds 2 to 8 read keys 7, 5, 1, 7, 7, 5, 3.
      {"lookup:a=1,b=1,c=1,table=CDDCCCDD,open=D", "DCCDDCDC", "DDCDDDCC"},
      // An opening C: keys 4, 2, 4, 0, 2.
      {"lookup:a=1,b=1,c=1,table=CDDCCCDD,open=D", "CDCCDD", "DCDCCD"},
      // a = 2, b = 1, c = 2, open D padded to DC: the key is own two last
      // (oldest first), opponent's last, opponent's first two, so rounds 3
      // to 7 read keys 10101 = 21, 01101 = 13, 10001 = 17, 00001 = 1 and
      // 00101 = 5.
      {"lookup:a=2,b=1,c=2,table=CCDCDDCDCDDCCCDDDCCDCDCDDDCCCDCD,open=D", "CDDCCDC", "DCDCCCD"},
      // The opponent's two last, oldest first: D only after D then C; the
      // opening padded to CC.
      {"lookup:b=2,table=CCDC", "DCDDCDC", "CCDCCDC"},
      // Its own three last, oldest first: D only after D, C, C. From the
      // opening DCC it keeps playing D, C, C.
      {"lookup:a=3,table=CCCCDCCC,open=DCC", "CCCCCCC", "DCCDCCD"},
      {"lookup:a=1,table=DC", "CCCC", "CDCD"},
      // The opponent's first two moves only (handshake).
      {"lookup:c=2,table=DCDD,open=CD", "CDCC", "CDCC"},
      {"lookup:c=2,table=DCDD,open=CD", "CCDD", "CDDD"},
      // No moves in the key: one move for ever, no opening.
      {"lookup:table=D", "CCC", "DDD"},
      // Cycles, by round number.
      {"cycler:CCD", "DDDDDDD", "CCDCCDC"},
      {"cycler:cD", "CCCC", "CDCD"},
      {"cycler:CDCD", "DDDDD", "CDCDC"},
      {"cycler:D", "CCC", "DDD"},
  };
  match_player player;
  for (const scripted_case& c : cases) expect_moves(player, c);
}

struct twin {
  const char* named;
  const char* family;
};

// `a` and `b` in the same seat against `opponent` under the same
// conditions: the same moves, round by round, from either seat.
void expect_same_moves(match_player& player, const twin& t, const char* opponent_name,
                       match_conditions conditions) {
  const strategy_spec a = parse_strategy_spec(t.named);
  const strategy_spec b = parse_strategy_spec(t.family);
  const strategy_spec opponent = parse_strategy_spec(opponent_name);
  for (bool first_seat : {true, false}) {
    move_pairs named, family;
    if (first_seat) {
      player.play(a, opponent, conditions, &named);
      player.play(b, opponent, conditions, &family);
    } else {
      player.play(opponent, a, conditions, &named);
      player.play(opponent, b, conditions, &family);
    }
    const std::string tag = std::string(t.family) + " as " + t.named + " against " + opponent_name +
                            ", seed " + std::to_string(conditions.seed_word) +
                            (first_seat ? "" : ", second seat");
    const played_moves want = letters_of(named, first_seat);
    const played_moves got = letters_of(family, first_seat);
    EXPECT_EQ(want.own, got.own) << tag;
    EXPECT_EQ(want.opponent, got.opponent) << tag;
  }
}

const char* const opponents[] = {
    "random",
    "pavlov",
    "tft",
    "alld",
    "allc",
    "stochastic:y=0.5,p=0.7,q=0.3",
    "tft-forgive:forgive=0.3",
    "gradual",
    "prober",
    "soft-majority",
    "fortress4",
    "handshake",
    "cycler:CCD",
    "lookup:a=1,b=1,c=1,table=CDDCCCDD,open=D",
};

// Rules that read the opponent's played moves, or their own played moves,
// as the family spelling does: the same moves under noise too.
TEST(FamilyRulesTest, FamiliesPlayAsNamedRulesUnderNoise) {
  static const twin twins[] = {
      {"tft", "fsm:1C1C,1D1D"},
      {"tft", "lookup:b=1,table=CD"},
      {"tft:open=D", "fsm:open=D,1C1C,1D1D"},
      {"tft:open=D", "lookup:b=1,table=CD,open=D"},
      {"fortress3", "fsm:start=1,open=D,1C1D,1D2D,2C1D,2D3C,3C3C,3D1D"},
      {"fortress3", "fsm:start=7,open=D,7C7D,7D3D,3C7D,3D5C,5C5C,5D7D"},
      {"fortress4", "fsm:start=1,open=D,1C1D,1D2D,2C1D,2D3D,3C1D,3D4C,4C4C,4D1D"},
      {"spiteful", "fsm:1C1C,1D2D,2C2D,2D2D"},
      // States: the opponent's last move C, D, or C after D.
      {"2tft", "fsm:1C1C,1D2D,2C3D,2D2D,3C1C,3D2D"},
      // States: no D in the last three, or D one, two or three rounds ago.
      {"hard-tft", "fsm:1C1C,1D2D,2C3D,2D2D,3C4D,3D2D,4C1C,4D2D"},
      {"forgiving-tf2t", "lookup:b=2,table=CCCD"},
      {"anti-tft", "lookup:b=1,table=DC"},
      {"bully", "lookup:b=1,table=DC,open=D"},
      {"bully", "fsm:open=D,1C1D,1D1C"},
      {"pavlov", "lookup:a=1,b=1,table=CDDC"},
      {"alternator", "lookup:a=1,table=DC"},
      {"handshake", "lookup:c=2,table=DCDD,open=CD"},
      // The opponent's last move and first three: D for ever after ?CC.
      {"prober", "lookup:b=1,c=3,table=DCCCDCCCDDDDDDDD,open=DCC"},
      {"alld", "cycler:D"},
      {"alld", "lookup:table=D"},
      {"allc", "cycler:C"},
  };
  match_player player;
  for (const twin& t : twins) {
    for (const char* opponent : opponents) {
      for (uint32_t seed : {11u, 12u, 13u}) {
        match_conditions conditions;
        conditions.rounds = 1000;
        conditions.seed_word = seed;
        conditions.noise_threshold = noise_threshold(0.1);
        conditions.noise_seed = match_noise_seed(seed, 1, 2, 3);
        expect_same_moves(player, t, opponent, conditions);
      }
    }
  }
}

// A cycle follows the round number, alternator its own played move: the
// same moves without noise only.
TEST(FamilyRulesTest, CyclesPlayAsNamedRulesWithoutNoise) {
  static const twin twins[] = {
      {"alternator", "cycler:CD"},
      {"alternator", "cycler:CDCDCD"},
      {"alld", "cycler:DDD"},
  };
  match_player player;
  for (const twin& t : twins) {
    for (const char* opponent : opponents) {
      for (uint32_t seed : {21u, 22u}) {
        match_conditions conditions;
        conditions.rounds = 1000;
        conditions.seed_word = seed;
        expect_same_moves(player, t, opponent, conditions);
      }
    }
  }
}

}  // namespace
}  // namespace dilemma
