// Tests for game/match_state: the game's payoffs, their lookup and the move
// histories.

#include "game/match_state.h"

#include <gtest/gtest.h>

#include <string>

namespace dilemma {
namespace {

// The game's payoffs by the rules: 3 each for cooperating together, 0 and
// 5 for cooperating against a defector and defecting against a cooperator,
// 1 each for defecting together; a prisoner's dilemma, T > R > P > S, in
// which taking turns at exploiting pays less than cooperating, 2R > T + S.
TEST(GamePayoffsTest, ThreeZeroFiveOne) {
  const int32_t r = game_payoffs[outcome_of(cooperate, cooperate)];
  const int32_t s = game_payoffs[outcome_of(cooperate, defect)];
  const int32_t t = game_payoffs[outcome_of(defect, cooperate)];
  const int32_t p = game_payoffs[outcome_of(defect, defect)];
  EXPECT_EQ(3, r);
  EXPECT_EQ(0, s);
  EXPECT_EQ(5, t);
  EXPECT_EQ(1, p);
  EXPECT_TRUE(t > r && r > p && p > s);
  EXPECT_GT(2 * r, t + s);
}

// Each pair of moves finds its own entry of the table it is given.
TEST(PayoffOfTest, EachPairOfMovesItsEntry) {
  static const struct {
    int32_t own, opponent, game_score, score;
  } cases[] = {
      {0, 0, 3, 30},
      {0, 1, 0, 31},
      {1, 0, 5, 32},
      {1, 1, 1, 33},
  };
  const payoff_table other = {30, 31, 32, 33};
  for (const auto& c : cases) {
    EXPECT_EQ(c.game_score, payoff_of(game_payoffs, c.own, c.opponent))
        << c.own << " against " << c.opponent;
    EXPECT_EQ(c.score, payoff_of(other, c.own, c.opponent)) << c.own << " against " << c.opponent;
  }
}

std::string slot_text(const move_history& history, int32_t slot) {
  return std::string(history.slots() + (slot - 1) * move_history::slot_length,
                     move_history::slot_length);
}

TEST(MoveHistoryTest, StartsBlank) {
  move_history history;
  const std::string blank(move_history::slot_length, ' ');
  for (int32_t slot : {1, 2, 5000, 9999, 10000}) {
    EXPECT_EQ(blank, slot_text(history, slot)) << "slot " << slot;
  }
  EXPECT_EQ(0, history.defect_count());
  EXPECT_EQ(0, history.cooperate_count());
}

TEST(MoveHistoryTest, RecordPadsLabelToTwentyCharacters) {
  move_history history;
  history.record(1, defect_label);
  history.record(2, cooperate_label);
  history.record(10000, defect_label);
  EXPECT_EQ("Defect              ", slot_text(history, 1));
  EXPECT_EQ("Cooperate           ", slot_text(history, 2));
  EXPECT_EQ("                    ", slot_text(history, 3));
  EXPECT_EQ("Defect              ", slot_text(history, 10000));
  EXPECT_EQ(2, history.defect_count());
  EXPECT_EQ(1, history.cooperate_count());
}

// A slot written again counts only for its new label; a blank or odd label
// counts for neither.
TEST(MoveHistoryTest, CountsFollowRewrittenSlots) {
  move_history history;
  const move_label lower = {'d', 'e', 'f', 'e', 'c', 't', ' ', ' ', ' '};
  history.record(7, defect_label);
  history.record(7, cooperate_label);
  EXPECT_EQ(0, history.defect_count());
  EXPECT_EQ(1, history.cooperate_count());
  history.record(7, blank_label);
  history.record(8, lower);
  EXPECT_EQ(0, history.defect_count());
  EXPECT_EQ(0, history.cooperate_count());
  EXPECT_EQ("defect              ", slot_text(history, 8));
  history.record(8, defect_label);
  EXPECT_EQ(1, history.defect_count());
}

// The listing record's text: one blank, then the first `count` slots as
// they stand, unwritten ones blank.
TEST(MoveHistoryTest, ListingTextIsOneBlankThenTheSlots) {
  move_history history;
  EXPECT_EQ("", history.listing_text(0));
  history.record(1, defect_label);
  history.record(2, cooperate_label);
  const std::string defect_slot = "Defect              ";
  const std::string cooperate_slot = "Cooperate           ";
  const std::string blank_slot(20, ' ');
  EXPECT_EQ("", history.listing_text(0));
  EXPECT_EQ(" " + defect_slot, history.listing_text(1));
  EXPECT_EQ(" " + defect_slot + cooperate_slot, history.listing_text(2));
  EXPECT_EQ(" " + defect_slot + cooperate_slot + blank_slot, history.listing_text(3));

  // A slot written beyond the others leaves blank ones before it.
  history.record(6, defect_label);
  EXPECT_EQ(" " + defect_slot + cooperate_slot + blank_slot + blank_slot + blank_slot +
                defect_slot,
            history.listing_text(6));
  EXPECT_EQ(2, history.defect_count());
  EXPECT_EQ(1, history.cooperate_count());

  // All 10000 slots: 200000 characters after the blank.
  history.record(10000, cooperate_label);
  const std::string_view full = history.listing_text(10000);
  ASSERT_EQ(200001u, full.size());
  EXPECT_EQ(cooperate_slot, full.substr(1 + 9999 * 20));
  EXPECT_EQ(blank_slot, full.substr(1 + 9998 * 20, 20));
}

// Slots read before they are written are blank, and writing them later
// counts them from blank.
TEST(MoveHistoryTest, SlotsReadBeforeTheyAreWritten) {
  move_history history;
  EXPECT_EQ(std::string(4 * 20 + 1, ' '), history.listing_text(4));
  history.record(3, defect_label);
  EXPECT_EQ(1, history.defect_count());
  EXPECT_EQ(std::string(20, ' '), slot_text(history, 2));
  EXPECT_EQ("Defect              ", slot_text(history, 3));
  EXPECT_EQ(std::string(20, ' '), slot_text(history, 9000));
  history.record(9000, cooperate_label);
  EXPECT_EQ(1, history.cooperate_count());
  EXPECT_EQ("Cooperate           ", slot_text(history, 9000));
}

TEST(ViewOfTest, PlayerNumbers) {
  EXPECT_TRUE(is_player(1));
  EXPECT_TRUE(is_player(2));
  for (int32_t player : {0, 3, -1, -2}) EXPECT_FALSE(is_player(player)) << player;
}

}  // namespace
}  // namespace dilemma
