/*
 * Plays complete games at the console and repeats them while the user asks for another. Control
 * runs from begin_game() through the setup of player 1 and then player 2 to the header, the rounds
 * and the totals. The match state, strategy codes and history slot live in the object, so a later
 * game starts from what earlier ones left, apart from what begin_game() resets.
 */
#include "driver/game_loop.h"

#include "console/input_values.h"
#include "driver/catalogue.h"
#include "driver/separators.h"

namespace dilemma {

// The initialisers follow the declaration order: dialogues_ keeps references to state_, memory_
// and chooser_, so those members come before it.
game_loop::game_loop(console_io& io, random_decisions& draws)
    : io_(io),
      draws_(draws),
      chooser_(io_),
      dialogues_{state_, io_, draws_, memory_, chooser_},
      strategies_{state_, draws_, &memory_, &chooser_} {}

void game_loop::play_games() {
  do {
    start_game();
    setup_player(1);
    setup_player(2);
    write_header();
    for (int32_t i = 1; i <= rounds_per_game; ++i) play_round(i);
  } while (report_and_ask());
}

void game_loop::start_game() {
  begin_game(state_, tally_);
  write_text_record(io_.out, short_separator);
}

void game_loop::setup_player(int32_t player) {
  int32_t& code = player == 1 ? strategy1_ : strategy2_;
  for (;;) {
    write_text_record(io_.out, player == 1 ? "Please Choose Strategy for player1"
                                           : "Please Choose Strategy for player2");
    choose_strategy(io_, code);
    // Codes such as 0 or 12 bring the whole menu back, and so does the listing. The loop therefore
    // ends only with 1 to 9 or 11, the codes that print_strategy_result() requires.
    if (code < first_menu_code || code > last_menu_code) {
      write_text_record(io_.out, "Error! Please enter correct choice number");
      continue;
    }
    if (code == history_listing_code) {
      print_history(io_.out, state_, mega_);
      continue;
    }
    break;
  }
  ask_setup_answers(dialogues_, player, code, player == 1 ? y1_ : y2_);
}

void game_loop::write_header() {
  write_text_record(io_.out, long_separator);
  write_empty_record(io_.out);
  write_text_record(io_.out, "Player1 Strategy:");
  print_strategy_result(io_.out, strategy1_);
  write_empty_record(io_.out);
  write_text_record(io_.out, "Player2 Strategy:");
  print_strategy_result(io_.out, strategy2_);
  write_empty_record(io_.out);
}

// Both players choose before the round is settled, and the line comes last because it prints the
// scores and labels of the settled round.
void game_loop::play_round(int32_t i) {
  play_strategy(strategies_, strategy1_, 1, i);
  play_strategy(strategies_, strategy2_, 2, i);
  settle_round(state_, tally_, &mega_);
  write_round_line(i);
}

void game_loop::write_round_line(int32_t i) {
  record_writer& out = io_.out;
  out.init_write();
  out.transfer_character("Player1 score=");
  out.transfer_integer(state_.score1);
  out.transfer_character("( ");
  // The label is passed with its length, so the full label_length characters are written.
  out.transfer_character(tally_.label1.data(), label_length);
  out.transfer_character("),");
  out.transfer_character(" player2 score=");
  out.transfer_integer(state_.score2);
  out.transfer_character("( ");
  out.transfer_character(tally_.label2.data(), label_length);
  out.transfer_character(")");
  out.transfer_character(",i=");
  out.transfer_integer(i);
  out.write_record();
}

bool game_loop::report_and_ask() {
  record_writer& out = io_.out;
  out.init_write();
  out.transfer_character(">>>Player1 Total Score= ");
  out.transfer_integer(tally_.total1);
  out.write_record();
  out.init_write();
  out.transfer_character(">>>Player2 Total Score= ");
  out.transfer_integer(tally_.total2);
  out.write_record();
  out.init_write();
  out.transfer_character(">>>Sum of Player1 and Player2 Total Score= ");
  out.transfer_integer(tally_.total_sum);
  out.write_record();
  write_text_record(out, long_separator);
  write_text_record(out, "type 'y' to run again, otherwise type any key to exit");
  read_character_value(io_.in, answer_.data(), static_cast<int32_t>(answer_.size()));

  // "y" compared with the answer filled with blanks: a lone lower-case y.
  if (answer_[0] != 'y') return false;
  // Every remaining position must be blank: "yes" fails at k = 1, while "y" followed by eight
  // blanks passes.
  for (size_t k = 1; k < answer_.size(); ++k) {
    if (answer_[k] != ' ') return false;
  }
  return true;
}

}  // namespace dilemma
