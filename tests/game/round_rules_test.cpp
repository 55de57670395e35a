// Tests for game/round_rules: the settle step that the game and the
// tournament share, worked out from the round rules, and the game's round
// around it.

#include "game/round_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace dilemma {
namespace {

// A table whose entries are all different shows which one was taken:
// cooperate-cooperate, cooperate-defect, defect-cooperate, defect-defect.
constexpr payoff_table distinct_payoffs = {30, 31, 32, 33};

std::string moves_tag(int32_t move1, int32_t move2) {
  return std::to_string(move1) + " and " + std::to_string(move2);
}

std::string slot_text(const move_history& history, int32_t slot) {
  return std::string(history.slots() + (slot - 1) * move_history::slot_length, label_length);
}

// Each player scores its own move against the other's, by whichever table
// it is given; both moves become the last moves, and a move 1 is a
// defection, the second running after a last move 1. Moves known to be 0
// or 1 settle alike.
TEST(SettleMovesTest, EachPairOfMoves) {
  static const struct {
    int32_t move1, move2;
    int32_t game1, game2;  // by the game's payoffs
    int32_t distinct1, distinct2;
  } cases[] = {
      {0, 0, 3, 3, 30, 30},
      {0, 1, 0, 5, 31, 32},
      {1, 0, 5, 0, 32, 31},
      {1, 1, 1, 1, 33, 33},
  };
  for (const auto& c : cases) {
    for (const payoff_table* pay : {&game_payoffs, &distinct_payoffs}) {
      for (int32_t last : {cooperate, defect}) {
        for (bool known : {false, true}) {
          const bool game = pay == &game_payoffs;
          const std::string tag = moves_tag(c.move1, c.move2) + (game ? "" : ", distinct payoffs") +
                                  ", last " + std::to_string(last) + (known ? ", known 0 or 1" : "");
          match_state state;
          state.choice1 = c.move1;
          state.choice2 = c.move2;
          state.last1 = state.last2 = last;
          if (known) {
            settle_moves<move_values::zero_or_one>(state, *pay);
          } else {
            settle_moves(state, *pay);
          }
          EXPECT_EQ(game ? c.game1 : c.distinct1, state.score1) << tag;
          EXPECT_EQ(game ? c.game2 : c.distinct2, state.score2) << tag;
          EXPECT_EQ(c.move1, state.last1) << tag;
          EXPECT_EQ(c.move2, state.last2) << tag;
          EXPECT_EQ(c.move1 == defect ? 1 : 0, state.defected1) << tag;
          EXPECT_EQ(c.move2 == defect ? 1 : 0, state.defected2) << tag;
          EXPECT_EQ(c.move1 == defect && last == defect ? 1 : 0, state.twice1) << tag;
          EXPECT_EQ(c.move2 == defect && last == defect ? 1 : 0, state.twice2) << tag;
        }
      }
    }
  }
}

// A move other than 0 or 1 looks nothing up: both players score the
// latest payoff found, player 2's of the round before. It is no defection,
// yet it becomes the last move; the other player's 1 still is a
// defection, here its second running.
TEST(SettleMovesTest, MoveOtherThanZeroOrOne) {
  static const struct {
    int32_t move1, move2;
  } cases[] = {
      {9999, 0}, {0, 9999}, {1, 8888}, {9999, 1}, {2, 1}, {3, 3}, {-1, 0}, {8888, 9999},
  };
  for (const auto& c : cases) {
    const std::string tag = moves_tag(c.move1, c.move2);
    match_state state;
    state.score1 = 5;
    state.score2 = 7;
    state.last1 = state.last2 = defect;
    state.choice1 = c.move1;
    state.choice2 = c.move2;
    settle_moves(state, distinct_payoffs);
    EXPECT_EQ(7, state.score1) << tag;
    EXPECT_EQ(7, state.score2) << tag;
    EXPECT_EQ(c.move1, state.last1) << tag;
    EXPECT_EQ(c.move2, state.last2) << tag;
    const int32_t defected1 = c.move1 == defect ? 1 : 0;
    const int32_t defected2 = c.move2 == defect ? 1 : 0;
    EXPECT_EQ(defected1, state.defected1) << tag;
    EXPECT_EQ(defected2, state.defected2) << tag;
    EXPECT_EQ(defected1, state.twice1) << tag;
    EXPECT_EQ(defected2, state.twice2) << tag;
  }
}

// A last move other than 1 is no defection, so no second one running;
// either player, the other cooperating.
TEST(SettleMovesTest, LastMovesOtherThanZeroOrOne) {
  static const struct {
    int32_t last, move, defected, twice;
  } cases[] = {
      {9999, defect, 1, 0},
      {3, defect, 1, 0},
      {-1, defect, 1, 0},
      {defect, 9999, 0, 0},
      {9999, 9999, 0, 0},
  };
  for (const auto& c : cases) {
    for (int32_t player : {1, 2}) {
      const std::string tag = "last " + std::to_string(c.last) + ", move " +
                              std::to_string(c.move) + ", player " + std::to_string(player);
      match_state state;
      (player == 1 ? state.last1 : state.last2) = c.last;
      (player == 1 ? state.choice1 : state.choice2) = c.move;
      settle_moves(state, game_payoffs);
      EXPECT_EQ(c.defected, player == 1 ? state.defected1 : state.defected2) << tag;
      EXPECT_EQ(c.twice, player == 1 ? state.twice1 : state.twice2) << tag;
      EXPECT_EQ(0, player == 1 ? state.defected2 : state.defected1) << tag;
      EXPECT_EQ(0, player == 1 ? state.twice2 : state.twice1) << tag;
    }
  }
}

// The flags stay set for the rest of the game, whatever is played. The
// next game starts them clear, and its first defection is not the second
// running after the previous game's last one.
TEST(SettleMovesTest, FlagsLastTheGame) {
  match_state state;
  game_tally tally;
  begin_game(state, tally);
  const int32_t moves[] = {defect, defect, cooperate, cooperate, 9999, defect};
  for (int32_t move : moves) {
    state.choice1 = state.choice2 = move;
    settle_moves(state, game_payoffs);
  }
  EXPECT_EQ(1, state.defected1);
  EXPECT_EQ(1, state.twice1);
  EXPECT_EQ(1, state.defected2);
  EXPECT_EQ(1, state.twice2);
  begin_game(state, tally);
  EXPECT_EQ(0, state.defected1);
  EXPECT_EQ(0, state.twice1);
  EXPECT_EQ(0, state.defected2);
  EXPECT_EQ(0, state.twice2);
  state.choice1 = state.choice2 = defect;
  settle_moves(state, game_payoffs);
  EXPECT_EQ(1, state.defected1);
  EXPECT_EQ(0, state.twice1);
  EXPECT_EQ(1, state.defected2);
  EXPECT_EQ(0, state.twice2);
}

// A game of five rounds, worked out by hand: the labels, the histories,
// the payoffs and the totals that the round lines and the report show.
// Player 1 plays D D C C then 9999, player 2 C D D C C.
TEST(SettleRoundTest, AGameByHand) {
  static const struct {
    int32_t move1, move2;
    const char *label1, *label2;
    int32_t score1, score2;
  } rounds[] = {
      {defect, cooperate, "Defect   ", "Cooperate", 5, 0},
      {defect, defect, "Defect   ", "Defect   ", 1, 1},
      {cooperate, defect, "Cooperate", "Defect   ", 0, 5},
      {cooperate, cooperate, "Cooperate", "Cooperate", 3, 3},
      // 9999 keeps the label and both payoffs repeat the last one found.
      {9999, cooperate, "Cooperate", "Cooperate", 3, 3},
  };
  match_state state;
  game_tally tally;
  restart_run(state, tally);
  begin_game(state, tally);
  int32_t mega = 1;
  int32_t i = 1;
  int32_t total1 = 0, total2 = 0;
  for (const auto& r : rounds) {
    const std::string tag = "round " + std::to_string(i);
    state.choice1 = r.move1;
    state.choice2 = r.move2;
    settle_round(state, tally, &mega);
    total1 += r.score1;
    total2 += r.score2;
    EXPECT_EQ(r.label1, std::string(tally.label1.data(), label_length)) << tag;
    EXPECT_EQ(r.label2, std::string(tally.label2.data(), label_length)) << tag;
    EXPECT_EQ(r.label1, slot_text(state.mem1, i)) << tag;
    EXPECT_EQ(r.label2, slot_text(state.mem2, i)) << tag;
    EXPECT_EQ(r.score1, state.score1) << tag;
    EXPECT_EQ(r.score2, state.score2) << tag;
    EXPECT_EQ(total1, tally.total1) << tag;
    EXPECT_EQ(total2, tally.total2) << tag;
    EXPECT_EQ(total1 + total2, tally.total_sum) << tag;
    ++i;
  }
  EXPECT_EQ(12, tally.total1);
  EXPECT_EQ(12, tally.total2);
  EXPECT_EQ(6, mega);
  // D D for player 1 in rounds 1 and 2, for player 2 in rounds 2 and 3.
  EXPECT_EQ(1, state.twice1);
  EXPECT_EQ(1, state.twice2);
  EXPECT_EQ(2, state.mem1.defect_count());
  EXPECT_EQ(3, state.mem1.cooperate_count());
}

// The histories take the round at slot *mega and move it on, up to the
// last slot; beyond it, and without a slot, the round is played unrecorded.
TEST(SettleRoundTest, HistorySlots) {
  static const struct {
    bool has_slot;
    int32_t mega, mega_after, defects;
  } cases[] = {
      {true, 1, 2, 1},
      {true, move_history::slot_count, move_history::slot_count + 1, 1},
      {true, move_history::slot_count + 1, move_history::slot_count + 1, 0},
      {false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string tag = c.has_slot ? "slot " + std::to_string(c.mega) : "no slot";
    match_state state;
    game_tally tally;
    state.choice1 = defect;
    state.choice2 = cooperate;
    int32_t mega = c.mega;
    settle_round(state, tally, c.has_slot ? &mega : nullptr);
    EXPECT_EQ(c.mega_after, mega) << tag;
    EXPECT_EQ(c.defects, state.mem1.defect_count()) << tag;
    EXPECT_EQ(c.defects, state.mem2.cooperate_count()) << tag;
    EXPECT_EQ(5, tally.total1) << tag;
    EXPECT_EQ(0, tally.total2) << tag;
  }
}

// A fresh run puts back the moves, the latest payoffs and the labels that
// carry over between games; a game start the totals, the flags and the
// last moves.
TEST(SettleRoundTest, RunAndGameStarts) {
  match_state state;
  game_tally tally;
  state.choice1 = state.choice2 = defect;
  settle_round(state, tally, nullptr);
  begin_game(state, tally);
  EXPECT_EQ(0, tally.total1);
  EXPECT_EQ(0, tally.total2);
  EXPECT_EQ(cooperate, state.last1);
  EXPECT_EQ(defect, state.choice1);
  EXPECT_EQ(1, state.score2);
  EXPECT_EQ("Defect   ", std::string(tally.label2.data(), label_length));
  restart_run(state, tally);
  EXPECT_EQ(cooperate, state.choice1);
  EXPECT_EQ(cooperate, state.last2);
  EXPECT_EQ(0, state.score1);
  EXPECT_EQ(0, state.score2);
  EXPECT_EQ(blank_label, tally.label1);
  EXPECT_EQ(blank_label, tally.label2);
}

}  // namespace
}  // namespace dilemma
