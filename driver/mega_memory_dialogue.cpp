/*
 * Puts the interactive rule's question to the user: one call shows the opponent's counts and the
 * choices, then reads an integer into the caller's variable. The reply is not checked here, so the
 * caller has to deal with numbers outside the menu.
 */
#include "driver/mega_memory_dialogue.h"

#include "console/input_values.h"

namespace dilemma {

void mega_memory_dialogue::ask(int32_t player, int32_t defected, int32_t cooperated,
                               int32_t& answer, source_line where) {
  record_writer& out = io_.out;
  write_empty_record(out, where);
  // Passing `where` on makes a fatal report name the place that asked for the dialogue and not a
  // line of this function.
  out.init_write(where);
  out.transfer_character("Your opponent has Defected: ");
  out.transfer_integer(defected);
  out.transfer_character("  Cooperated: ");
  out.transfer_integer(cooperated);
  out.write_record();
  write_text_record(out,
                    player == 1 ? "Please select choice for Player1"
                                : "Please select choice for Player2",
                    where);
  write_text_record(out, "0 --- Cooperate", where);
  write_text_record(out, "1 --- Defect", where);
  write_text_record(out, "3---Play what the opponent has most played", where);
  write_text_record(out, "4---Play opposite to what the opponent has most played", where);
  read_integer_value(io_.in, answer, where);
}

}  // namespace dilemma
