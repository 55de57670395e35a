/*
 * Parses strategy entries, describes the strategies for help and messages, and orders entries by
 * what they play. The rows of strategy_rows() drive the parsing and the help:
 * parse_strategy_spec() finds the row by name, copies its defaults, then either hands the rest to
 * parse_family_entry() or walks through the key=value pairs, which set_parameter() stores by their
 * kind. compare_play() is the one comparison behind same_entry() and plays_before(), so equality
 * and order cannot disagree. Bad input found here ends in a usage_error that quotes the text at
 * fault.
 */
#include "research/setup/strategy_spec.h"

#include <set>

#include "research/setup/family_spelling.h"
#include "research/setup/probability_text.h"
#include "strategies/strategy_registry.h"

namespace dilemma {

namespace {

// The rows an entry may name.
bool enterable(const strategy_row& row) { return !row.name.empty(); }

std::string known_names() {
  std::string names;
  for (const strategy_row& row : strategy_rows()) {
    if (!enterable(row)) continue;
    names += names.empty() ? "" : ", ";
    names += row.name;
  }
  return names;
}

std::string parameter_keys(const strategy_row& row) {
  std::string keys;
  for (const parameter_row& parameter : row.parameters) {
    keys += keys.empty() ? "" : ",";
    keys += parameter.key;
  }
  return keys;
}

// The name with its parameters, as --help shows it: "tft[:open=C|D|random]".
std::string synopsis(const strategy_row& row) {
  std::string text(row.name);
  for (const parameter_row& parameter : row.parameters) {
    // The first parameter is told by its address in the row, and opens the bracket that the return
    // closes; a row without parameters gets neither.
    text += &parameter == row.parameters.data() ? "[:" : ",";
    text += std::string(parameter.key) + "=" + std::string(parameter.placeholder);
  }
  return row.parameters.empty() ? text : text + "]";
}

// It always throws, so parse_opening() can end with this call and parse_probability() can read its
// optional after the test.
[[noreturn]] void refuse_parameter_value(std::string_view entry, std::string_view key,
                                         std::string_view value, const char* expected) {
  throw usage_error("bad value " + quoted_value(value) + " for " + std::string(key) + " in " +
                    quoted_value(entry) + ": " + expected);
}

float parse_probability(std::string_view entry, std::string_view key, std::string_view value) {
  const std::optional<float> chance = probability_as_float(value);
  if (!chance) refuse_parameter_value(entry, key, value, "a probability from 0 to 1 is expected");
  return *chance;
}

opening_move parse_opening(std::string_view entry, std::string_view key, std::string_view value) {
  if (value == "C" || value == "c") return opening_move::cooperate;
  if (value == "D" || value == "d") return opening_move::defect;
  if (value == "random") return opening_move::random;
  refuse_parameter_value(entry, key, value, "C, D or random is expected");
}

void set_parameter(strategy_spec& spec, std::string_view entry, const parameter_row& parameter,
                   std::string_view value) {
  switch (parameter.kind) {
    case parameter_kind::opening:
      spec.opening = parse_opening(entry, parameter.key, value);
      break;
    case parameter_kind::probability:
      parameter.set(spec, parse_probability(entry, parameter.key, value));
      break;
    // No key is passed: parse_memory_one_opening() names "open" itself when it refuses a value.
    case parameter_kind::chance_or_move:
      parameter.set(spec, parse_memory_one_opening(entry, value));
      break;
  }
}

// Compares what two entries play: their codes, then the parameters that
// their rule reads, in its row's order; the others do not count, so that
// spellings of the same strategy compare equal. Negative, zero or positive.
int compare_play(const strategy_spec& a, const strategy_spec& b) {
  if (a.code != b.code) return a.code < b.code ? -1 : 1;
  // Entries with tables are compared by canonical text alone, so different spellings of one table
  // are equal. An entry without a table sorts before one with a table.
  if (a.table != nullptr || b.table != nullptr) {
    if (a.table == nullptr || b.table == nullptr) return a.table == nullptr ? -1 : 1;
    return a.table->canonical.compare(b.table->canonical);
  }
  // The codes are equal here, so a's row lists the parameters for both entries.
  for (const parameter_row& parameter : rule_row(a.code).parameters) {
    if (parameter.kind == parameter_kind::opening) {
      if (a.opening != b.opening) return a.opening < b.opening ? -1 : 1;
      continue;
    }
    const float x = parameter.get(a);
    const float y = parameter.get(b);
    if (x < y) return -1;
    if (y < x) return 1;
  }
  return 0;
}

}  // namespace

// The letters become exact probabilities, so "open=C" and "open=1" store the same float and
// compare equal.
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
  for (const strategy_row& row : strategy_rows()) {
    if (row.in_default_field) names.emplace_back(row.name);
  }
  return names;
}

std::string strategies_help() {
  std::string text;
  for (const strategy_row& row : strategy_rows()) {
    if (!enterable(row)) continue;
    std::string shown = "  " + synopsis(row);
    std::string_view help = row.help;
    // The description starts in column 25, on the synopsis's line if it fits.
    if (shown.size() > 23) {
      text += shown + "\n";
      shown.clear();
    }
    for (bool first = true; !help.empty(); first = false) {
      const size_t end = help.find('\n');
      // A synopsis of 23 characters still gets one space before the description. A longer one has
      // been written on its own line and `shown` emptied, so the first help line is then padded by
      // 24 like the later ones.
      const std::string pad(first ? 24 - shown.size() : 24, ' ');
      text += (first ? shown : "") + pad + std::string(help.substr(0, end)) + "\n";
      // The last line has no line break after it: without the npos case, end + 1 would wrap to 0
      // and the loop would start over for ever.
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  return text;
}

strategy_spec parse_strategy_spec(std::string_view text) {
  const size_t colon = text.find(':');
  // Without a colon, npos makes the whole text the name.
  const std::string_view name = text.substr(0, colon);
  const strategy_row* row = nullptr;
  for (const strategy_row& candidate : strategy_rows()) {
    if (enterable(candidate) && name == candidate.name) row = &candidate;
  }
  if (row == nullptr) {
    throw usage_error("unknown strategy " + quoted_value(name) + " (known: " + known_names() +
                      ")");
  }
  strategy_spec spec;
  // Replaces only the strategy_parameters part, `table` included, so it must come before anything
  // typed is stored. Parameters not given keep these defaults.
  static_cast<strategy_parameters&>(spec) = row->defaults;
  spec.name = std::string(text);
  spec.spelling = spec.name;
  spec.code = row->code;
  if (row->table != table_kind::none) {
    const std::string_view body =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    family_entry family = parse_family_entry(row->table, text, body);
    spec.owned_table = std::move(family.table);
    // `table` is a plain pointer; owned_table keeps what it points to alive, and copies of the
    // entry share that table.
    spec.table = spec.owned_table.get();
    if (!family.label.empty()) spec.name = std::move(family.label);
    return spec;
  }
  if (colon == std::string_view::npos) return spec;

  std::string_view parameters = text.substr(colon + 1);
  // The keys are views into `text`, which outlives this set.
  std::set<std::string_view> seen;
  // One key=value pair a turn: "y=0.9,p=0.9" gives "y=0.9", then "p=0.9". An empty piece, as in
  // "tft:" or after a trailing comma, has no '=' and is refused as a bad parameter.
  for (;;) {
    const size_t comma = parameters.find(',');
    const std::string_view parameter = parameters.substr(0, comma);
    const size_t equals = parameter.find('=');
    const std::string_view key = parameter.substr(0, equals);
    const parameter_row* taken = nullptr;
    for (const parameter_row& candidate : row->parameters) {
      // The '=' is required: a bare "open" would otherwise match as a key, and equals + 1 would
      // wrap to 0 and make the key its own value.
      if (equals != std::string_view::npos && key == candidate.key) taken = &candidate;
    }
    if (taken == nullptr) {
      const std::string row_name(row->name);
      throw usage_error("bad parameter " + quoted_value(parameter) + " in " +
                        quoted_value(text) +
                        (!row->parameters.empty()
                             ? " (" + row_name + " takes " + parameter_keys(*row) + ")"
                             : " (" + row_name + " takes no parameters)"));
    }
    // Comes after the lookup, so an unknown key is reported as unknown even when repeated, and
    // before the value is parsed, so a repeat is refused whatever its value.
    if (!seen.insert(key).second) {
      throw usage_error("parameter " + quoted_value(key) + " given twice in " +
                        quoted_value(text));
    }
    set_parameter(spec, text, *taken, parameter.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    parameters.remove_prefix(comma + 1);
  }
  return spec;
}

bool same_entry(const strategy_spec& a, const strategy_spec& b) {
  return compare_play(a, b) == 0;
}

bool plays_before(const strategy_spec& a, const strategy_spec& b) {
  return compare_play(a, b) < 0;
}

// The rule is given the entry itself, with its parameters, and not just its code.
bool is_deterministic(const strategy_spec& entry) { return !rule_row(entry.code).draws(entry); }

}  // namespace dilemma
