/*
 * Turns doubles into report text with snprintf and pads text to a width. NaN becomes a dash in all
 * three number formats.
 */
#include "research/reports/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace dilemma {

std::string fixed_text(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string six_digit_text(double value) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string exact_general_text(double value) {
  if (!std::isfinite(value)) return six_digit_text(value);
  char text[64];
  for (int digits = 6;; ++digits) {
    const int length = std::snprintf(text, sizeof text, "%.*g", digits, value);
    double read = 0;
    const auto [end, error] = std::from_chars(text, text + length, read);
    // Seventeen significant digits always read back.
    if (digits == 17 || (error == std::errc() && end == text + length && read == value)) break;
  }
  return text;
}

std::string padded_left(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padded_right(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace dilemma
