#ifndef DILEMMA_RESEARCH_REPORTS_NUMBER_TEXT_H_
#define DILEMMA_RESEARCH_REPORTS_NUMBER_TEXT_H_

// Numbers as the reports print them. The C locale's formats: a run gives
// the same bytes wherever it runs.

#include <string>

namespace dilemma {

// With `decimals` digits after the point ("2.475"); "-" for NaN.
std::string fixed_text(double value, int decimals);

// The shortest of plain or exponent notation, six significant digits at
// most (printf's %g): "3", "0.05", "1e-07"; "-" for NaN.
std::string six_digit_text(double value);

// As six_digit_text, but with as many significant digits as it takes (six to
// seventeen) for the text to read back as `value`: "0.9999999", never "1"
// for a value below 1. For settings a run used.
std::string exact_general_text(double value);

// Pads on the left or the right up to `width` characters; longer texts stay whole.
std::string padded_left(const std::string& text, size_t width);
std::string padded_right(const std::string& text, size_t width);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_NUMBER_TEXT_H_
