#ifndef DILEMMA_RESEARCH_SETUP_MEMORY_ONE_GRID_H_
#define DILEMMA_RESEARCH_SETUP_MEMORY_ONE_GRID_H_

// A sweep of the memory-one family in one entry: "memone-grid:step=S"
// stands for every memone whose chances cc, cd, dc and dd each run over
// 0, S, 2S, ..., 1, where S = 1/m for a whole m from 1 to 20; "open=O"
// gives them all memone's opening (C, D or a probability; default C).
//
// The members come in a fixed order, cc slowest and dd fastest, each
// ascending: step=0.5 gives cc=0,cd=0,dc=0,dd=0, then dd=0.5, dd=1, then
// dc=0.5,dd=0, ... Each is named as a user would type it,
// "memone:cc=0.25,cd=0,dc=1,dd=0.5" (",open=O" added when O is not C), the
// chances as finite decimals where k/m has one and as reduced fractions
// ("1/3") otherwise, so that parse_strategy_spec() of the name gives the
// same member.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "research/setup/strategy_spec.h"

namespace dilemma {

constexpr uint32_t max_grid_steps = 20;  // (20 + 1)^4 = 194481 members

struct memory_one_grid {
  uint32_t steps = 1;     // m: the chances are k/m for k = 0 to m
  float open = 1.0f;      // the chance of cooperating in round 1
  std::string open_text;  // open as typed; empty when it is C, the default
};

// Whether `text` names a grid ("memone-grid", with or without parameters)
// rather than one strategy.
bool is_memory_one_grid(std::string_view text);

// Parses a grid's parameters. Throws usage_error for a missing step, an
// unknown or repeated parameter, a step that is not 1/m for a whole m from
// 1 to max_grid_steps (0.3, 0, 1.5, 1/25) or a bad opening.
memory_one_grid parse_memory_one_grid(std::string_view text);

// How many members the grid has: (steps + 1)^4.
uint64_t grid_size(const memory_one_grid& grid);

// Appends the grid's members to `entries`, in the order above.
void append_grid_members(const memory_one_grid& grid, std::vector<strategy_spec>& entries);

// The chance k/m as the members' names spell it: "0", "0.25", "1/3", "1".
// REQUIRES: 1 <= m <= max_grid_steps; k <= m.
std::string grid_chance_text(uint32_t k, uint32_t m);

// The grid's lines of the --help text, laid out as strategies_help().
std::string memory_one_grid_help();

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_MEMORY_ONE_GRID_H_
