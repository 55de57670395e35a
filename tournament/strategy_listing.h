#ifndef DILEMMA_TOURNAMENT_STRATEGY_LISTING_H_
#define DILEMMA_TOURNAMENT_STRATEGY_LISTING_H_

// What --list-strategies shows: every name the research programs accept,
// in the strategy table's order, with its family, how far back it reads,
// whether it draws and what it does in one line; as an aligned table or
// as a JSON array.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "strategies/strategy_registry.h"

namespace dilemma {

struct listed_strategy {
  std::string name;
  std::string family;
  std::string alias_of;  // empty: not another name of a strategy
  // How many previous rounds it reads; none when unbounded or set by the
  // entry's table. `memory` says it in words: "1", "unbounded", "by table".
  std::optional<int32_t> memory_depth;
  std::string memory;
  // "no", "yes" (its defaults draw), or "can" (some value of its
  // parameters makes it draw).
  std::string draws;
  // The keys an entry of it may give: the row's parameters, or the named
  // pieces of a family's spelling ("start", "open", "name" for fsm).
  std::vector<std::string> parameters;
  std::string description;  // one line
};

// The rows with a name, in order.
std::vector<listed_strategy> list_strategies(std::span<const strategy_row> rows);

// A header line, then one aligned line per strategy: name, family,
// memory, draws, description.
std::string format_listing_table(const std::vector<listed_strategy>& strategies);

// A JSON array of one object per strategy: name, family, alias_of (null
// when none), memory_depth (null when unbounded or by table), memory,
// draws, parameters, description. Ends with a line break.
std::string format_listing_json(const std::vector<listed_strategy>& strategies);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_STRATEGY_LISTING_H_
