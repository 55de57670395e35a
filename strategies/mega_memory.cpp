#include "strategies/mega_memory.h"

#include "console/input_values.h"

namespace dilemma {

void mega_memory(match_state& state, mega_memory_state& memory, console_io& io,
                 int32_t player) {
  memory.sum_mem1_d = state.mem1.defect_count();
  memory.sum_mem1_c = state.mem1.cooperate_count();
  memory.sum_mem2_d = state.mem2.defect_count();
  memory.sum_mem2_c = state.mem2.cooperate_count();
  if (!is_player(player)) return;

  const int32_t defected = player == 1 ? memory.sum_mem2_d : memory.sum_mem1_d;
  const int32_t cooperated = player == 1 ? memory.sum_mem2_c : memory.sum_mem1_c;
  record_writer& out = io.out;
  write_empty_record(out);
  out.init_write();
  out.transfer_character("Your opponent has Defected: ");
  out.transfer_integer(defected);
  out.transfer_character("  Cooperated: ");
  out.transfer_integer(cooperated);
  out.write_record();
  write_text_record(out, player == 1 ? "Please select choice for Player1"
                                     : "Please select choice for Player2");
  write_text_record(out, "0 --- Cooperate");
  write_text_record(out, "1 --- Defect");
  write_text_record(out, "3---Play what the opponent has most played");
  write_text_record(out, "4---Play opposite to what the opponent has most played");

  read_integer_value(io.in, memory.answer);

  int32_t& choice = view_of(state, player).choice;
  const bool mostly_defected = defected > cooperated;
  switch (memory.answer) {
    case 0: choice = cooperate; break;
    case 1: choice = defect; break;
    case 3: choice = mostly_defected ? defect : cooperate; break;
    case 4: choice = mostly_defected ? cooperate : defect; break;
    default: break;  // unlisted answers leave the move as it was
  }
}

}  // namespace dilemma
