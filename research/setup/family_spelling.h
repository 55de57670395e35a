#ifndef DILEMMA_RESEARCH_SETUP_FAMILY_SPELLING_H_
#define DILEMMA_RESEARCH_SETUP_FAMILY_SPELLING_H_

// The spellings of the families of rules written as data, after "fsm:",
// "lookup:" or "cycler:":
//   fsm:start=1,open=D,1C1D,1D2D,...   a machine's transitions, each "SXTY":
//                                      in state S after the opponent's X,
//                                      go to state T and play Y
//   lookup:a=0,b=1,c=0,table=CD,open=C a table of 2^(a+b+c) moves
//   cycler:CCD                         a cycle of moves
// each with an optional "name=LABEL" that reports show in place of the
// spelling.

#include <memory>
#include <string>
#include <string_view>

#include "research/setup/usage_error.h"
#include "strategies/strategy_registry.h"

namespace dilemma {

// The most states a machine may have, and the most moves a key of a lookup
// table or a cycle may span.
constexpr int32_t max_machine_states = 256;
constexpr int32_t max_lookup_moves = 12;
constexpr int32_t max_cycle_length = 64;

struct family_entry {
  std::shared_ptr<const family_table> table;
  std::string label;  // empty when none is given
};

// Parses `body`, the part of `entry` after its colon, as a table of `kind`
// (not none). Throws usage_error quoting `entry` for a bad or missing
// piece; a machine with a state that can be reached but lacks a transition
// is refused with that state named.
family_entry parse_family_entry(table_kind kind, std::string_view entry, std::string_view body);

// Whether `label` may name an entry: 1 to 64 letters, digits and "-_.+/()[]".
bool is_entry_label(std::string_view label);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_FAMILY_SPELLING_H_
