#ifndef DILEMMA_TESTS_FUZZ_FAMILY_ENTRY_FUZZ_H_
#define DILEMMA_TESTS_FUZZ_FAMILY_ENTRY_FUZZ_H_

// What the targets of the families written as data share: the fuzz input
// as the body of an entry ("fsm:" or "lookup:" and the input), parsed as the
// research programs parse it. Every input must end in one refusal that
// quotes the entry, or in an entry whose table is whole and whose canonical
// spelling parses again to an entry that plays alike, move for move;
// anything else is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "research/setup/family_spelling.h"
#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"
#include "research/simulation/match.h"

namespace dilemma::fuzz {

inline bool is_move(int32_t move) { return move == cooperate || move == defect; }

template <class Move>
bool all_moves(const std::vector<Move>& moves) {
  for (Move move : moves) {
    if (!is_move(move)) return false;
  }
  return true;
}

// The table that the rule will index: every index it can form in range.
inline bool whole_table(const family_table& table) {
  const state_machine& m = table.machine;
  const lookup_table& t = table.lookup;
  const size_t states = m.steps.size() / 2;
  bool whole = m.steps.size() % 2 == 0 && states <= size_t{max_machine_states} &&
               (m.steps.empty() || (m.start >= 0 && static_cast<size_t>(m.start) < states));
  for (const machine_step& step : m.steps) {
    whole =
        whole && step.next >= 0 && static_cast<size_t>(step.next) < states && is_move(step.move);
  }
  const int32_t key_moves = t.own + t.recent + t.first;
  if (!m.steps.empty()) return whole && is_move(m.open);
  return whole && t.own >= 0 && t.recent >= 0 && t.first >= 0 && key_moves <= max_lookup_moves &&
         t.moves.size() == size_t{1} << key_moves &&
         static_cast<int32_t>(t.opening.size()) == std::max({t.own, t.recent, t.first}) &&
         all_moves(t.moves) && all_moves(t.opening);
}

// Both entries' moves against an opponent that draws, under noise, from
// either seat: equal round by round.
inline void expect_same_play(const strategy_spec& a, const strategy_spec& b) {
  static match_player player;
  static const strategy_spec opponent = parse_strategy_spec("random");
  match_conditions conditions;
  conditions.rounds = 40;
  conditions.seed_word = 7;
  conditions.noise_threshold = noise_threshold(0.1);
  conditions.noise_seed = 11;
  std::vector<std::pair<int32_t, int32_t>> first, second;
  for (bool first_seat : {true, false}) {
    if (first_seat) {
      player.play(a, opponent, conditions, &first);
      player.play(b, opponent, conditions, &second);
    } else {
      player.play(opponent, a, conditions, &first);
      player.play(opponent, b, conditions, &second);
    }
    if (first != second) std::abort();
  }
}

inline void check_family_entry(std::string_view prefix, const uint8_t* data, size_t size) {
  const std::string text =
      std::string(prefix) + std::string(reinterpret_cast<const char*>(data), size);
  strategy_spec entry;
  try {
    entry = parse_strategy_spec(text);
  } catch (const usage_error& error) {
    // One line, quoting the entry as typed, its control characters escaped.
    const std::string_view message = error.what();
    const std::string quoted = one_line(" in " + quoted_value(text));
    if (message.size() <= quoted.size() || !message.ends_with(quoted)) std::abort();
    if (message.find('\n') != std::string_view::npos) std::abort();
    return;
  }
  if (entry.table == nullptr || entry.table != entry.owned_table.get()) std::abort();
  if (entry.spelling != text || !is_deterministic(entry)) std::abort();
  if (entry.name != text && !is_entry_label(entry.name)) std::abort();
  if (!whole_table(*entry.table)) std::abort();

  const std::string& canonical = entry.table->canonical;
  if (!canonical.starts_with(prefix)) std::abort();
  strategy_spec again;
  try {
    again = parse_strategy_spec(canonical);
  } catch (const usage_error&) {
    std::abort();
  }
  if (again.table == nullptr || again.table->canonical != canonical) std::abort();
  if (again.name != canonical || !same_entry(entry, again) || !same_entry(again, entry)) {
    std::abort();
  }
  expect_same_play(entry, again);
}

}  // namespace dilemma::fuzz

#endif  // DILEMMA_TESTS_FUZZ_FAMILY_ENTRY_FUZZ_H_
