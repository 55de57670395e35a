/*
 * Frames one read statement for the value readers: begin_read finds the value's first character,
 * the reader consumes the value, and end_read discards what follows on the line.
 */
#include "console/list_input.h"

#include "console/error_messages.h"
#include "console/fatal_error.h"

namespace dilemma {

int begin_read(input_unit& in, source_line where) {
  enter_statement(where, unit_number::input);
  in.read_next_record();
  int c = in.skip_blanks_and_lines();
  if (c == input_unit::end_of_input) generate_error(error_condition::end_of_file);
  return c;
}

void end_read(input_unit& in, int last_taken) {
  in.finish_line(last_taken);
  leave_statement();
}

void check_repeat_count(uint64_t count) {
  if (count == 0) bad_value(message_text(message_id::zero_repeat_count));
  // add_digit saturates one past its limit, so any larger count arrives here as 200000001.
  if (count > max_repeat_count) bad_value(message_text(message_id::repeat_count_overflow));
}

void bad_value(std::string_view message) {
  generate_error(error_condition::bad_value, message);
}

}  // namespace dilemma
