/*
 * Turns the listed strategies into six parallel Python lists, filled in one pass so that index k
 * means the same strategy in each of them, and returns them as a dict keyed by column name.
 */
#include "python/strategy_table.h"

#include <vector>

#include "strategies/strategy_registry.h"
#include "tournament/strategy_listing.h"

namespace dilemma {

pybind11::dict strategy_columns() {
  const std::vector<listed_strategy> strategies = list_strategies(strategy_rows());
  pybind11::list name, family, memory, memory_depth, draws, description;
  for (const listed_strategy& strategy : strategies) {
    name.append(strategy.name);
    family.append(strategy.family);
    memory.append(strategy.memory);
    // An unset depth still appends an element, since a skipped one would shift the later depths
    // against the other columns.
    if (strategy.memory_depth) {
      memory_depth.append(*strategy.memory_depth);
    } else {
      memory_depth.append(pybind11::none());
    }
    draws.append(strategy.draws);
    description.append(strategy.description);
  }
  pybind11::dict columns;
  columns["name"] = name;
  columns["family"] = family;
  columns["memory"] = memory;
  columns["memory_depth"] = memory_depth;
  columns["draws"] = draws;
  columns["description"] = description;
  return columns;
}

}  // namespace dilemma
