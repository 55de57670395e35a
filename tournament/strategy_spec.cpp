/*
 * Parses a tournament entry such as "stochastic:y=1,p=0.5,q=0" into a strategy_spec and answers
 * two questions about parsed entries: whether two are the same and whether one plays without
 * drawing. The name before the colon picks a row of a constant table, which gives the code and the
 * keys allowed after it; the first bad name, key or value throws usage_error, so a caller gets a
 * whole spec or none. The two questions work from the code, not the name.
 */
#include "tournament/strategy_spec.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace dilemma {

namespace {

struct known_strategy {
  const char* name;
  int32_t code;
  const char* parameters;  // the keys it takes, comma-separated
};

// A new name goes here, in short_names, in strategy_name_count and in the unknown-strategy
// message. A count larger than this list would leave null names at its end, which the lookup in
// parse_strategy_spec would then compare. Codes have gaps (8, then 11), so they are not indexes.
constexpr known_strategy known[strategy_name_count] = {
    {"alld", 1, ""},          {"allc", 2, ""},
    {"tft", 3, "open"},       {"pavlov", 4, "open"},
    {"tf2t", 5, ""},          {"spiteful", 6, ""},
    {"random", 7, ""},        {"stochastic", 8, "y,p,q"},
    {"tft-forgive", 11, "forgive"},
};

const char* const short_names[strategy_name_count] = {
    "alld", "allc", "tft", "pavlov", "tf2t", "spiteful", "random", "stochastic", "tft-forgive"};

// Compares whole keys: for "p" in "y,p,q" it tries "y", cuts it off with its comma, then matches
// "p". An empty list takes nothing.
bool takes(const known_strategy& strategy, std::string_view key) {
  std::string_view keys = strategy.parameters;
  while (!keys.empty()) {
    size_t comma = keys.find(',');
    if (keys.substr(0, comma) == key) return true;
    if (comma == std::string_view::npos) break;
    keys.remove_prefix(comma + 1);
  }
  return false;
}

// Whether `text` is a decimal number, [-]digits[.digits][(e|E)[+|-]digits]
// with at least one mantissa digit, whose exact value lies in [0, 1].
bool is_decimal_probability(std::string_view text) {
  // Judges the text, not a converted float, because rounding could turn a number just above 1 into
  // 1. For "0.05" the digits are "5" and point is -1, that is 0.5 times 10^-1; for "12.5" they are
  // "125" and 2.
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
    } else if (c >= '0' && c <= '9') {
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
  if (!any_digit) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    // Refuses "1e" and "1e+"; "1ex" gets past here and fails on the leftover text below.
    if (at == text.size()) return false;
    int64_t exponent = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      // Beyond a billion the verdict no longer changes.
      exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), 1000000000);
    }
    point += exponent_negative ? -exponent : exponent;
  }
  if (at != text.size()) return false;
  // Has to come before the sign test, so that "-0.0" passes.
  if (digits.empty()) return true;  // zero, whatever its sign
  if (negative) return false;
  if (point <= 0) return true;  // below 1
  // With point at 1 the value is at least 1, so only 1 itself passes: "1.00" gives "100" and is
  // accepted, "1.01" gives "101" and is not. "10e-1" also arrives here as "10" with point 1.
  return point == 1 && digits.find_first_not_of('0', 1) == std::string::npos &&
         digits[0] == '1';
}

float parse_probability(std::string_view entry, std::string_view key, std::string_view value) {
  if (!is_decimal_probability(value)) {
    throw usage_error("bad value \"" + std::string(value) + "\" for " + std::string(key) +
                      " in \"" + std::string(entry) +
                      "\": a probability from 0 to 1 is expected");
  }
  float result = 0;
  // The check above also keeps out "inf" and "nan", which from_chars would accept.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  // In range, a value the converter refuses is one too small for a float.
  if (error != std::errc() || end != value.data() + value.size() || result == 0.0f) return 0.0f;
  return result;
}

opening_move parse_opening(std::string_view entry, std::string_view value) {
  if (value == "C" || value == "c") return opening_move::cooperate;
  if (value == "D" || value == "d") return opening_move::defect;
  if (value == "random") return opening_move::random;
  throw usage_error("bad value \"" + std::string(value) + "\" for open in \"" +
                    std::string(entry) + "\": C, D or random is expected");
}

}  // namespace

const char* const* strategy_short_names() { return short_names; }

strategy_spec parse_strategy_spec(std::string_view text) {
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const known_strategy* strategy = nullptr;
  for (const known_strategy& candidate : known) {
    if (name == candidate.name) strategy = &candidate;
  }
  if (strategy == nullptr) {
    throw usage_error("unknown strategy \"" + std::string(name) +
                      "\" (known: alld, allc, tft, pavlov, tf2t, spiteful, random, "
                      "stochastic, tft-forgive)");
  }
  strategy_spec spec;
  spec.name = std::string(text);
  spec.code = strategy->code;
  // A bare name keeps the spec's default parameters. "tft:" goes on instead, and its empty
  // parameter is refused below.
  if (colon == std::string_view::npos) return spec;

  std::string_view parameters = text.substr(colon + 1);
  std::set<std::string_view> seen;
  for (;;) {
    const size_t comma = parameters.find(',');
    const std::string_view parameter = parameters.substr(0, comma);
    const size_t equals = parameter.find('=');
    const std::string_view key = parameter.substr(0, equals);
    // Without an equals sign the key is the whole parameter, so "tft:open" would pass takes(); the
    // first test refuses it.
    if (equals == std::string_view::npos || !takes(*strategy, key)) {
      throw usage_error("bad parameter \"" + std::string(parameter) + "\" in \"" +
                        std::string(text) + "\"" +
                        (*strategy->parameters != '\0'
                             ? std::string(" (") + strategy->name + " takes " +
                                   strategy->parameters + ")"
                             : std::string(" (") + strategy->name + " takes no parameters)"));
    }
    if (!seen.insert(key).second) {
      throw usage_error("parameter \"" + std::string(key) + "\" given twice in \"" +
                        std::string(text) + "\"");
    }
    const std::string_view value = parameter.substr(equals + 1);
    // takes() has already tied the key to the strategy. A key added to the table needs a line here
    // as well, or it would be accepted and its value dropped.
    if (key == "open") spec.opening = parse_opening(text, value);
    if (key == "y") spec.y = parse_probability(text, key, value);
    if (key == "p") spec.p = parse_probability(text, key, value);
    if (key == "q") spec.q = parse_probability(text, key, value);
    if (key == "forgive") spec.forgive = parse_probability(text, key, value);
    // Must leave before the cut: npos + 1 wraps to 0, which would remove nothing and read the last
    // parameter again.
    if (comma == std::string_view::npos) break;
    parameters.remove_prefix(comma + 1);
  }
  return spec;
}

bool same_entry(const strategy_spec& a, const strategy_spec& b) {
  if (a.code != b.code) return false;
  // Names are not compared, so "tft-forgive:forgive=0.5" and "tft-forgive:forgive=5e-1" are the
  // same entry.
  switch (a.code) {
    case 3:
    case 4:
      return a.opening == b.opening;
    case 8:
      return a.y == b.y && a.p == b.p && a.q == b.q;
    case 11:
      return a.forgive == b.forgive;
    default:
      return true;
  }
}

bool is_deterministic(const strategy_spec& entry) {
  const auto certain = [](float chance) { return chance == 0.0f || chance == 1.0f; };
  switch (entry.code) {
    case 3:
    case 4:
      return entry.opening != opening_move::random;
    case 7:
    case 8:
      return false;
    case 11:
      // It forgives when forgive >= the draw, and a draw may be 0 exactly.
      return entry.forgive == 1.0f;
    case memory_one_code: {
      const memory_one_probabilities& m = entry.memory_one;
      return certain(m.cc) && certain(m.cd) && certain(m.dc) && certain(m.dd) && certain(m.open);
    }
    default:
      return true;
  }
}

}  // namespace dilemma
