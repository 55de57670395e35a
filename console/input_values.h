#ifndef DILEMMA_CONSOLE_INPUT_VALUES_H_
#define DILEMMA_CONSOLE_INPUT_VALUES_H_

// Reading typed integers and fixed-length texts. Each call is one complete
// input statement: it starts on a new line, skips blanks, tabs, CRs and empty
// lines, reads one value and throws away the rest of that line. A comma or a
// slash (or a repeat count "3*" with nothing after it) is a null value that
// leaves the variable as it was; "r*v" reads v. A value of the wrong form,
// an integer out of range and the end of input end the run; the caller never
// sees a failure.

#include <cstdint>

#include "console/input_unit.h"
#include "console/source_line.h"

namespace dilemma {

// Reads an integer in -2147483647..2147483647 into `value`.
void read_integer_value(input_unit& in, int32_t& value,
                        source_line where = source_line::here());

// Reads a text into the `length` characters at `value`: cut after `length`
// characters, or filled up with blanks. Unquoted values end at a terminator;
// values in apostrophes or quotation marks may hold anything, with the
// delimiter doubled, and go on across line ends. REQUIRES: length >= 1.
void read_character_value(input_unit& in, char* value, int32_t length,
                          source_line where = source_line::here());

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_INPUT_VALUES_H_
