#ifndef DILEMMA_CONSOLE_REAL_VALUES_H_
#define DILEMMA_CONSOLE_REAL_VALUES_H_

// Reading typed reals (the probabilities). Same statement rules as the other
// readers: a fresh line, blanks and empty lines skipped, one value or a null
// value, the rest of the line discarded.
//
// Accepted forms: a mantissa of digits with at most one point, optionally an
// exponent (E, e, D or d with an optional sign, or a sign alone as in "5-2"),
// each with an optional leading sign and a repeat count "r*"; the mantissa may
// be empty after a sign, a point or a repeat count ("." and "-e5" read zero);
// "inf"/"infinity" and "nan"/"nan(hex)" in any case. The decimal value is
// rounded once, to the nearest single-precision value; beyond the range it
// becomes a signed infinity, below it a signed zero.

#include "console/input_unit.h"
#include "console/source_line.h"

namespace dilemma {

void read_real_value(input_unit& in, float& value, source_line where = source_line::here());

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_REAL_VALUES_H_
