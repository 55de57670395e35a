// Feeds the fuzz input to read_real_value until the run ends, and checks the
// rounding of plain decimal numbers against the C library's correctly rounded
// strtof(): when the input's first line is digits with an optional point and
// exponent, that line alone must read as strtof() reads it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/real_values.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dilemma;

namespace {

bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

// digits [. digits] [(e|E) [sign] digits], at least one mantissa digit.
bool is_plain_decimal(const std::string& text) {
  size_t k = 0, mantissa_digits = 0;
  while (k < text.size() && is_digit_char(text[k])) ++k, ++mantissa_digits;
  if (k < text.size() && text[k] == '.') {
    ++k;
    while (k < text.size() && is_digit_char(text[k])) ++k, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    size_t exponent_digits = 0;
    while (k < text.size() && is_digit_char(text[k])) ++k, ++exponent_digits;
    if (exponent_digits == 0 || exponent_digits > 6) return false;
  }
  return k == text.size();
}

void check_rounding(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const char* end = static_cast<const char*>(std::memchr(text, '\n', size));
  std::string line(text, end == nullptr ? size : static_cast<size_t>(end - text));
  if (line.empty() || line.size() > 400 || !is_plain_decimal(line)) return;
  fuzz::fatal_harness harness;
  test_support::string_source line_source(line + "\n", 2);  // two bytes per read
  input_unit in(line_source);
  float value = -1.0f;
  if (harness.run([&] { read_real_value(in, value); })) {
    std::abort();  // a plain decimal number is always accepted
  }
  float expected = std::strtof(line.c_str(), nullptr);
  if (std::memcmp(&value, &expected, sizeof value) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::read_until_end(data, size, [](input_unit& in) {
    float value = 0.0f;
    read_real_value(in, value);
  });
  check_rounding(data, size);
  return 0;
}
