#include "strategies/play_strategy.h"

#include "strategies/probabilistic.h"
#include "strategies/reactive.h"

namespace dilemma {

namespace {

constexpr int32_t interactive_code = 9;

}  // namespace

void play_strategy(const strategy_context& context, int32_t code, int32_t player, int32_t i) {
  match_state& state = context.state;
  switch (code) {
    case 1: alld(state, player); break;
    case 2: allc(state, player); break;
    case 3: titfortat(state, player, i); break;
    case 4: pavlov(state, player, i); break;
    case 5: titfortwotats(state, player); break;
    case 6: spiteful(state, player); break;
    case 7: random_choice(state, context.draws, player); break;
    case 8: stochastic(state, context.draws, player, i); break;
    case 11: titfortat_forgiveness(state, context.draws, player, i); break;
    default: break;
  }
}

void play_strategy(const strategy_context& context, mega_memory_state& memory,
                   move_chooser& chooser, int32_t code, int32_t player, int32_t i) {
  if (code == interactive_code) {
    mega_memory(context.state, memory, chooser, player);
  } else {
    play_strategy(context, code, player, i);
  }
}

}  // namespace dilemma
