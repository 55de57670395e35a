#ifndef DILEMMA_STRATEGIES_MOVE_RULE_H_
#define DILEMMA_STRATEGIES_MOVE_RULE_H_

// The shape every move rule has, so that one table can hold them all: what
// a rule may read and write, the parameters an entry gives it, and the
// function that chooses a player's move.

#include <cstdint>

#include "console/random_draws.h"
#include "game/match_state.h"
#include "game/setup_answers.h"
#include "strategies/mega_memory.h"
#include "strategies/memory_one.h"
#include "strategies/move_chooser.h"
#include "strategies/move_families.h"
#include "strategies/move_record.h"

namespace dilemma {

// What the rules use. Every reference and pointer must outlive it.
struct strategy_context {
  match_state& state;
  random_decisions& draws;
  // The interactive rule's memory and the user who answers it; both null
  // where nobody answers (the research programs), and that rule then does
  // nothing.
  mega_memory_state* memory;
  move_chooser* chooser;
  // Both players' records (records[player - 1]), kept by the research match
  // for the rules whose rows say they remember; null in the game.
  move_record* records = nullptr;
};

// The parameters a research entry gives its strategy, each rule reading
// only its own. The defaults are those of an entry that names none. The
// game's players give the setup answers among them in its dialogues.
struct strategy_parameters {
  opening_choice opening = opening_choice::cooperate;  // tft, pavlov
  float y = 0.9f, p = 0.9f, q = 0.2f;                  // stochastic
  float forgive = 0.05f;                               // tft-forgive
  memory_one_probabilities memory_one;                 // memone and its presets
  const family_table* table = nullptr;                 // fsm, lookup, cycler
};

// The setup answers among `parameters`, as apply_setup_answers() takes them.
inline setup_answers setup_answers_of(const strategy_parameters& parameters) {
  return {parameters.opening, parameters.y, parameters.p, parameters.q, parameters.forgive};
}

// Chooses `player`'s move for round `i` (1 for the first round of a game)
// by the rule's parameters `own`, writing only that player's move cell.
using move_rule = void (*)(const strategy_context& context, const strategy_parameters& own,
                           int32_t player, int32_t i);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_MOVE_RULE_H_
