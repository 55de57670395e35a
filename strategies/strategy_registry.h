#ifndef DILEMMA_STRATEGIES_STRATEGY_REGISTRY_H_
#define DILEMMA_STRATEGIES_STRATEGY_REGISTRY_H_

// Every strategy in one table, one row each: the code that plays it, the
// game's menu texts and setup questions, the research programs' name,
// parameters and help, whether it draws, and its move rule. The game's menu,
// dialogues and dispatch, the research programs' entries, help and reports
// all read it, so that a new strategy is its rule and one row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/setup_answers.h"
#include "strategies/move_rule.h"

namespace dilemma {

// How an entry's parameter is typed.
enum class parameter_kind {
  opening,         // C, D or random: sets `opening`
  probability,     // a probability from 0 to 1
  chance_or_move,  // C (1), D (0) or a probability
};

struct parameter_row {
  std::string_view key;
  std::string_view placeholder;  // what the help shows after "key="
  parameter_kind kind;
  // The value's field, for every kind but opening.
  float (*get)(const strategy_parameters&);
  void (*set)(strategy_parameters&, float);
};

// The tables of the families of rules written as data (move_families.h).
enum class table_kind { none, machine, lookup, cycle };

constexpr int32_t unbounded_memory = -1;
constexpr int32_t memory_by_table = -2;

struct strategy_row {
  // The menu code, or from memory_one_code on one that no menu offers. A
  // row whose code an earlier row has already is a preset of that rule: it
  // plays it from its own defaults and takes its own parameters.
  int32_t code = 0;
  // The game's menu line and the long name of a game's header; empty when
  // the menu does not offer it.
  std::string_view menu_line{};
  std::string_view long_name{};
  setup_question asks = setup_question::none;  // what the game asks before a game
  // The research programs' name, also the rule's name in their reports;
  // empty when they cannot enter it.
  std::string_view name{};
  // For another name of a strategy: the name of the row it stands for.
  std::string_view alias_of{};
  // What kind of rule it is, as --list-strategies shows it: "game" (the
  // menu's), "memory-one", "classic", or a family of rules written as data.
  std::string_view family{};
  std::span<const parameter_row> parameters{};
  // A family's entries give its table in their own spelling.
  table_kind table = table_kind::none;
  strategy_parameters defaults{};
  std::string_view help{};        // what it does, lines of at most 52 characters
  // What it does in one line of at most 52 characters, for
  // --list-strategies; empty where the help is one line already.
  std::string_view summary{};
  bool in_default_field = false;  // entered when a research run names none
  // How many previous rounds the rule reads, or unbounded_memory, or
  // memory_by_table when its table says.
  int32_t memory_depth = 0;
  // Whether the rule's moves may depend on a draw with these parameters:
  // when not, two such entries always play alike.
  bool (*draws)(const strategy_parameters&) = nullptr;
  // Whether the rule reads the players' move_records, so that the research
  // match keeps them.
  bool remembers = false;
  move_rule rule = nullptr;
};

// The rows in order: the menu's strategies by code, then the others.
std::span<const strategy_row> strategy_rows();

// The row that plays `code`: the first row with it. For a code that no row
// has, a row without texts, name or parameters that plays nothing. Inline:
// the research match looks up both entries' rows for every match.
const strategy_row& rule_row(int32_t code);

namespace strategy_lookup {
constexpr int32_t code_limit = memory_one_code + 28;
// The first row of every code below code_limit, null where none has it.
extern const std::array<const strategy_row*, code_limit> by_code;
extern const strategy_row no_strategy;
}  // namespace strategy_lookup

inline const strategy_row& rule_row(int32_t code) {
  using namespace strategy_lookup;
  if (code <= 0 || code >= code_limit) return no_strategy;
  const strategy_row* row = by_code[static_cast<size_t>(code)];
  return row != nullptr ? *row : no_strategy;
}

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_STRATEGY_REGISTRY_H_
