#include "research/probability_text.h"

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

// [-]digits[.digits][(e|E)[+|-]digits], at least one mantissa digit.
place place_of_decimal(std::string_view text) {
  size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  std::string digits;  // the mantissa's digits, leading zeros dropped
  int64_t point = 0;   // the value is 0.digits times 10^point
  bool any_digit = false;
  bool after_point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !after_point) {
      after_point = true;
    } else if (is_digit(c)) {
      any_digit = true;
      if (digits.empty() && c == '0') {
        if (after_point) --point;
      } else {
        digits.push_back(c);
        if (!after_point) ++point;
      }
    } else {
      break;
    }
  }
  if (!any_digit) return place::not_a_number;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    if (at == text.size()) return place::not_a_number;
    int64_t exponent = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
      // Beyond a billion the verdict no longer changes.
      exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), 1000000000);
    }
    point += exponent_negative ? -exponent : exponent;
  }
  if (at != text.size()) return place::not_a_number;
  if (digits.empty()) return place::zero;  // whatever its sign
  if (negative) return place::negative;
  if (point <= 0) return place::inside;
  if (point > 1 || digits[0] != '1') return place::above_one;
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

}  // namespace dilemma
