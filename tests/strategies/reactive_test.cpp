// Tests for strategies/reactive: the six deterministic move rules, alone on
// a hand-set state and over whole games against scripted opponents.

#include "strategies/reactive.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/game_loop.h"
#include "tests/support/fake_console.h"
#include "tests/support/move_letter.h"
#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::fake_console;
using test_support::scripted_draws;
using test_support::move_letter;

// Plays one game through the real loop: `typed` answers both setups and,
// where a player is on Mega Memory (code 9), chooses its moves round by
// round. Returns each player's ten moves as letters.
struct game_moves {
  std::string player1, player2;
};

game_moves play_game(const std::string& typed) {
  fake_console console(typed);
  scripted_draws draws;
  game_loop loop(console.io, draws);
  loop.start_game();
  loop.setup_player(1);
  loop.setup_player(2);
  game_moves moves;
  for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) {
    loop.play_round(i);
    moves.player1 += move_letter(loop.state().choice1);
    moves.player2 += move_letter(loop.state().choice2);
  }
  return moves;
}

// Mega Memory answers for a scripted opponent: 'C' types 0, 'D' types 1.
std::string answers(const std::string& moves) {
  std::string typed;
  for (char m : moves) typed += m == 'D' ? "1\n" : "0\n";
  return typed;
}

TEST(ReactiveGameTest, MoveSequences) {
  static const struct {
    const char* name;
    std::string typed;
    const char* player1;
    const char* player2;
  } cases[] = {
      // Tit for tat against tit for tat: the openings swap every round.
      {"tft(C) vs tft(D)", "3\n0\n3\n1\n", "CDCDCDCDCD", "DCDCDCDCDC"},
      {"tft(D) vs tft(D)", "3\n1\n3\n1\n", "DDDDDDDDDD", "DDDDDDDDDD"},
      {"tft(C) vs alld", "3\n0\n1\n", "CDDDDDDDDD", "DDDDDDDDDD"},
      {"allc vs tft(D)", "2\n3\n1\n", "CCCCCCCCCC", "DCCCCCCCCC"},
      // Pavlov switches after the sucker's payoff and after mutual defection.
      {"pavlov(C) vs alld", "4\n0\n1\n", "CDCDCDCDCD", "DDDDDDDDDD"},
      {"alld vs pavlov(C)", "1\n4\n0\n", "DDDDDDDDDD", "CDCDCDCDCD"},
      {"pavlov(D) vs allc", "4\n1\n2\n", "DDDDDDDDDD", "CCCCCCCCCC"},
      {"allc vs pavlov(D)", "2\n4\n1\n", "CCCCCCCCCC", "DDDDDDDDDD"},
      {"pavlov(C) vs allc", "4\n0\n2\n", "CCCCCCCCCC", "CCCCCCCCCC"},
      {"pavlov(D) vs pavlov(D)", "4\n1\n4\n1\n", "DCCCCCCCCC", "DCCCCCCCCC"},
      // Spiteful never forgives within the game.
      {"spiteful vs D in round 3", "6\n9\n" + answers("CCDCCCCCCC"), "CCCDDDDDDD",
       "CCDCCCCCCC"},
      {"D in round 3 vs spiteful", "9\n6\n" + answers("CCDCCCCCCC"), "CCDCCCCCCC",
       "CCCDDDDDDD"},
      {"spiteful vs D in round 10", "6\n9\n" + answers("CCCCCCCCCD"), "CCCCCCCCCC",
       "CCCCCCCCCD"},
      {"spiteful vs alld", "6\n1\n", "CDDDDDDDDD", "DDDDDDDDDD"},
      // Tit for two tats waits for two defections in a row.
      {"tf2t vs D in rounds 2 and 4", "5\n9\n" + answers("CDCDCCCCCC"), "CCCCCCCCCC",
       "CDCDCCCCCC"},
      {"tf2t vs D in rounds 4 and 5", "5\n9\n" + answers("CCCDDCCCCC"), "CCCCCDDDDD",
       "CCCDDCCCCC"},
      {"D in rounds 4 and 5 vs tf2t", "9\n5\n" + answers("CCCDDCCCCC"), "CCCDDCCCCC",
       "CCCCCDDDDD"},
      {"tf2t vs alld", "5\n1\n", "CCDDDDDDDD", "DDDDDDDDDD"},
      {"allc vs alld", "2\n1\n", "CCCCCCCCCC", "DDDDDDDDDD"},
  };
  for (const auto& c : cases) {
    game_moves moves = play_game(c.typed);
    EXPECT_EQ(c.player1, moves.player1) << c.name;
    EXPECT_EQ(c.player2, moves.player2) << c.name;
  }
}

// The flags are cleared at each game start, so the grudge of one game is not
// carried into the next.
TEST(ReactiveGameTest, SpitefulCooperatesAgainInNextGame) {
  fake_console console("6\n9\n" + answers("CCDCCCCCCC") + "y\n6\n9\n" + answers("CCCCCCCCCC") +
                       "n\n");
  scripted_draws draws;
  game_loop loop(console.io, draws);
  std::string game1, game2;
  for (std::string* moves : {&game1, &game2}) {
    loop.start_game();
    loop.setup_player(1);
    loop.setup_player(2);
    for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) {
      loop.play_round(i);
      *moves += move_letter(loop.state().choice1);
    }
    loop.report_and_ask();
  }
  EXPECT_EQ("CCCDDDDDDD", game1);
  EXPECT_EQ("CCCCCCCCCC", game2);
}

// The rules alone, on a state set by hand.

TEST(ReactiveTest, UnconditionalRulesOverwriteAnyMoveInRoundOne) {
  static const struct {
    const char* name;
    void (*rule)(match_state&, int32_t);
    int32_t written;
  } cases[] = {
      {"alld", alld, 1},
      {"allc", allc, 0},
      {"titfortwotats", titfortwotats, 0},
      {"spiteful", spiteful, 0},
  };
  for (const auto& c : cases) {
    for (int32_t before : {9999, 8888, 0, 1, -7}) {
      match_state state;
      state.choice1 = before;
      state.choice2 = before;
      c.rule(state, 1);
      EXPECT_EQ(c.written, state.choice1) << c.name << " player 1 over " << before;
      EXPECT_EQ(before, state.choice2) << c.name << " player 1 over " << before;
      state.choice1 = before;
      c.rule(state, 2);
      EXPECT_EQ(c.written, state.choice2) << c.name << " player 2 over " << before;
      EXPECT_EQ(before, state.choice1) << c.name << " player 2 over " << before;
    }
  }
}

TEST(ReactiveTest, FlagRulesReadTheOpponentsFlag) {
  static const struct {
    int32_t defected2, twice2, defected1, twice1;
    int32_t spiteful1, tf2t1, spiteful2, tf2t2;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 1, 0, 0, 0},
      {1, 1, 0, 0, 1, 1, 0, 0},
      {0, 0, 1, 1, 0, 0, 1, 1},
      {0, 0, 1, 0, 0, 0, 1, 0},
      // Only the value 1 counts as set.
      {2, 2, -1, -1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    match_state state;
    state.defected1 = c.defected1;
    state.defected2 = c.defected2;
    state.twice1 = c.twice1;
    state.twice2 = c.twice2;
    const std::string tag = "flags " + std::to_string(c.defected1) + std::to_string(c.twice1) +
                            std::to_string(c.defected2) + std::to_string(c.twice2);
    spiteful(state, 1);
    EXPECT_EQ(c.spiteful1, state.choice1) << "spiteful 1, " << tag;
    spiteful(state, 2);
    EXPECT_EQ(c.spiteful2, state.choice2) << "spiteful 2, " << tag;
    titfortwotats(state, 1);
    EXPECT_EQ(c.tf2t1, state.choice1) << "tf2t 1, " << tag;
    titfortwotats(state, 2);
    EXPECT_EQ(c.tf2t2, state.choice2) << "tf2t 2, " << tag;
  }
}

TEST(ReactiveTest, TitForTatCopiesAnyValueFromRoundTwo) {
  for (int32_t opponent : {0, 1, 9999, -3}) {
    match_state state;
    state.choice1 = 5555;
    state.choice2 = 6666;
    state.last1 = opponent;
    state.last2 = opponent;
    titfortat(state, 1, 1);
    titfortat(state, 2, 1);
    EXPECT_EQ(5555, state.choice1) << "round 1, last " << opponent;
    EXPECT_EQ(6666, state.choice2) << "round 1, last " << opponent;
    titfortat(state, 1, 2);
    EXPECT_EQ(opponent, state.choice1) << "player 1, last " << opponent;
    EXPECT_EQ(6666, state.choice2) << "player 1, last " << opponent;
    state.last1 = opponent + 1;
    titfortat(state, 2, 10);
    EXPECT_EQ(opponent + 1, state.choice2) << "player 2, last " << opponent + 1;
  }
}

TEST(ReactiveTest, PavlovTable) {
  static const struct {
    int32_t own_last, own_score, opponent_score, before, move;
  } cases[] = {
      // The four outcomes of the previous round.
      {0, 3, 3, 0, 0},
      {0, 0, 5, 0, 1},
      {1, 5, 0, 1, 1},
      {1, 1, 1, 1, 0},
      // A lower payoff switches the last move, whatever the cell holds.
      {0, 0, 5, 1, 1},
      {1, 0, 5, 1, 0},
      // A last move that is neither 0 nor 1: a lower payoff keeps the cell,
      // mutual defection payoffs still give Cooperate.
      {9999, 0, 5, 9999, 9999},
      {9999, 1, 1, 9999, 0},
      {9999, 5, 0, 9999, 9999},
      // Payoffs outside the table: only the comparison and 1,1 matter.
      {1, 2, 4, 7, 0},
      {0, 4, 2, 7, 7},
  };
  for (const auto& c : cases) {
    const std::string tag = "last " + std::to_string(c.own_last) + " payoffs " +
                            std::to_string(c.own_score) + "," + std::to_string(c.opponent_score);
    match_state state;
    state.choice1 = c.before;
    state.last1 = c.own_last;
    state.score1 = c.own_score;
    state.score2 = c.opponent_score;
    state.choice2 = 4242;
    pavlov(state, 1, 2);
    EXPECT_EQ(c.move, state.choice1) << "player 1, " << tag;
    EXPECT_EQ(4242, state.choice2) << "player 1, " << tag;

    match_state mirrored;
    mirrored.choice2 = c.before;
    mirrored.last2 = c.own_last;
    mirrored.score2 = c.own_score;
    mirrored.score1 = c.opponent_score;
    mirrored.choice1 = 4242;
    pavlov(mirrored, 2, 7);
    EXPECT_EQ(c.move, mirrored.choice2) << "player 2, " << tag;
    EXPECT_EQ(4242, mirrored.choice1) << "player 2, " << tag;
  }
}

TEST(ReactiveTest, PavlovKeepsOpeningMoveInRoundOne) {
  match_state state;
  state.choice1 = 1;
  state.choice2 = 0;
  state.last1 = 1;
  state.last2 = 0;
  state.score1 = 1;
  state.score2 = 1;
  pavlov(state, 1, 1);
  pavlov(state, 2, 1);
  EXPECT_EQ(1, state.choice1);
  EXPECT_EQ(0, state.choice2);
}

TEST(ReactiveTest, OtherPlayerNumbersWriteNothing) {
  for (int32_t player : {0, 3, -1, -2}) {
    match_state state;
    // A state in which every rule would write something new for either player.
    state.choice1 = 7777;
    state.choice2 = 7777;
    state.last1 = 1;
    state.last2 = 1;
    state.score1 = 1;
    state.score2 = 1;
    state.defected1 = state.defected2 = 1;
    state.twice1 = state.twice2 = 1;
    alld(state, player);
    allc(state, player);
    titfortat(state, player, 2);
    pavlov(state, player, 2);
    titfortwotats(state, player);
    spiteful(state, player);
    EXPECT_EQ(7777, state.choice1) << "player " << player;
    EXPECT_EQ(7777, state.choice2) << "player " << player;
  }
}

}  // namespace
}  // namespace dilemma
