#ifndef DILEMMA_RESEARCH_REPORTS_INTERVAL_TEXT_H_
#define DILEMMA_RESEARCH_REPORTS_INTERVAL_TEXT_H_

// An estimate and its interval printed with the digits the interval needs:
// both to the same number of decimals, enough for the interval's width to
// show at least two significant digits, at most six significant digits.

#include <string>

namespace dilemma {

// The decimals for `estimate` within [low, high]: two significant digits
// of the width (0.0012 for a width of 0.00119), no more than six
// significant digits of the largest of the three, never fewer than none.
// A width of zero, or a NaN, gives the decimals of six significant digits
// of the estimate.
int interval_decimals(double estimate, double low, double high);

struct estimate_texts {
  std::string estimate;  // "0.00770"
  // "[0.00712, 0.00831]"; empty for a width of zero or NaN, and then the
  // estimate is printed to six significant digits at most ("0.5").
  std::string interval;
};

estimate_texts interval_texts(double estimate, double low, double high);

// "0.00770 [0.00712, 0.00831]", or the estimate alone when the interval
// has no width.
std::string estimate_with_interval(double estimate, double low, double high);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_INTERVAL_TEXT_H_
