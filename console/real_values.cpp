#include "console/real_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "console/error_messages.h"
#include "console/list_input.h"

namespace dilemma {

namespace {

// Significant digits kept before the rest is folded into one sticky digit.
// Every halfway point between two floats has far fewer significant digits,
// so the kept digits plus the sticky one round exactly like the full text.
constexpr size_t kept_digits = 200;
constexpr int64_t exponent_limit = 2000000000;

struct real_outcome {
  bool is_null = false;
  float value = 0.0f;
  int last_taken = 0;
};

[[noreturn]] void bad_real() { bad_value(message_text(message_id::bad_real)); }

bool is_letter(int c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

bool is_hex_digit(int c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The decimal value of a number as significant digits d1 d2 ... and a
// decimal exponent e, meaning 0.d1d2... times 10^e.
class decimal_number {
 public:
  decimal_number() { digits_.reserve(300); }

  void add_integer_digit(int c) {
    if (digits_.empty() && c == '0') return;
    add_significant(c);
    ++exponent_;
  }
  void add_fraction_digit(int c) {
    if (digits_.empty() && c == '0') {
      --exponent_;
      return;
    }
    add_significant(c);
  }
  void add_exponent(int64_t exponent) { exponent_ += exponent; }

  float to_float(bool negative) {
    float magnitude = round_to_float();
    return negative ? -magnitude : magnitude;
  }

 private:
  void add_significant(int c) {
    if (digits_.size() < kept_digits) {
      digits_.push_back(static_cast<char>(c));
    } else if (c != '0') {
      sticky_ = true;
    }
  }

  float round_to_float() {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (digits_.empty()) return 0.0f;
    // 0.d... x 10^e lies in [10^(e-1), 10^e): beyond these bounds the result
    // is certain, and the text handed to the converter stays short.
    if (exponent_ > 40) return infinity;
    if (exponent_ < -46) return 0.0f;
    std::string text = "0." + digits_;
    if (sticky_) text.push_back('1');
    text += 'e';
    text += std::to_string(exponent_);
    float result = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result,
                                        std::chars_format::scientific);
    if (error == std::errc::result_out_of_range) return exponent_ > 0 ? infinity : 0.0f;
    return result;
  }

  std::string digits_;
  int64_t exponent_ = 0;
  bool sticky_ = false;
};

// A number from `c` on: mantissa, optional exponent, then a terminator.
// `may_repeat`: the number began with a digit, so "r*" may lead it.
real_outcome parse_number(input_unit& in, int c, bool negative, bool may_repeat) {
  decimal_number number;
  if (may_repeat) {
    uint64_t count = 0;
    while (is_digit(c)) {
      count = add_digit(count, c, max_repeat_count);
      number.add_integer_digit(c);
      c = in.next_char();
    }
    if (c == '*') {
      check_repeat_count(count);
      number = decimal_number();
      c = in.next_char();
      if (is_terminator(c)) return {true, 0.0f, c};
      if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.next_char();
      }
    }
  }
  while (is_digit(c)) {
    number.add_integer_digit(c);
    c = in.next_char();
  }
  if (c == '.') {
    c = in.next_char();
    while (is_digit(c)) {
      number.add_fraction_digit(c);
      c = in.next_char();
    }
  }
  bool has_exponent = false;
  if (is_letter(c, 'e') || is_letter(c, 'd')) {
    has_exponent = true;
    c = in.next_char();
  }
  if (c == '+' || c == '-') {
    has_exponent = true;
  }
  if (has_exponent) {
    bool exponent_negative = false;
    if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      c = in.next_char();
    }
    if (!is_digit(c)) bad_real();
    int64_t exponent = 0;
    while (is_digit(c)) {
      exponent = static_cast<int64_t>(add_digit(static_cast<uint64_t>(exponent), c,
                                                static_cast<uint64_t>(exponent_limit)));
      c = in.next_char();
    }
    number.add_exponent(exponent_negative ? -exponent : exponent);
  }
  if (!is_terminator(c)) bad_real();
  return {false, number.to_float(negative), c};
}

// Infinity and not-a-number, from their first letter `c`.
real_outcome parse_exceptional(input_unit& in, int c, bool negative) {
  if (is_letter(c, 'i')) {
    auto bad_infinity = [] { bad_value(message_text(message_id::bad_infinity)); };
    if (!is_letter(in.next_char(), 'n') || !is_letter(in.next_char(), 'f')) bad_infinity();
    int last = in.next_char();
    if (is_letter(last, 'i')) {
      for (char expected : {'n', 'i', 't', 'y'}) {
        last = in.next_char();
        if (!is_letter(last, expected)) bad_infinity();
      }
    }
    float infinity = std::numeric_limits<float>::infinity();
    return {false, negative ? -infinity : infinity, last};
  }
  auto bad_nan = [] { bad_value(message_text(message_id::bad_not_a_number)); };
  if (!is_letter(in.next_char(), 'a') || !is_letter(in.next_char(), 'n')) bad_nan();
  int last = in.next_char();
  if (last == '(') {
    do {
      last = in.next_char();
    } while (is_hex_digit(last));
    if (last != ')') bad_nan();
  }
  float nan = std::numeric_limits<float>::quiet_NaN();
  return {false, negative ? -nan : nan, last};
}

real_outcome parse_real(input_unit& in, int c) {
  if (c == ',' || c == '/') return {true, 0.0f, c};
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = in.next_char();
    if (is_letter(c, 'i') || is_letter(c, 'n')) return parse_exceptional(in, c, negative);
    return parse_number(in, c, negative, false);
  }
  if (is_letter(c, 'i') || is_letter(c, 'n')) return parse_exceptional(in, c, false);
  if (is_digit(c) || c == '.') return parse_number(in, c, false, is_digit(c));
  bad_real();
}

}  // namespace

void read_real_value(input_unit& in, float& value, source_line where) {
  int c = begin_read(in, where);
  real_outcome outcome = parse_real(in, c);
  if (!outcome.is_null) value = outcome.value;
  end_read(in, outcome.last_taken);
}

}  // namespace dilemma
