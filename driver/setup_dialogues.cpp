#include "driver/setup_dialogues.h"

#include "console/input_values.h"
#include "console/real_values.h"

namespace dilemma {

namespace {

constexpr int32_t random_opening = 8888;
constexpr int32_t mega_memory_opening = 9999;

}  // namespace

void choose_first_move(dialogue_context& context, int32_t player) {
  record_writer& out = context.io.out;
  int32_t& choice = player == 1 ? context.state.choice1 : context.state.choice2;
  for (;;) {
    write_text_record(out, player == 1 ? "Please choose the  first choice for Player 1"
                                       : "Please choose the  first choice for Player 2");
    write_text_record(out, "0 ---- Cooperate");
    write_text_record(out, "1 ---- Defect");
    write_text_record(out, "8888 ---Random choice");
    write_text_record(out, "9999 ---Check Mega Memory and then decide");
    read_integer_value(context.io.in, choice);
    if (choice == cooperate || choice == defect) return;
    if (choice == random_opening) {
      choice = context.draws.draw() >= 0.5f ? defect : cooperate;
      return;
    }
    if (choice == mega_memory_opening) {
      mega_memory(context.state, context.memory, context.io, player);
      return;
    }
    write_text_record(out, player == 1 ? "Error! Please enter correct number"
                                       : "Error! Please Enter Correct Choice Number!");
  }
}

void input_probabilities(dialogue_context& context, int32_t player, float& y) {
  record_writer& out = context.io.out;
  input_unit& in = context.io.in;
  match_state& state = context.state;
  write_text_record(out, "please input y, the probability of cooperateing in the first round");
  read_real_value(in, y);
  write_text_record(out,
                    "Please input p,the conditional probability of cooperating immediately "
                    "after your opponent has cooperated");
  read_real_value(in, player == 1 ? state.p1 : state.p2);
  write_text_record(out,
                    "Please input q, the conditional probability of cooperating after your "
                    "opponent has defected");
  read_real_value(in, player == 1 ? state.q1 : state.q2);
  int32_t& choice = player == 1 ? state.choice1 : state.choice2;
  choice = context.draws.draw() < y ? cooperate : defect;
}

void input_forgiveness(dialogue_context& context, int32_t player) {
  write_text_record(context.io.out, player == 1
                                        ? "Input Player1's forgiveness probability normally 1%-5%"
                                        : "Input Player2's forgiveness probability normally 1%-5%");
  read_real_value(context.io.in, player == 1 ? context.state.forgive1 : context.state.forgive2);
}

void print_history(record_writer& out, const match_state& state, int32_t mega) {
  const int32_t recorded = mega - 1;
  write_text_record(out, "Player1 All the previous Moves");
  out.init_write();
  out.transfer_character_array(state.mem1.slots(), recorded, move_history::slot_length);
  out.write_record();
  write_empty_record(out);
  write_text_record(out, "Player2 All the previous Moves");
  out.init_write();
  out.transfer_character_array(state.mem2.slots(), recorded, move_history::slot_length);
  out.write_record();
  write_empty_record(out);
}

}  // namespace dilemma
