#ifndef DILEMMA_CONSOLE_LIST_INPUT_H_
#define DILEMMA_CONSOLE_LIST_INPUT_H_

// Steps shared by the integer, character and real readers: every read is one
// statement that starts on a fresh line, skips blanks and empty lines, reads
// one value (or a null value) and discards the rest of its line.

#include <cstdint>
#include <string_view>

#include "console/input_unit.h"
#include "console/source_line.h"

namespace dilemma {

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The characters that end a value outside quotes.
inline bool is_terminator(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '/' ||
         c == input_unit::line_end || c == input_unit::end_of_input;
}

// Adds one decimal digit to a magnitude that saturates at `limit` + 1, so
// that any number of digits can be taken without overflow.
inline uint64_t add_digit(uint64_t magnitude, int digit, uint64_t limit) {
  magnitude = magnitude * 10 + static_cast<uint64_t>(digit - '0');
  return magnitude > limit ? limit + 1 : magnitude;
}

constexpr uint64_t max_repeat_count = 200000000;

// Starts a read statement at `where`: reads a fresh line, skips blanks and
// empty lines, and returns the first other character. Ends the run with
// "End of file" when the input runs out first.
int begin_read(input_unit& in, source_line where);

// Ends a read statement: discards the rest of the line.
void end_read(input_unit& in, int last_taken);

// Checks the repeat count in front of a "*" (its digits taken with
// add_digit(..., max_repeat_count)); a zero or too large count ends the run.
void check_repeat_count(uint64_t count);

// Ends the run with the message of a value of the wrong form.
[[noreturn]] void bad_value(std::string_view message);

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_LIST_INPUT_H_
