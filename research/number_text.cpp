/*
 * Turns numbers into text for display, with "-" for NaN, and pads text with spaces to a width
 * counted in bytes.
 */
#include "research/number_text.h"

#include <cmath>
#include <cstdio>

namespace dilemma {

std::string fixed_text(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string general_text(double value) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// padded_left("7", 3) gives two spaces and "7". Longer text is returned whole, which also keeps
// the unsigned subtraction from wrapping.
std::string padded_left(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padded_right(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace dilemma
