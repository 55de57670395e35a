#include "tournament/json_pieces.h"

#include <charconv>

#include "strategies/strategy_registry.h"

namespace dilemma {

namespace {

using json = tournament_json;

// A probability as the user typed it: the shortest decimal that gives the
// stored float, so that 0.9 reads 0.9 and not 0.899999976.
double typed_value(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double parsed = value;
  std::from_chars(text, written.ptr, parsed);
  return parsed;
}

const char* opening_name(opening_move opening) {
  switch (opening) {
    case opening_move::cooperate: return "C";
    case opening_move::defect: return "D";
    case opening_move::random: return "random";
  }
  return "C";
}

}  // namespace

json entry_json(const strategy_spec& entry) {
  // The rule's row names the strategy and lists the parameters it plays
  // by, whatever row the entry was spelt with (gtft is a memone).
  const strategy_row& row = rule_row(entry.code);
  json strategy = {{"name", entry.name}};
  if (entry.spelling != entry.name) strategy["spelling"] = entry.spelling;
  if (row.name.empty()) {
    strategy["strategy"] = nullptr;
  } else {
    strategy["strategy"] = std::string(row.name);
  }
  // Each key has one type whatever the strategy: "open", the opening move
  // of tit for tat and Pavlov, is "C", "D" or "random"; a memory-one
  // entry's chance of cooperating in round 1 is the number "open_chance".
  json parameters = json::object();
  for (const parameter_row& parameter : row.parameters) {
    const std::string key(parameter.key);
    if (parameter.kind == parameter_kind::opening) {
      parameters[key] = opening_name(entry.opening);
    } else if (parameter.kind == parameter_kind::chance_or_move) {
      parameters[key + "_chance"] = typed_value(parameter.get(entry));
    } else {
      parameters[key] = typed_value(parameter.get(entry));
    }
  }
  // A rule written as data: its table, spelt alike for entries that play
  // alike.
  if (entry.table != nullptr) parameters["definition"] = entry.table->canonical;
  strategy["parameters"] = parameters;
  return strategy;
}

json length_json(const run_setup& setup) {
  if (setup.random_length) return {{"continuation", setup.continuation}};
  return {{"rounds", setup.rounds}};
}

json payoffs_json(const payoff_values& payoffs) {
  return {{"R", payoffs.reward},
          {"S", payoffs.sucker},
          {"T", payoffs.temptation},
          {"P", payoffs.punishment}};
}

std::string indented_json(const json& value) {
  return value.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace dilemma
