#ifndef DILEMMA_CONSOLE_ERROR_MESSAGES_H_
#define DILEMMA_CONSOLE_ERROR_MESSAGES_H_

#include <string_view>

namespace dilemma {

// Every fixed text of the fatal error reports. Each read of the program
// takes exactly one value, so the item number in the input messages is 1.
enum class message_id {
  // The pieces around every report's message.
  locus_line,             // "At line " before the statement's line number
  locus_file,             // then " of file " before its source file
  locus_unit,             // then " (Unit " before its console unit
  traceback,              // the line that follows the locus
  runtime_error_label,    // in front of a run-time error's message
  os_error_label,         // in front of the operating system's text
  // The messages.
  end_of_file,            // input exhausted where a value was needed
  bad_value,              // generic wrong-form value (never shown in practice)
  bad_integer,            // integer of a wrong form
  integer_overflow,       // integer magnitude above 2147483647
  zero_repeat_count,      // "0*"
  repeat_count_overflow,  // repeat count above 200000000
  bad_real,               // real of a wrong form
  bad_infinity,           // misspelt infinity
  bad_not_a_number,       // misspelt not-a-number
  input_line_too_long,    // input line beyond 1000000000 characters
  output_record_too_long, // output record beyond 1000000000 characters
  memory_allocation_failed,
};

std::string_view message_text(message_id id);

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_ERROR_MESSAGES_H_
