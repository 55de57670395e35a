#ifndef DILEMMA_RESEARCH_SETUP_STRATEGY_SPEC_H_
#define DILEMMA_RESEARCH_SETUP_STRATEGY_SPEC_H_

// A tournament entry as the user names it: a strategy's short name with
// optional setup answers, "tft:open=D" or "stochastic:y=0.9,p=0.9,q=0.2",
// or a member of the memory-one family, "memone:cc=1,cd=0,dc=1,dd=0",
// "gtft:g=1/3", "extort2".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "research/setup/usage_error.h"
#include "strategies/memory_one.h"
#include "strategies/move_rule.h"

namespace dilemma {

// How a tit-for-tat or Pavlov entry opens: Cooperate, Defect, or a random
// move (half and half), as the game's players answer it.
using opening_move = opening_choice;

// The parameters, the strategy's own defaults where none is given.
struct strategy_spec : strategy_parameters {
  std::string name;      // as shown in the tables: its label, or its spelling
  std::string spelling;  // the text the user typed, which parses to it again
  int32_t code = 0;      // the code of the row whose rule plays it (rule_row())
  // A family entry's table, which `table` points to.
  std::shared_ptr<const family_table> owned_table;
};

// Whether the entry's moves follow from the moves so far alone, with no
// draw: a match of two such entries without noise always plays alike.
bool is_deterministic(const strategy_spec& entry);

// Parses one entry. Throws usage_error for an unknown name, an unknown or
// repeated parameter, or a bad value. A probability is range-checked on the
// exact decimal value typed, then rounded to the nearest float.
strategy_spec parse_strategy_spec(std::string_view text);

// The chance of cooperating in round 1 that a memory-one entry's
// "open=VALUE" gives: C or c (1), D or d (0) or a probability. Throws
// usage_error quoting `entry` for anything else.
float parse_memory_one_opening(std::string_view entry, std::string_view value);

// Whether two entries play alike: the same strategy with the same
// parameters, however they were spelt ("tft" and "tft:open=C", "grim" and
// "spiteful", "fsm:1C1C,1D1D" and "fsm:start=1,open=C,1D1D,1C1C").
bool same_entry(const strategy_spec& a, const strategy_spec& b);

// A strict weak order of entries in which two are equivalent exactly when
// same_entry() holds: sorted by it, entries that play alike stand together.
bool plays_before(const strategy_spec& a, const strategy_spec& b);

// The entries of a tournament named without any: the menu's nine
// non-interactive strategies, in menu order, with their defaults.
std::vector<std::string> default_field();

// The strategies' lines of the --help text.
std::string strategies_help();

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_STRATEGY_SPEC_H_
