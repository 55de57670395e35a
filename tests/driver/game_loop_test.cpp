// Tests for driver/game_loop: flags, histories, totals and the round line
// over whole games, with scripted typing and scripted draws.

#include "driver/game_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/catalogue.h"
#include "tests/support/fake_console.h"
#include "tests/support/move_letter.h"
#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::fake_console;
using test_support::scripted_draws;
using test_support::line;
using test_support::move_letter;

// Holds one test's console, draws and loop. The loop is built from console.io and draws, so both
// must stay declared above it: members are constructed in declaration order, whatever the
// initializer list says.
struct session {
  // `typed` must hold the answers to the whole test in the order they are asked, across several
  // games if need be; `scripted` lists the random draws the same way.
  explicit session(std::string typed, std::initializer_list<float> scripted = {})
      : console(std::move(typed)), draws(scripted), loop(console.io, draws) {}

  // One game as play_games() runs it; true when the user asked for another.
  bool play_game() {
    // Setup runs for player 1 before player 2 because both read from the same typed text; swapping
    // the calls would hand each the other's answers.
    loop.start_game();
    loop.setup_player(1);
    loop.setup_player(2);
    loop.write_header();
    for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) loop.play_round(i);
    return loop.report_and_ask();
  }

  // Slots count from 1, so slot k starts at (k - 1) * slot_length: with 20 characters a slot, slot
  // 11 covers offsets 200 to 219. The explicit length keeps the trailing blanks in the comparison.
  std::string slot(const move_history& history, int32_t k) const {
    return std::string(history.slots() + (k - 1) * move_history::slot_length,
                       move_history::slot_length);
  }

  fake_console console;
  scripted_draws draws;
  game_loop loop;
};

// Labels are padded to the full 20 characters of a slot, since slots are compared whole.
const std::string defect_slot = "Defect              ";
const std::string cooperate_slot = "Cooperate           ";
const std::string blank_slot(20, ' ');

// Labels go in as given, so callers pad "Defect" to the nine characters of "Cooperate" themselves.
std::string round_line(int32_t score1, const char* label1, int32_t score2, const char* label2,
                       int32_t i) {
  return line("Player1 score= " + std::to_string(score1) + " ( " + label1 +
              "), player2 score= " + std::to_string(score2) + " ( " + label2 +
              "),i= " + std::to_string(i));
}

// The sum is a parameter of its own, not total1 + total2, so a test states the value it expects.
std::string report(int32_t total1, int32_t total2, int32_t sum) {
  return line(">>>Player1 Total Score=  " + std::to_string(total1)) +
         line(">>>Player2 Total Score=  " + std::to_string(total2)) +
         line(">>>Sum of Player1 and Player2 Total Score=  " + std::to_string(sum)) +
         line("----------------------------------------------------") +
         line("type 'y' to run again, otherwise type any key to exit");
}

// Title, 11 menu lines and separator make 13 records; the listing test relies on that count to
// skip a question. Menu texts come from the catalogue, so a comparison checks which entries are
// written and in what order, not their wording.
std::string strategy_question(int32_t player) {
  std::string text = line(player == 1 ? "Please Choose Strategy for player1"
                                      : "Please Choose Strategy for player2");
  for (int32_t code = first_menu_code; code <= last_menu_code; ++code) {
    text += line(catalogue_entry_for(code).menu_line);
  }
  return text + line("--------------------------------");
}

std::string header(const char* name1, const char* name2) {
  // Pads the name to 80 characters. The subtraction is unsigned, so a name must not be longer than
  // that.
  auto field = [](std::string name) { return line(name + std::string(80 - name.size(), ' ')); };
  return line("----------------------------------------------------") + "\r\n" +
         line("Player1 Strategy:") + field(name1) + "\r\n" + line("Player2 Strategy:") +
         field(name2) + "\r\n";
}

// Mega Memory answers for a scripted player: 'C' types 0, 'D' types 1.
std::string answers(const std::string& moves) {
  std::string typed;
  for (char m : moves) typed += m == 'D' ? "1\n" : "0\n";
  return typed;
}

// Both flags stay set once raised, until the game ends. The second needs two defections in a row:
// CDCDCDCDCD defects five times and never raises it, while DCDCCCCCDD raises the first after round
// 1 and the second only after round 10.
TEST(GameLoopTest, DefectionFlags) {
  static const struct {
    int32_t player;      // the scripted player; the other always cooperates
    const char* moves;
    int32_t defected_from;  // first round after which the flag is set; 0: never
    int32_t twice_from;
  } cases[] = {
      {1, "CCDDCCCCCC", 3, 4},  {1, "CCCCCCCCCD", 10, 0}, {1, "CDCDCDCDCD", 2, 0},
      {1, "CCCCCCCCDD", 9, 10}, {1, "DDDDDDDDDD", 1, 2},  {1, "CCCCCCCCCC", 0, 0},
      {1, "DCCCCCCCCC", 1, 0},  {2, "CCDDCCCCCC", 3, 4},  {2, "CCCCCCCCCD", 10, 0},
      {2, "DCDCCCCCDD", 1, 10},
  };
  for (const auto& c : cases) {
    const std::string tag = "player " + std::to_string(c.player) + " plays " + c.moves;
    // Code 9 is the scripted player and 2 the cooperator. The two menu answers come first, in
    // player order, then one move for each round, then the "n" that report_and_ask() reads.
    session s((c.player == 1 ? "9\n2\n" : "2\n9\n") + answers(c.moves) + "n\n");
    s.loop.start_game();
    s.loop.setup_player(1);
    s.loop.setup_player(2);
    for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) {
      s.loop.play_round(i);
      const match_state& state = s.loop.state();
      const int32_t defected = c.player == 1 ? state.defected1 : state.defected2;
      const int32_t twice = c.player == 1 ? state.twice1 : state.twice2;
      const bool want_defected = c.defected_from != 0 && i >= c.defected_from;
      const bool want_twice = c.twice_from != 0 && i >= c.twice_from;
      EXPECT_EQ(want_defected ? 1 : 0, defected) << tag << ", after round " << i;
      EXPECT_EQ(want_twice ? 1 : 0, twice) << tag << ", after round " << i;
      // The cooperator's flags must stay 0, which catches a defection booked to the wrong player.
      EXPECT_EQ(0, c.player == 1 ? state.defected2 : state.defected1) << tag << ", round " << i;
      EXPECT_EQ(0, c.player == 1 ? state.twice2 : state.twice1) << tag << ", round " << i;
    }
    // Against a cooperator a defection earns 5 and costs the cooperator 3.
    int32_t d = 0;
    for (const char* m = c.moves; *m != '\0'; ++m) d += *m == 'D';
    // CCDDCCCCCC has d = 2, so the scripted player gets 5 * 2 + 3 * 8 = 34, the cooperator 24, and
    // the sum is 58.
    const int32_t scripted = 5 * d + 3 * (10 - d);
    const int32_t other = 3 * (10 - d);
    s.console.sink.written.clear();
    EXPECT_FALSE(s.loop.report_and_ask()) << tag;
    EXPECT_EQ(c.player == 1 ? report(scripted, other, scripted + other)
                            : report(other, scripted, scripted + other),
              s.console.sink.written)
        << tag;
  }
}

// The listing (menu code 10) shows every recorded round of both players,
// whichever player asks, and asks the same player again; before the first
// round both lines are empty. Each listing line is one write of its text and
// one of CR LF, like every record; an empty one is CR LF alone.
TEST(GameLoopTest, ListingShowsEveryRecordedRound) {
  // Builds the expected writes one by one: for each player the title record, the listing line and
  // an empty record. With no moves the listing line has no text write, so two empty listings give
  // 8 writes and two filled ones 10.
  auto listing = [](const std::string& text1, const std::string& text2) {
    std::vector<std::string> offers;
    for (const auto& [title, text] : {std::pair{" Player1 All the previous Moves", text1},
                                      std::pair{" Player2 All the previous Moves", text2}}) {
      offers.insert(offers.end(), {title, "\r\n"});
      if (!text.empty()) offers.push_back(text);
      offers.insert(offers.end(), {"\r\n", "\r\n"});
    }
    return offers;
  };
  // After the question, the 11 menu lines and the separator, two writes each.
  constexpr size_t question_writes = 2 * 13;
  // Skips the question that precedes the listing and returns `count` writes plus one more, the
  // start of the repeated question, which shows that the same player is asked again.
  auto listed = [&](const std::vector<std::string>& offers, size_t count) {
    // Too little output gives an empty vector instead of reading past the end; the comparison then
    // fails, as `want` is never empty.
    if (offers.size() < question_writes + count + 1) return std::vector<std::string>{};
    return std::vector<std::string>(offers.begin() + question_writes,
                                    offers.begin() + question_writes + count + 1);
  };

  // Player 2 lists before any round; after one game of ALLD against ALLC,
  // player 1 lists.
  session s("1\n10\n2\ny\n10\n2\n1\nn\n");
  s.loop.start_game();
  s.loop.setup_player(1);
  // Cleared between the two setups, so that the writes begin with player 2's own question, as
  // listed() assumes.
  s.console.sink.offers.clear();
  s.loop.setup_player(2);
  std::vector<std::string> want = listing("", "");
  want.push_back(" Please Choose Strategy for player2");
  // `want` already ends with the repeated title, which listed() adds to its count, hence the minus
  // one.
  EXPECT_EQ(want, listed(s.console.sink.offers, want.size() - 1));

  s.loop.write_header();
  for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) s.loop.play_round(i);
  ASSERT_TRUE(s.loop.report_and_ask());
  s.loop.start_game();
  s.console.sink.offers.clear();
  s.loop.setup_player(1);
  // The single blank is the one that opens a record; ten slots of 20 characters follow, so each
  // line is 201 characters with its trailing blanks.
  std::string defects = " ", cooperates = " ";
  for (int k = 0; k < game_loop::rounds_per_game; ++k) {
    defects += defect_slot;
    cooperates += cooperate_slot;
  }
  want = listing(defects, cooperates);
  want.push_back(" Please Choose Strategy for player1");
  EXPECT_EQ(want, listed(s.console.sink.offers, want.size() - 1));
}

// A second and third game record into slots 11 to 30 and start their flags,
// logs and totals afresh.
TEST(GameLoopTest, LaterGamesRecordOnAndStartAfresh) {
  session s("1\n2\ny\n2\n2\ny\n1\n1\nn\n");
  // mega() is the number of the next free slot: 1 at first, then 11, 21 and 31 as each game fills
  // ten.
  EXPECT_EQ(1, s.loop.mega());
  EXPECT_TRUE(s.play_game());
  EXPECT_EQ(11, s.loop.mega());
  // The flags of the finished game are still readable here; they are reset when the next game
  // starts.
  EXPECT_EQ(1, s.loop.state().defected1);
  EXPECT_EQ(1, s.loop.state().twice1);

  s.console.sink.written.clear();
  EXPECT_TRUE(s.play_game());
  std::string expected = line("--------------------------------") + strategy_question(1) +
                         strategy_question(2) +
                         header("ALLC(always corporate)", "ALLC(always corporate)");
  for (int32_t i = 1; i <= 10; ++i) expected += round_line(3, "Cooperate", 3, "Cooperate", i);
  expected += report(30, 30, 60);
  EXPECT_EQ(expected, s.console.sink.written);
  EXPECT_EQ(21, s.loop.mega());
  EXPECT_EQ(0, s.loop.state().defected1);
  EXPECT_EQ(0, s.loop.state().twice1);
  EXPECT_EQ(0, s.loop.state().defected2);

  s.console.sink.written.clear();
  EXPECT_FALSE(s.play_game());
  EXPECT_EQ(31, s.loop.mega());
  const std::vector<std::string> records = s.console.records();
  // Guards the subtractions below, which would wrap around on a shorter list. The report is the
  // last five records, so player 1's total is fifth from the end.
  ASSERT_GE(records.size(), 5u);
  EXPECT_EQ(" >>>Player1 Total Score=  10", records[records.size() - 5]);
  EXPECT_EQ(" >>>Player2 Total Score=  10", records[records.size() - 4]);
  EXPECT_EQ(" >>>Sum of Player1 and Player2 Total Score=  20", records[records.size() - 3]);

  const match_state& state = s.loop.state();
  // Slot 31 is the first one no game has reached and must still be blank; the three blocks before
  // it show that later games leave earlier ones untouched.
  for (int32_t k = 1; k <= 31; ++k) {
    const std::string want1 = k <= 10 ? defect_slot
                              : k <= 20 ? cooperate_slot
                              : k <= 30 ? defect_slot
                                        : blank_slot;
    const std::string want2 = k <= 10 ? cooperate_slot
                              : k <= 20 ? cooperate_slot
                              : k <= 30 ? defect_slot
                                        : blank_slot;
    EXPECT_EQ(want1, s.slot(state.mem1, k)) << "mem1 slot " << k;
    EXPECT_EQ(want2, s.slot(state.mem2, k)) << "mem2 slot " << k;
  }
  EXPECT_EQ(blank_slot, s.slot(state.mem1, 10000));
}

// The 1001st game is played in full but finds no free slot.
TEST(GameLoopTest, GameBeyondTheHistoriesIsNotRecorded) {
  session s("1\n2\n2\n1\nn\n");
  s.loop.start_game();
  s.loop.setup_player(1);
  s.loop.setup_player(2);
  // The strategies are set up once and carry over, so each pass needs just start_game() and ten
  // rounds. 1000 games of ten rounds fill slots 1 to 10000.
  for (int game = 1; game <= 1000; ++game) {
    if (game > 1) s.loop.start_game();
    for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) s.loop.play_round(i);
    s.console.sink.written.clear();
  }
  ASSERT_EQ(10001, s.loop.mega());

  // The strategies are swapped for this game, so a round recorded by mistake would show up as the
  // opposite label and change the counts below.
  s.loop.start_game();
  s.loop.setup_player(1);
  s.loop.setup_player(2);
  s.console.sink.written.clear();
  for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) s.loop.play_round(i);
  std::string expected;
  for (int32_t i = 1; i <= 10; ++i) expected += round_line(0, "Cooperate", 5, "Defect   ", i);
  EXPECT_EQ(expected, s.console.sink.written);
  EXPECT_EQ(1, s.loop.state().twice2);
  s.console.sink.written.clear();
  EXPECT_FALSE(s.loop.report_and_ask());
  EXPECT_EQ(report(0, 50, 50), s.console.sink.written);

  EXPECT_EQ(10001, s.loop.mega());
  const match_state& state = s.loop.state();
  EXPECT_EQ(10000, state.mem1.defect_count());
  EXPECT_EQ(10000, state.mem2.cooperate_count());
  // Slot 1 would change if recording wrapped around; 9991 and 10000 bound the last recorded game.
  for (int32_t k : {1, 9991, 10000}) {
    EXPECT_EQ(defect_slot, s.slot(state.mem1, k)) << "slot " << k;
    EXPECT_EQ(cooperate_slot, s.slot(state.mem2, k)) << "slot " << k;
  }
}

// Opening 9999 with an unlisted Mega Memory answer leaves 9999 as the move:
// the label stands, no defection is logged, both payoffs repeat the latest
// lookup, and tit for tat copies the value back.
TEST(GameLoopTest, MoveThatIsNeitherCooperateNorDefect) {
  // Game 1 ends with both labels "Defect" and a last payoff of 1.
  session s("1\n1\ny\n3\n9999\n2\n3\n0\nn\n");
  EXPECT_TRUE(s.play_game());

  // Player 1 answers 3, 9999 and 2, player 2 answers 3 and 0: both play tit for tat, and only
  // player 1 opens with the stray value.
  s.loop.start_game();
  s.loop.setup_player(1);
  s.loop.setup_player(2);
  EXPECT_EQ(9999, s.loop.state().choice1);
  s.loop.write_header();
  s.console.sink.written.clear();
  std::string expected;
  for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) {
    s.loop.play_round(i);
    const match_state& state = s.loop.state();
    // Each player copies the other's last move, so the 9999 changes sides every round: player 1
    // holds it in odd rounds, player 2 in even ones.
    const int32_t stray = i % 2 == 1 ? state.choice1 : state.choice2;
    const int32_t plain = i % 2 == 1 ? state.choice2 : state.choice1;
    EXPECT_EQ(9999, stray) << "round " << i;
    EXPECT_EQ(0, plain) << "round " << i;
    EXPECT_EQ(state.choice1, state.last1) << "round " << i;
    EXPECT_EQ(state.choice2, state.last2) << "round " << i;
    EXPECT_EQ(0, state.defected1) << "round " << i;
    EXPECT_EQ(0, state.defected2) << "round " << i;
    // Player 1's "Defect" is left over from game 1 until its 0 in round 2 sets "Cooperate".
    // Neither pairing has a payoff of its own, so both scores stay at 1, giving totals of 10.
    expected += round_line(1, i == 1 ? "Defect   " : "Cooperate", 1, "Cooperate", i);
  }
  EXPECT_EQ(expected, s.console.sink.written);
  s.console.sink.written.clear();
  EXPECT_FALSE(s.loop.report_and_ask());
  EXPECT_EQ(report(10, 10, 20), s.console.sink.written);
  const match_state& state = s.loop.state();
  // The history takes the label, not the move, so slot 11 reads "Defect" although no defection was
  // flagged.
  EXPECT_EQ(defect_slot, s.slot(state.mem1, 11));
  for (int32_t k = 12; k <= 20; ++k) EXPECT_EQ(cooperate_slot, s.slot(state.mem1, k)) << k;
  for (int32_t k = 11; k <= 20; ++k) EXPECT_EQ(cooperate_slot, s.slot(state.mem2, k)) << k;
}

// Each random decision is its own draw, player 1's first.
TEST(GameLoopTest, DrawsTakenInPlayerOrder) {
  session s("7\n7\n");
  for (int32_t i = 1; i <= 10; ++i) {
    // 0.5 gives D and 0.0 gives C. The pairs alternate, so drawing for player 2 first would swap
    // the two expected sequences.
    s.draws.add(i % 2 == 1 ? 0.5f : 0.0f);
    s.draws.add(i % 2 == 1 ? 0.0f : 0.5f);
  }
  s.loop.start_game();
  s.loop.setup_player(1);
  s.loop.setup_player(2);
  EXPECT_EQ(0, s.draws.calls);
  std::string moves1, moves2;
  for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) {
    s.loop.play_round(i);
    moves1 += move_letter(s.loop.state().choice1);
    moves2 += move_letter(s.loop.state().choice2);
  }
  EXPECT_EQ("DCDCDCDCDC", moves1);
  EXPECT_EQ("CDCDCDCDCD", moves2);
  EXPECT_EQ(20, s.draws.calls);
}

// Stochastic draws its opening at setup and then once a round from round 2;
// forgiveness draws only after a defection.
TEST(GameLoopTest, DrawsOfStochasticAndForgiveness) {
  // Player 1 takes code 8 with 0.5, 1 and 0, player 2 code 11 with opening 0. The first draw, 0.7,
  // is player 1's opening D.
  session s("8\n0.5\n1\n0\n11\n0\n",
            {0.7f, 0.99f, 0.3f, 0.0f, 0.5f, 0.0f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f});
  s.loop.start_game();
  s.loop.setup_player(1);
  EXPECT_EQ(1, s.draws.calls);
  EXPECT_EQ(1, s.loop.state().choice1);
  s.loop.setup_player(2);
  std::string moves1, moves2;
  std::vector<int> calls;
  for (int32_t i = 1; i <= game_loop::rounds_per_game; ++i) {
    s.loop.play_round(i);
    moves1 += move_letter(s.loop.state().choice1);
    moves2 += move_letter(s.loop.state().choice2);
    calls.push_back(s.draws.calls);
  }
  EXPECT_EQ("DCDCCCCCCC", moves1);
  EXPECT_EQ("CDCCCCCCCC", moves2);
  // Round 1 adds no draw to the one at setup. Rounds 2 and 4 take two, as player 1 defected in
  // rounds 1 and 3: player 2 answers D on 0.3 and C on 0.0. The other rounds take one, reaching
  // 12.
  EXPECT_EQ((std::vector<int>{1, 3, 4, 6, 7, 8, 9, 10, 11, 12}), calls);
}

}  // namespace
}  // namespace dilemma
