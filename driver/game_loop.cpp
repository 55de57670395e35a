#include "driver/game_loop.h"

#include "console/input_values.h"
#include "driver/catalogue.h"
#include "driver/separators.h"
#include "strategies/probabilistic.h"
#include "strategies/reactive.h"

namespace dilemma {

game_loop::game_loop(console_io& io, random_decisions& draws)
    : io_(io), draws_(draws), dialogues_{state_, io_, draws_, memory_} {}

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
  total1_ = total2_ = 0;
  state_.defected2 = state_.defected1 = 0;
  state_.twice2 = state_.twice1 = 0;
  defects1_.fill(0);
  defects2_.fill(0);
  state_.pay_dc = 5;
  state_.pay_cc = 3;
  state_.pay_dd = 1;
  state_.pay_cd = 0;
  write_text_record(io_.out, short_separator);
}

void game_loop::setup_player(int32_t player) {
  int32_t& code = player == 1 ? strategy1_ : strategy2_;
  for (;;) {
    write_text_record(io_.out, player == 1 ? "Please Choose Strategy for player1"
                                           : "Please Choose Strategy for player2");
    choose_strategy(io_, code);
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
  if (code == 3 || code == 4) choose_first_move(dialogues_, player);
  if (code == 8) input_probabilities(dialogues_, player, player == 1 ? y1_ : y2_);
  if (code == 11) input_forgiveness(dialogues_, player);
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

void game_loop::play_strategy(int32_t code, int32_t player, int32_t i) {
  switch (code) {
    case 1: alld(state_, player); break;
    case 2: allc(state_, player); break;
    case 3: titfortat(state_, player, i); break;
    case 4: pavlov(state_, player, i); break;
    case 5: titfortwotats(state_, player); break;
    case 6: spiteful(state_, player); break;
    case 7: random_choice(state_, draws_, player); break;
    case 8: stochastic(state_, draws_, player, i); break;
    case 9: mega_memory(state_, memory_, io_, player); break;
    case 11: titfortat_forgiveness(state_, draws_, player, i); break;
    default: break;
  }
}

namespace {

// A move's label and its entry in the defection log; any other value leaves
// both as they were.
void label_and_log(int32_t choice, move_label& label, int32_t& log_entry) {
  if (choice == cooperate) label = cooperate_label;
  if (choice == defect) {
    label = defect_label;
    log_entry = 1;
  }
}

// 1 once any entry of the log is 1, and once two neighbouring entries are.
void update_flags(const std::array<int32_t, game_loop::rounds_per_game>& log,
                  int32_t& defected, int32_t& twice) {
  for (size_t k = 0; k + 1 < log.size(); ++k) {
    if (log[k] == 1 && log[k + 1] == 1) twice = 1;
  }
  for (int32_t entry : log) {
    if (entry == 1) defected = 1;
  }
}

}  // namespace

void game_loop::play_round(int32_t i) {
  play_strategy(strategy1_, 1, i);
  play_strategy(strategy2_, 2, i);

  label_and_log(state_.choice1, label1_, defects1_[static_cast<size_t>(i - 1)]);
  label_and_log(state_.choice2, label2_, defects2_[static_cast<size_t>(i - 1)]);

  // Rounds beyond the histories' 10000 slots are played but not recorded.
  if (mega_ <= move_history::slot_count) {
    state_.mem1.record(mega_, label1_);
    state_.mem2.record(mega_, label2_);
    ++mega_;
  }

  update_flags(defects1_, state_.defected1, state_.twice1);
  update_flags(defects2_, state_.defected2, state_.twice2);

  print_result(state_, state_.choice1, state_.choice2);
  state_.score1 = state_.score;
  total1_ += state_.score1;
  print_result(state_, state_.choice2, state_.choice1);
  state_.score2 = state_.score;
  total2_ += state_.score2;
  total_sum_ = total1_ + total2_;

  write_round_line(i);

  state_.last1 = state_.choice1;
  state_.last2 = state_.choice2;
}

void game_loop::write_round_line(int32_t i) {
  record_writer& out = io_.out;
  out.init_write();
  out.transfer_character("Player1 score=");
  out.transfer_integer(state_.score1);
  out.transfer_character("( ");
  out.transfer_character(label1_.data(), label_length);
  out.transfer_character("),");
  out.transfer_character(" player2 score=");
  out.transfer_integer(state_.score2);
  out.transfer_character("( ");
  out.transfer_character(label2_.data(), label_length);
  out.transfer_character(")");
  out.transfer_character(",i=");
  out.transfer_integer(i);
  out.write_record();
}

bool game_loop::report_and_ask() {
  record_writer& out = io_.out;
  out.init_write();
  out.transfer_character(">>>Player1 Total Score= ");
  out.transfer_integer(total1_);
  out.write_record();
  out.init_write();
  out.transfer_character(">>>Player2 Total Score= ");
  out.transfer_integer(total2_);
  out.write_record();
  out.init_write();
  out.transfer_character(">>>Sum of Player1 and Player2 Total Score= ");
  out.transfer_integer(total_sum_);
  out.write_record();
  write_text_record(out, long_separator);
  write_text_record(out, "type 'y' to run again, otherwise type any key to exit");
  read_character_value(io_.in, answer_.data(), static_cast<int32_t>(answer_.size()));

  // "y" compared with the answer filled with blanks: a lone lower-case y.
  if (answer_[0] != 'y') return false;
  for (size_t k = 1; k < answer_.size(); ++k) {
    if (answer_[k] != ' ') return false;
  }
  return true;
}

}  // namespace dilemma
