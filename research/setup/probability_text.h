#ifndef DILEMMA_RESEARCH_SETUP_PROBABILITY_TEXT_H_
#define DILEMMA_RESEARCH_SETUP_PROBABILITY_TEXT_H_

// Probabilities as users type them on a command line: a decimal number
// ("0.25", ".5", "5e-2", "1") or a fraction of whole numbers ("1/3"). The
// range is checked on the exact value typed; only then is it rounded, so
// that 1e-50 is accepted (and becomes 0) while 1.00000001 is refused.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dilemma {

// The probability `text` spells, rounded to the nearest float or double;
// nothing when it is not a decimal number or fraction in [0, 1], or in
// [0, 1) when `below_one`.
std::optional<float> probability_as_float(std::string_view text, bool below_one = false);
std::optional<double> probability_as_double(std::string_view text, bool below_one = false);

// Whether `text` is a decimal number, [-]digits[.digits][(e|E)[+|-]digits],
// whose exact value lies from -bound to bound: "1000000.0000000001" is not
// within 1000000, though it rounds to 1000000 as a double.
bool decimal_within(std::string_view text, uint64_t bound);

// The value of a decimal_within(text, bound) number, rounded once to the
// nearest double (-0 as 0); nothing for any other text.
std::optional<double> decimal_value(std::string_view text, uint64_t bound);

// The whole number m from 1 to `largest` whose reciprocal `text` spells
// exactly ("0.25", "25e-2" and "2/8" give 4); nothing for any other value,
// such as 0.3, 0, 2/3 or a value rounded on the way ("0.333").
std::optional<unsigned> reciprocal_of(std::string_view text, unsigned largest);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_PROBABILITY_TEXT_H_
