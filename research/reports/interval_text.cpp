#include "research/reports/interval_text.h"

#include <algorithm>
#include <cmath>

#include "research/reports/number_text.h"

namespace dilemma {

namespace {

constexpr int most_significant_digits = 6;

// The decimal exponent of the leading digit of `value` (-3 for 0.00119).
int leading_exponent(double value) { return static_cast<int>(std::floor(std::log10(value))); }

// The decimals that show `magnitude` to six significant digits.
int six_digit_decimals(double magnitude) {
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
  return std::max(0, most_significant_digits - 1 - leading_exponent(magnitude));
}

}  // namespace

int interval_decimals(double estimate, double low, double high) {
  const double largest = std::max({std::fabs(estimate), std::fabs(low), std::fabs(high)});
  const double width = high - low;
  if (std::isnan(width) || !(width > 0) || !std::isfinite(width)) {
    return std::isnan(estimate) ? 0 : six_digit_decimals(std::fabs(estimate));
  }
  // The width rounded to the decimals found must still show two digits:
  // 0.0996 at two digits is 0.10, which needs one decimal fewer, so it is
  // left at three ("0.100") rather than risk one digit.
  const int wanted = 1 - leading_exponent(width);
  return std::max(0, std::min(wanted, six_digit_decimals(largest)));
}

estimate_texts interval_texts(double estimate, double low, double high) {
  const int decimals = interval_decimals(estimate, low, high);
  const double width = high - low;
  if (std::isnan(width) || !(width > 0) || !std::isfinite(width)) {
    return {six_digit_text(estimate), ""};
  }
  return {fixed_text(estimate, decimals),
          "[" + fixed_text(low, decimals) + ", " + fixed_text(high, decimals) + "]"};
}

std::string estimate_with_interval(double estimate, double low, double high) {
  const estimate_texts texts = interval_texts(estimate, low, high);
  return texts.interval.empty() ? texts.estimate : texts.estimate + " " + texts.interval;
}

}  // namespace dilemma
