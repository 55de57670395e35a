#ifndef DILEMMA_TOURNAMENT_JSON_PIECES_H_
#define DILEMMA_TOURNAMENT_JSON_PIECES_H_

// The pieces of JSON that the tournament's documents share: an entry with
// its strategy and parameters, the settings of its matches. For the
// sources of the tournament's documents only: it brings in nlohmann/json,
// which the program's other parts do not see.

#include <string>

#include <nlohmann/json.hpp>

#include "research/setup/run_setup.h"

namespace dilemma {

// Keys keep the order they are written in: "program" first, as a reader expects.
using tournament_json = nlohmann::ordered_json;

// {"name", "spelling" (when a label names it), "strategy" (the rule's
// name), "parameters" (those its rule plays by, and a family's table)}.
// Each parameter key has one type across strategies: "open" is an opening
// move ("C", "D", "random"), a memory-one chance of opening with C is the
// number "open_chance".
tournament_json entry_json(const strategy_spec& entry);

// {"rounds": N} or {"continuation": W}.
tournament_json length_json(const run_setup& setup);

// {"R", "S", "T", "P"}.
tournament_json payoffs_json(const payoff_values& payoffs);

// Indented by two blanks; invalid UTF-8 in a name is replaced rather than
// refused: the name came from the command line and the run is done.
std::string indented_json(const tournament_json& value);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_JSON_PIECES_H_
