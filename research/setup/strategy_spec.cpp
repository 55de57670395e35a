#include "research/setup/strategy_spec.h"

#include <set>
#include <tuple>

#include "research/setup/probability_text.h"

namespace dilemma {

namespace {

// Every strategy an entry may name: what plays it, the parameters it takes
// and how the help text shows it. The error texts, the help text and the
// default field all come from this one table.
struct known_strategy {
  const char* name;
  int32_t code;
  const char* parameters;  // the keys it takes, comma-separated
  const char* synopsis;    // the name with its parameters, for --help
  const char* help;        // what it does, lines of at most 52 characters
  bool in_default_field;   // the menu's nine non-interactive strategies
};

constexpr known_strategy known[] = {
    {"alld", 1, "", "alld", "always defect", true},
    {"allc", 2, "", "allc", "always cooperate", true},
    {"tft", 3, "open", "tft[:open=C|D|random]", "tit for tat; opening move, default C", true},
    {"pavlov", 4, "open", "pavlov[:open=C|D|random]",
     "win-stay, lose-shift; opening move, default C", true},
    {"tf2t", 5, "", "tf2t", "tit for two tats", true},
    {"spiteful", 6, "", "spiteful", "cooperates until the opponent defects, then defects",
     true},
    {"random", 7, "", "random", "cooperates or defects with probability 1/2 each", true},
    {"stochastic", 8, "y,p,q", "stochastic[:y=Y,p=P,q=Q]",
     "cooperates in round 1 with probability Y, after the\n"
     "opponent's cooperation with P, after its defection\n"
     "with Q; defaults y=0.9,p=0.9,q=0.2",
     true},
    {"tft-forgive", 11, "forgive", "tft-forgive[:forgive=F]",
     "tit for tat that forgives a defection with\nprobability F; default forgive=0.05", true},
    {"memone", memory_one_code, "cc,cd,dc,dd,open", "memone[:cc=A,cd=B,dc=C,dd=D,open=O]",
     "memory-one: cooperates with probability A, B, C or D\n"
     "after the outcome CC, CD, DC or DD of the previous\n"
     "round (own move first), in round 1 with O (or C,\n"
     "D); defaults are tit for tat: 1,0,1,0, open=C",
     false},
    {"gtft", memory_one_code, "g", "gtft[:g=G]",
     "generous tit for tat: cooperates after the\n"
     "opponent's cooperation, forgives its defection with\n"
     "probability G; default g=1/3",
     false},
    {"extort2", memory_one_code, "", "extort2",
     "zero-determinant extortioner: memone with\ncc=8/9,cd=1/2,dc=1/3,dd=0,open=C", false},
};

// The presets' chances before any parameter.
memory_one_probabilities preset_of(std::string_view name) {
  if (name == "gtft") return {1.0f, 1.0f / 3, 1.0f, 1.0f / 3, 1.0f};
  if (name == "extort2") return {8.0f / 9, 0.5f, 1.0f / 3, 0.0f, 1.0f};
  return {};
}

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

std::string known_names() {
  std::string names;
  for (const known_strategy& strategy : known) {
    names += names.empty() ? "" : ", ";
    names += strategy.name;
  }
  return names;
}

[[noreturn]] void refuse_parameter_value(std::string_view entry, std::string_view key,
                                         std::string_view value, const char* expected) {
  throw usage_error("bad value \"" + std::string(value) + "\" for " + std::string(key) +
                    " in \"" + std::string(entry) + "\": " + expected);
}

float parse_probability(std::string_view entry, std::string_view key, std::string_view value) {
  const std::optional<float> chance = probability_as_float(value);
  if (!chance) refuse_parameter_value(entry, key, value, "a probability from 0 to 1 is expected");
  return *chance;
}

opening_move parse_opening(std::string_view entry, std::string_view value) {
  if (value == "C" || value == "c") return opening_move::cooperate;
  if (value == "D" || value == "d") return opening_move::defect;
  if (value == "random") return opening_move::random;
  refuse_parameter_value(entry, "open", value, "C, D or random is expected");
}

void set_parameter(strategy_spec& spec, std::string_view entry, std::string_view key,
                   std::string_view value) {
  memory_one_probabilities& m = spec.memory_one;
  if (key == "open" && spec.code == memory_one_code) {
    m.open = parse_memory_one_opening(entry, value);
  } else if (key == "open") {
    spec.opening = parse_opening(entry, value);
  } else if (key == "g") {
    m.cd = m.dd = parse_probability(entry, key, value);
  } else {
    float* const field = key == "y"         ? &spec.y
                         : key == "p"       ? &spec.p
                         : key == "q"       ? &spec.q
                         : key == "forgive" ? &spec.forgive
                         : key == "cc"      ? &m.cc
                         : key == "cd"      ? &m.cd
                         : key == "dc"      ? &m.dc
                                            : &m.dd;
    *field = parse_probability(entry, key, value);
  }
}

// What an entry plays: its code and the parameters that code reads, the
// others left at zero, so that spellings of the same strategy compare equal.
using entry_key = std::tuple<int32_t, opening_move, float, float, float, float, float>;

entry_key play_key(const strategy_spec& entry) {
  switch (entry.code) {
    case 3:
    case 4:
      return {entry.code, entry.opening, 0, 0, 0, 0, 0};
    case 8:
      return {entry.code, opening_move::cooperate, entry.y, entry.p, entry.q, 0, 0};
    case 11:
      return {entry.code, opening_move::cooperate, entry.forgive, 0, 0, 0, 0};
    case memory_one_code: {
      const memory_one_probabilities& m = entry.memory_one;
      return {entry.code, opening_move::cooperate, m.cc, m.cd, m.dc, m.dd, m.open};
    }
    default:
      return {entry.code, opening_move::cooperate, 0, 0, 0, 0, 0};
  }
}

}  // namespace

float parse_memory_one_opening(std::string_view entry, std::string_view value) {
  if (value == "C" || value == "c") return 1.0f;
  if (value == "D" || value == "d") return 0.0f;
  const std::optional<float> chance = probability_as_float(value);
  if (!chance) {
    refuse_parameter_value(entry, "open", value, "C, D or a probability from 0 to 1 is expected");
  }
  return *chance;
}

std::vector<std::string> default_field() {
  std::vector<std::string> names;
  for (const known_strategy& strategy : known) {
    if (strategy.in_default_field) names.emplace_back(strategy.name);
  }
  return names;
}

std::string strategies_help() {
  std::string text;
  for (const known_strategy& strategy : known) {
    std::string synopsis = std::string("  ") + strategy.synopsis;
    std::string_view help = strategy.help;
    // The description starts in column 25, on the synopsis's line if it fits.
    if (synopsis.size() > 23) {
      text += synopsis + "\n";
      synopsis.clear();
    }
    for (bool first = true; !help.empty(); first = false) {
      const size_t end = help.find('\n');
      const std::string pad(first ? 24 - synopsis.size() : 24, ' ');
      text += (first ? synopsis : "") + pad + std::string(help.substr(0, end)) + "\n";
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  return text;
}

strategy_spec parse_strategy_spec(std::string_view text) {
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const known_strategy* strategy = nullptr;
  for (const known_strategy& candidate : known) {
    if (name == candidate.name) strategy = &candidate;
  }
  if (strategy == nullptr) {
    throw usage_error("unknown strategy \"" + std::string(name) + "\" (known: " + known_names() +
                      ")");
  }
  strategy_spec spec;
  spec.name = std::string(text);
  spec.code = strategy->code;
  spec.memory_one = preset_of(name);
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
    set_parameter(spec, text, key, parameter.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    parameters.remove_prefix(comma + 1);
  }
  return spec;
}

bool same_entry(const strategy_spec& a, const strategy_spec& b) {
  return play_key(a) == play_key(b);
}

bool plays_before(const strategy_spec& a, const strategy_spec& b) {
  return play_key(a) < play_key(b);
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
