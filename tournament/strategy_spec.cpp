#include "tournament/strategy_spec.h"

#include <charconv>
#include <cmath>
#include <set>

namespace dilemma {

namespace {

struct known_strategy {
  const char* name;
  int32_t code;
  const char* parameters;  // the keys it takes, comma-separated
};

constexpr known_strategy known[strategy_name_count] = {
    {"alld", 1, ""},          {"allc", 2, ""},
    {"tft", 3, "open"},       {"pavlov", 4, "open"},
    {"tf2t", 5, ""},          {"spiteful", 6, ""},
    {"random", 7, ""},        {"stochastic", 8, "y,p,q"},
    {"tft-forgive", 11, "forgive"},
};

const char* const short_names[strategy_name_count] = {
    "alld", "allc", "tft", "pavlov", "tf2t", "spiteful", "random", "stochastic", "tft-forgive"};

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

float parse_probability(std::string_view entry, std::string_view key, std::string_view value) {
  float result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      !std::isfinite(result) || result < 0.0f || result > 1.0f) {
    throw usage_error("bad value \"" + std::string(value) + "\" for " + std::string(key) +
                      " in \"" + std::string(entry) +
                      "\": a probability from 0 to 1 is expected");
  }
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
  if (colon == std::string_view::npos) return spec;

  std::string_view parameters = text.substr(colon + 1);
  std::set<std::string_view> seen;
  for (;;) {
    const size_t comma = parameters.find(',');
    const std::string_view parameter = parameters.substr(0, comma);
    const size_t equals = parameter.find('=');
    const std::string_view key = parameter.substr(0, equals);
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
    if (key == "open") spec.opening = parse_opening(text, value);
    if (key == "y") spec.y = parse_probability(text, key, value);
    if (key == "p") spec.p = parse_probability(text, key, value);
    if (key == "q") spec.q = parse_probability(text, key, value);
    if (key == "forgive") spec.forgive = parse_probability(text, key, value);
    if (comma == std::string_view::npos) break;
    parameters.remove_prefix(comma + 1);
  }
  return spec;
}

}  // namespace dilemma
