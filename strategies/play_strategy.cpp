/*
 * Finds the row for a code and calls its rule with the row's default parameters.
 */
#include "strategies/play_strategy.h"

#include "strategies/strategy_registry.h"

namespace dilemma {

void play_strategy(const strategy_context& context, int32_t code, int32_t player, int32_t i) {
  const strategy_row& row = rule_row(code);
  row.rule(context, row.defaults, player, i);
}

}  // namespace dilemma
