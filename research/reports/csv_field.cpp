#include "research/reports/csv_field.h"

#include <charconv>
#include <cmath>

namespace dilemma {

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csv_number(double value) {
  if (std::isnan(value)) return "";
  // Plain digits for the magnitudes of payoffs, shares and counts (100000,
  // not 1e+05), an exponent beyond them; either the shortest that reads back.
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value + 0.0,
                                     plain ? std::chars_format::fixed : std::chars_format::scientific);
  return std::string(text, written.ptr);
}

std::string csv_count(uint64_t value) { return std::to_string(value); }

std::string csv_truth(bool value) { return value ? "true" : "false"; }

}  // namespace dilemma
