#include "research/setup/probability_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace dilemma {

namespace {

// Where an exact value lies against the interval's ends.
enum class place { negative, zero, inside, one, above_one, not_a_number };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as 0.digits times 10^point, its sign apart.
struct decimal_parts {
  bool negative = false;
  std::string digits;  // the mantissa's digits, leading zeros dropped
  int64_t point = 0;
};

// [-]digits[.digits][(e|E)[+|-]digits], at least one mantissa digit.
std::optional<decimal_parts> split_decimal(std::string_view text) {
  decimal_parts parts;
  size_t at = 0;
  parts.negative = at < text.size() && text[at] == '-';
  if (parts.negative) ++at;
  bool any_digit = false;
  bool after_point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !after_point) {
      after_point = true;
    } else if (is_digit(c)) {
      any_digit = true;
      if (parts.digits.empty() && c == '0') {
        if (after_point) --parts.point;
      } else {
        parts.digits.push_back(c);
        if (!after_point) ++parts.point;
      }
    } else {
      break;
    }
  }
  if (!any_digit) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    if (at == text.size()) return std::nullopt;
    int64_t exponent = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
      // Beyond a billion the verdict no longer changes.
      exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), 1000000000);
    }
    parts.point += exponent_negative ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;
  return parts;
}

place place_of_decimal(std::string_view text) {
  const std::optional<decimal_parts> parts = split_decimal(text);
  if (!parts) return place::not_a_number;
  const std::string& digits = parts->digits;
  if (digits.empty()) return place::zero;  // whatever its sign
  if (parts->negative) return place::negative;
  if (parts->point <= 0) return place::inside;
  if (parts->point > 1 || digits[0] != '1') return place::above_one;
  return digits.find_first_not_of('0', 1) == std::string::npos ? place::one : place::above_one;
}

// A whole number without its leading zeros; empty for zero.
std::string_view significant(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// numerator/denominator, both whole numbers, the denominator not zero.
place place_of_fraction(std::string_view numerator, std::string_view denominator) {
  const auto all_digits = [](std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
  };
  if (!all_digits(numerator) || !all_digits(denominator)) return place::not_a_number;
  const std::string_view a = significant(numerator);
  const std::string_view b = significant(denominator);
  if (b.empty()) return place::not_a_number;
  if (a.empty()) return place::zero;
  if (a.size() != b.size()) return a.size() < b.size() ? place::inside : place::above_one;
  if (a == b) return place::one;
  return a < b ? place::inside : place::above_one;
}

// `digits`, a whole number without leading zeros, times `factor`.
std::string times(std::string_view digits, unsigned factor) {
  std::string product(digits.size(), '0');
  uint64_t carry = 0;
  for (size_t k = digits.size(); k-- > 0;) {
    const uint64_t value = static_cast<uint64_t>(digits[k] - '0') * factor + carry;
    product[k] = static_cast<char>('0' + value % 10);
    carry = value / 10;
  }
  for (; carry > 0; carry /= 10) {
    product.insert(product.begin(), static_cast<char>('0' + carry % 10));
  }
  return product;
}

// The value `text` spells as numerator/denominator, both without leading
// zeros; false when it is not a positive number or its denominator would
// have more than `longest` digits.
bool as_fraction(std::string_view text, size_t longest, std::string& numerator,
                 std::string& denominator) {
  const size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    if (place_of_fraction(text.substr(0, slash), text.substr(slash + 1)) == place::not_a_number) {
      return false;
    }
    numerator = significant(text.substr(0, slash));
    denominator = significant(text.substr(slash + 1));
    return !numerator.empty() && denominator.size() <= longest;
  }
  const std::optional<decimal_parts> parts = split_decimal(text);
  if (!parts || parts->negative) return false;
  // 0.digits times 10^point is digits / 10^(digits - point), trailing zeros dropped.
  numerator = parts->digits.substr(0, parts->digits.find_last_not_of('0') + 1);
  if (numerator.empty()) return false;
  const int64_t zeros = static_cast<int64_t>(numerator.size()) - parts->point;
  if (zeros < 0 || static_cast<uint64_t>(zeros) >= longest) return false;
  denominator = "1" + std::string(static_cast<size_t>(zeros), '0');
  return true;
}

template <typename Real>
std::optional<Real> probability(std::string_view text, bool below_one) {
  const size_t slash = text.find('/');
  const place where = slash == std::string_view::npos
                          ? place_of_decimal(text)
                          : place_of_fraction(text.substr(0, slash), text.substr(slash + 1));
  switch (where) {
    case place::zero:
      return Real(0);
    case place::one:
      if (below_one) return std::nullopt;
      return Real(1);
    case place::inside:
      break;
    default:
      return std::nullopt;
  }
  const auto convert = [](std::string_view digits) {
    Real value = 0;
    // In range, a value the converter refuses is one too small for the type.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : Real(0);
  };
  if (slash == std::string_view::npos) return convert(text);
  // Each part by its leading digits and a power of ten, so that numbers of
  // any length stay finite; long double keeps the rounding to Real right in
  // all but ties beyond its precision.
  const auto scaled = [](std::string_view digits, long double& leading) {
    digits = significant(digits);
    const size_t used = std::min<size_t>(digits.size(), 30);
    leading = 0;
    for (char c : digits.substr(0, used)) leading = leading * 10 + (c - '0');
    return static_cast<long>(digits.size() - used);
  };
  long double numerator = 0, denominator = 0;
  const long shift = scaled(text.substr(0, slash), numerator) -
                     scaled(text.substr(slash + 1), denominator);
  return static_cast<Real>(numerator / denominator * std::pow(10.0L, shift));
}

}  // namespace

std::optional<float> probability_as_float(std::string_view text, bool below_one) {
  return probability<float>(text, below_one);
}

std::optional<double> probability_as_double(std::string_view text, bool below_one) {
  return probability<double>(text, below_one);
}

bool decimal_within(std::string_view text, uint64_t bound) {
  const std::optional<decimal_parts> parts = split_decimal(text);
  if (!parts) return false;
  const std::string& digits = parts->digits;
  if (digits.empty()) return true;
  if (bound == 0) return false;
  // 0.digits times 10^point against the bound's L digits: below 10^(L-1)
  // when point < L, at least 10^L when point > L; else digit by digit.
  const std::string limit = std::to_string(bound);
  const auto length = static_cast<int64_t>(limit.size());
  if (parts->point != length) return parts->point < length;
  std::string leading = digits.substr(0, limit.size());
  leading.resize(limit.size(), '0');
  if (leading != limit) return leading < limit;
  return digits.find_first_not_of('0', limit.size()) == std::string::npos;
}

std::optional<double> decimal_value(std::string_view text, uint64_t bound) {
  if (!decimal_within(text, bound)) return std::nullopt;
  double value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // Within the bound, only a number too small for a double is out of range.
  if (error == std::errc::result_out_of_range && end == last) return 0.0;
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value + 0.0;  // -0 is shown as 0
}

std::optional<unsigned> reciprocal_of(std::string_view text, unsigned largest) {
  std::string numerator, denominator;
  // m times the numerator has at most ten digits more than the numerator.
  if (!as_fraction(text, text.size() + 11, numerator, denominator)) return std::nullopt;
  for (uint64_t m = 1; m <= largest; ++m) {
    if (times(numerator, static_cast<unsigned>(m)) == denominator) return static_cast<unsigned>(m);
  }
  return std::nullopt;
}

}  // namespace dilemma
