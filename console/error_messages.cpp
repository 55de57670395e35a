/*
 * Maps each message_id to its fixed text through one switch. The views point at string literals,
 * so fetching a text allocates nothing, even after memory has run out, and a view stays valid for
 * the whole run.
 */
#include "console/error_messages.h"

namespace dilemma {

std::string_view message_text(message_id id) {
  switch (id) {
    case message_id::locus_line: return "At line ";
    case message_id::locus_file: return " of file ";
    case message_id::locus_unit: return " (Unit ";
    case message_id::traceback:
      return "Traceback: not available, compile with -g and run the program under gdb to get one";
    case message_id::runtime_error_label: return "Dilemma runtime error: ";
    case message_id::os_error_label: return "Operating system error: ";
    case message_id::end_of_file: return "End of file";
    case message_id::bad_value: return "Bad value during read";
    case message_id::bad_integer: return "Bad integer for item 1 in list input";
    case message_id::integer_overflow: return "Integer overflow while reading item 1";
    case message_id::zero_repeat_count: return "Zero repeat count in item 1 of list input";
    case message_id::repeat_count_overflow:
      return "Repeat count overflow in item 1 of list input";
    case message_id::bad_real: return "Bad real number in item 1 of list input";
    case message_id::bad_infinity: return "Bad infinity in item 1 of list input";
    case message_id::bad_not_a_number: return "Bad not-a-number in item 1 of list input";
    case message_id::input_line_too_long:
      return "Reading more data than the record size (RECL)";
    case message_id::output_record_too_long:
      return "Writing more data than the record size (RECL)";
    case message_id::memory_allocation_failed: return "Memory allocation failed";
  }
  // Reached only by a value outside the enumerators, since every case above returns.
  return "Bad value during read";
}

}  // namespace dilemma
