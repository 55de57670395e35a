// Tests for strategies/mega_memory, asking through the game's dialogue
// (driver/mega_memory_dialogue): the counts, the dialogue's records and the
// move that each answer stores.

#include "strategies/mega_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "driver/game_loop.h"
#include "driver/mega_memory_dialogue.h"
#include "tests/support/fake_console.h"
#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::fake_console;
using test_support::scripted_draws;
using test_support::line;

// Fills `count_d` slots with "Defect" and `count_c` with "Cooperate", mixed.
void fill(move_history& history, int32_t count_d, int32_t count_c) {
  // Slots are taken from 1 upwards without gaps, defect first, until one count runs out:
  // fill(history, 2, 5) gives D C D C C C C. The next free slot is then count_d + count_c + 1.
  int32_t slot = 1;
  while (count_d > 0 || count_c > 0) {
    if (count_d > 0) history.record(slot++, defect_label), --count_d;
    if (count_c > 0) history.record(slot++, cooperate_label), --count_c;
  }
}

// The text expected for one question, seven records in order: an empty one, the counts, the
// player's prompt and four choices. The counts passed here are those of the opponent's history,
// not of the player's own.
std::string dialogue(int32_t player, int32_t defected, int32_t cooperated) {
  return "\r\n" + line("Your opponent has Defected:  " + std::to_string(defected) +
                       "   Cooperated:  " + std::to_string(cooperated)) +
         line(player == 1 ? "Please select choice for Player1"
                          : "Please select choice for Player2") +
         line("0 --- Cooperate") + line("1 --- Defect") +
         line("3---Play what the opponent has most played") +
         line("4---Play opposite to what the opponent has most played");
}

// The first block spells out every byte, so the format is pinned without the help of dialogue();
// the second holds dialogue() itself to the same output for player 2. Player 1 is shown the counts
// of mem2 (4 and 6), player 2 those of mem1 (2 and 5).
TEST(MegaMemoryTest, ExactRecords) {
  match_state state;
  fill(state.mem1, 2, 5);
  fill(state.mem2, 4, 6);
  {
    fake_console console("0\n");
    mega_memory_dialogue chooser(console.io);
    mega_memory_state memory;
    mega_memory(state, memory, chooser, 1);
    EXPECT_EQ("\r\n"
              " Your opponent has Defected:  4   Cooperated:  6\r\n"
              " Please select choice for Player1\r\n"
              " 0 --- Cooperate\r\n"
              " 1 --- Defect\r\n"
              " 3---Play what the opponent has most played\r\n"
              " 4---Play opposite to what the opponent has most played\r\n",
              console.sink.written);
    // All seven records are out before the answer is read.
    ASSERT_FALSE(console.source.output_at_reads.empty());
    // The length written at the first read equals the final length, so nothing follows the answer
    // either.
    EXPECT_EQ(console.sink.written.size(), console.source.output_at_reads.front());
  }
  {
    fake_console console("0\n");
    mega_memory_dialogue chooser(console.io);
    mega_memory_state memory;
    mega_memory(state, memory, chooser, 2);
    EXPECT_EQ(dialogue(2, 2, 5), console.sink.written);
  }
}

// Equal counts are treated as mostly cooperated: at 5/5, answer 3 stores 0 and answer 4 stores 1.
// Only a strict majority of defections turns this round: at 7/3, answer 3 stores 1 and answer 4
// stores 0.
TEST(MegaMemoryTest, AnswerDecidesTheMove) {
  static const struct {
    int32_t defected, cooperated;
    const char* typed;
    // Wherever a move is to be stored, this differs from it, so a call that stored nothing would
    // fail the case. For the unlisted answers it equals the expected value.
    int32_t before;
    int32_t move;
  } cases[] = {
      {0, 0, "3", 1, 0},       {0, 0, "4", 0, 1},       {5, 5, "3", 1, 0},
      {5, 5, "4", 0, 1},       {7, 3, "3", 0, 1},       {7, 3, "4", 1, 0},
      {3, 7, "3", 1, 0},       {3, 7, "4", 0, 1},       {7, 3, "0", 1, 0},
      {3, 7, "1", 0, 1},       {0, 1, "3", 9999, 0},    {1, 0, "3", 9999, 1},
      // Any other answer leaves the cell as it was.
      {7, 3, "2", 9999, 9999}, {7, 3, "5", 0, 0},       {7, 3, "-1", 1, 1},
      {0, 0, "2", 0, 0},       {3, 7, "9999", 1, 1},    {3, 7, "-3", 9999, 9999},
  };
  for (const auto& c : cases) {
    for (int32_t player : {1, 2}) {
      const std::string tag = "player " + std::to_string(player) + ", counts " +
                              std::to_string(c.defected) + "/" +
                              std::to_string(c.cooperated) + ", answer " + c.typed;
      match_state state;
      // The player's own history holds the opposite counts, which must not
      // be the ones compared.
      fill(player == 1 ? state.mem2 : state.mem1, c.defected, c.cooperated);
      fill(player == 1 ? state.mem1 : state.mem2, c.cooperated, c.defected);
      // The references let one table serve both players: own is the cell the answer may change,
      // other the one that must keep its marker 4242.
      int32_t& own = player == 1 ? state.choice1 : state.choice2;
      int32_t& other = player == 1 ? state.choice2 : state.choice1;
      own = c.before;
      other = 4242;
      fake_console console(std::string(c.typed) + "\n");
      mega_memory_dialogue chooser(console.io);
      mega_memory_state memory;
      mega_memory(state, memory, chooser, player);
      EXPECT_EQ(c.move, own) << tag;
      EXPECT_EQ(4242, other) << tag;
      // Exactly the seven records: nothing more for an unlisted answer.
      EXPECT_EQ(dialogue(player, c.defected, c.cooperated), console.sink.written) << tag;
    }
  }
}

// The counts as a scan of every slot, comparing with blank padding.
int32_t scan(const move_history& history, std::string_view label) {
  // Slots have a fixed width, so the label is padded to it and the whole slot compared. A label
  // with other case or a leading blank therefore does not match.
  std::string padded(label);
  padded.resize(move_history::slot_length, ' ');
  int32_t count = 0;
  for (int32_t k = 0; k < move_history::slot_count; ++k) {
    if (std::string_view(history.slots() + k * move_history::slot_length,
                         move_history::slot_length) == padded) {
      ++count;
    }
  }
  return count;
}

// Compares the four sums with a full scan and then with totals worked out by hand, so that an
// error shared by the count and the scan would still show.
TEST(MegaMemoryTest, CountsEqualAScanOfAllSlots) {
  match_state state;
  // Near misses of the two labels: this one differs in case only, the next is shifted by one
  // blank. Each replaces a slot that did count, so it must lower a sum by one.
  const move_label lower = {'c', 'o', 'o', 'p', 'e', 'r', 'a', 't', 'e'};
  const move_label shifted = {' ', 'D', 'e', 'f', 'e', 'c', 't', ' ', ' '};
  for (int32_t slot = 1; slot <= 3000; ++slot) {
    state.mem1.record(slot, slot % 3 == 0 ? defect_label : cooperate_label);
    state.mem2.record(slot, slot % 7 == 0 ? cooperate_label : defect_label);
  }
  // Rewritten, odd and far slots, the last one included.
  state.mem1.record(3, cooperate_label);
  state.mem1.record(4, blank_label);
  state.mem1.record(5, lower);
  state.mem2.record(6, shifted);
  state.mem1.record(10000, defect_label);
  state.mem2.record(10000, cooperate_label);
  state.mem2.record(9999, defect_label);

  fake_console console("7\n");
  mega_memory_dialogue chooser(console.io);
  mega_memory_state memory;
  state.choice1 = state.choice2 = 4242;
  // Player 3 gets the counting alone, without the dialogue.
  mega_memory(state, memory, chooser, 3);
  EXPECT_EQ(scan(state.mem1, "Defect"), memory.sum_mem1_d);
  EXPECT_EQ(scan(state.mem1, "Cooperate"), memory.sum_mem1_c);
  EXPECT_EQ(scan(state.mem2, "Defect"), memory.sum_mem2_d);
  EXPECT_EQ(scan(state.mem2, "Cooperate"), memory.sum_mem2_c);
  // Worked out by hand: mem1 has 1000 multiples of 3 among 1..3000, less
  // slot 3, plus slot 10000; 2000 others, less slots 4 and 5, plus slot 3.
  EXPECT_EQ(1000, memory.sum_mem1_d);
  EXPECT_EQ(1999, memory.sum_mem1_c);
  // Of 1..3000, 428 are multiples of 7, which leaves 2572 defections; slot 6 is lost to the
  // shifted label and slot 9999 is added.
  EXPECT_EQ(2572 - 1 + 1, memory.sum_mem2_d);
  // The 428 multiples of 7 and slot 10000.
  EXPECT_EQ(428 + 1, memory.sum_mem2_c);
  // A player other than 1 or 2 only counts: no record, no read, no move.
  EXPECT_EQ("", console.sink.written);
  EXPECT_TRUE(console.source.output_at_reads.empty());
  EXPECT_EQ(4242, state.choice1);
  EXPECT_EQ(4242, state.choice2);
}

TEST(MegaMemoryTest, EveryCallCountsBothHistories) {
  match_state state;
  fill(state.mem1, 3, 1);
  fill(state.mem2, 2, 8);
  fake_console console("0\n0\n");
  mega_memory_dialogue chooser(console.io);
  mega_memory_state memory;
  // Values no count can have: sums that were added to instead of replaced would come out 5 too
  // low.
  memory.sum_mem1_d = memory.sum_mem1_c = memory.sum_mem2_d = memory.sum_mem2_c = -5;
  mega_memory(state, memory, chooser, 2);
  EXPECT_EQ(3, memory.sum_mem1_d);
  EXPECT_EQ(1, memory.sum_mem1_c);
  EXPECT_EQ(2, memory.sum_mem2_d);
  EXPECT_EQ(8, memory.sum_mem2_c);
  // The first slot after the four that fill() used. The second call must see it, and must not add
  // to the sums of the first.
  state.mem1.record(5, defect_label);
  mega_memory(state, memory, chooser, 1);
  EXPECT_EQ(4, memory.sum_mem1_d);
  EXPECT_EQ(2, memory.sum_mem2_d);
}

// In the game, the counts cover the completed rounds and not the current one.
TEST(MegaMemoryGameTest, RoundFourSeesThreeCooperations) {
  // The first two lines are the players' choices at setup, the three zeros player 1's answers in
  // rounds 1 to 3, and the 3 the answer in round four, which with counts 0/3 means cooperate.
  fake_console console("9\n2\n0\n0\n0\n3\n");
  scripted_draws draws;
  game_loop loop(console.io, draws);
  loop.start_game();
  loop.setup_player(1);
  loop.setup_player(2);
  for (int32_t i = 1; i <= 3; ++i) loop.play_round(i);
  // Drops the output of setup and the earlier rounds, so that only round four is compared.
  console.sink.written.clear();
  loop.play_round(4);
  EXPECT_EQ(dialogue(1, 0, 3) +
                line("Player1 score= 3 ( Cooperate), player2 score= 3 ( Cooperate),i= 4"),
            console.sink.written);
}

TEST(MegaMemoryGameTest, BothPlayersInRoundOneOfTheRun) {
  // Both players choose 9, so each round asks twice, player 1 first. Player 1 answers 1, defect;
  // player 2 answers 4, which at 0/0 is the opposite of cooperate, also defect.
  fake_console console("9\n9\n1\n4\n");
  scripted_draws draws;
  game_loop loop(console.io, draws);
  loop.start_game();
  loop.setup_player(1);
  loop.setup_player(2);
  console.sink.written.clear();
  loop.play_round(1);
  // Player 2 is still shown 0/0 although player 1 has already chosen to defect in this round.
  EXPECT_EQ(dialogue(1, 0, 0) + dialogue(2, 0, 0) +
                line("Player1 score= 1 ( Defect   ), player2 score= 1 ( Defect   ),i= 1"),
            console.sink.written);
}

}  // namespace
}  // namespace dilemma
