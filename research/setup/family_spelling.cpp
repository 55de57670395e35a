/*
 * Turns the text after a family's colon into a shared table, a canonical spelling of it and an
 * optional label. One of three parsers is picked by kind; it cuts the text at its commas and takes
 * the pieces in whatever order they come. Checks that need the whole entry wait until the last
 * piece is read, and only then is the table built. Bad input leaves as a usage_error that quotes
 * the entry. The pieces are views into the caller's text, which must stay alive during the call.
 */
#include "research/setup/family_spelling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace dilemma {

namespace {

std::string quoted(std::string_view text) { return quoted_value(text); }

// Being [[noreturn]], it lets callers read an optional right after the branch that refuses an
// empty one.
[[noreturn]] void refuse(std::string_view entry, const std::string& problem) {
  throw usage_error(problem + " in " + quoted(entry));
}

// The pieces between commas, each non-empty.
std::vector<std::string_view> pieces_of(std::string_view entry, std::string_view body) {
  std::vector<std::string_view> pieces;
  // No pieces rather than one empty piece: the parsers then say what is lacking, such as a table
  // or a pattern.
  if (body.empty()) return pieces;
  for (;;) {
    const size_t comma = body.find(',');
    const std::string_view piece = body.substr(0, comma);
    // Tested before the end of the text is, so that a trailing comma is refused too: "CCD," leaves
    // an empty last piece.
    if (piece.empty()) refuse(entry, "an empty parameter");
    pieces.push_back(piece);
    if (comma == std::string_view::npos) return pieces;
    body.remove_prefix(comma + 1);
  }
}

// "key=value" split at its first "="; no key when there is none.
struct keyed_piece {
  std::string_view key, value;
  // Tells "=x", which has an empty key, from "x", which has none; a value may hold further "="
  // signs.
  bool keyed = false;
};
keyed_piece split_piece(std::string_view piece) {
  const size_t equals = piece.find('=');
  if (equals == std::string_view::npos) return {{}, piece, false};
  return {piece.substr(0, equals), piece.substr(equals + 1), true};
}

std::optional<int32_t> move_of(char c) {
  if (c == 'C' || c == 'c') return cooperate;
  if (c == 'D' || c == 'd') return defect;
  return std::nullopt;
}

char letter_of(int32_t move) { return move == cooperate ? 'C' : 'D'; }

// A whole number from `low` to `high`, digits only.
std::optional<int32_t> whole_number(std::string_view text, int32_t low, int32_t high) {
  int32_t value = 0;
  // Nine digits at most keep the value within int32_t; the look at the first character refuses the
  // "-" that from_chars would take. Leading zeros pass, so "007" is 7.
  if (text.empty() || text.size() > 9 || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// A string of C and D of `low` to `high` moves.
std::optional<std::vector<int32_t>> moves_of(std::string_view text, size_t low, size_t high) {
  // Equal bounds ask for an exact length. With `low` 0 an empty text gives an empty list, which is
  // not the same as the nullopt of a refusal.
  if (text.size() < low || text.size() > high) return std::nullopt;
  std::vector<int32_t> moves;
  moves.reserve(text.size());
  for (char c : text) {
    const std::optional<int32_t> move = move_of(c);
    if (!move) return std::nullopt;
    moves.push_back(*move);
  }
  return moves;
}

template <class Move>
std::string letters_of(const std::vector<Move>& moves) {
  std::string text;
  for (Move move : moves) text += letter_of(move);
  return text;
}

[[noreturn]] void refuse_value(std::string_view entry, std::string_view key,
                               std::string_view value, const std::string& expected) {
  refuse(entry, "bad value " + quoted(value) + " for " + std::string(key) + " (" + expected +
                    " is expected)");
}

// Notes `key` as given, refusing it the second time.
void note_given(std::string_view entry, std::vector<std::string_view>& given,
                std::string_view key) {
  for (std::string_view seen : given) {
    if (seen == key) refuse(entry, "parameter " + quoted(key) + " given twice");
  }
  given.push_back(key);
}

void take_label(std::string_view entry, std::string_view value, std::string& label) {
  // An empty value is refused, so an empty label in the result can only mean that no name was
  // given.
  if (!is_entry_label(value)) {
    refuse_value(entry, "name", value, "1 to 64 letters, digits and -_.+/()[]");
  }
  label = std::string(value);
}

// A transition "SXTY" with states from 1.
struct transition {
  int32_t state, after, next, move;
};
std::optional<transition> transition_of(std::string_view text) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Leaves text[digits] and at least one character after it, so the reads below stay in range. For
  // "12C3D", digits is 2, second 3 and end 4, the index of the last letter.
  if (digits == 0 || digits + 1 >= text.size()) return std::nullopt;
  const size_t second = digits + 1;
  size_t end = second;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == second || end + 1 != text.size()) return std::nullopt;
  const auto state = whole_number(text.substr(0, digits), 1, max_machine_states);
  const auto after = move_of(text[digits]);
  const auto next = whole_number(text.substr(second, end - second), 1, max_machine_states);
  const auto move = move_of(text[end]);
  if (!state || !after || !next || !move) return std::nullopt;
  return transition{*state, *after, *next, *move};
}

family_entry parse_machine(std::string_view entry, std::string_view body) {
  constexpr int32_t none = -1;
  // steps[2 * (state - 1) + after], states from 1 as spelt.
  std::array<machine_step, 2 * max_machine_states> steps;
  // -1 can mark an empty slot because stored states run from 0 to 255.
  steps.fill({none, none});
  int32_t start = 1, open = cooperate;
  std::string label;
  std::vector<std::string_view> given;
  for (std::string_view piece : pieces_of(entry, body)) {
    const keyed_piece p = split_piece(piece);
    if (!p.keyed) {
      const std::optional<transition> t = transition_of(piece);
      if (!t) {
        refuse(entry, "bad transition " + quoted(piece) +
                          " (SXTY is expected: in state S, after the opponent's X, go to "
                          "state T and play Y; states 1 to 256, moves C or D)");
      }
      // State 3 has slots 4 and 5; this needs the two moves to be the numbers 0 and 1.
      machine_step& step = steps[static_cast<size_t>(2 * (t->state - 1) + t->after)];
      if (step.next != none) {
        refuse(entry, "transition " + std::to_string(t->state) + letter_of(t->after) +
                          " given twice");
      }
      step = {t->next - 1, t->move};
      continue;
    }
    note_given(entry, given, p.key);
    if (p.key == "start") {
      const std::optional<int32_t> state = whole_number(p.value, 1, max_machine_states);
      if (!state) refuse_value(entry, p.key, p.value, "a state from 1 to 256");
      start = *state;
    } else if (p.key == "open") {
      // The length is tested first, so that an empty value is not indexed.
      const std::optional<int32_t> move = p.value.size() == 1 ? move_of(p.value[0]) : std::nullopt;
      if (!move) refuse_value(entry, p.key, p.value, "C or D");
      open = *move;
    } else if (p.key == "name") {
      take_label(entry, p.value, label);
    } else {
      refuse(entry, "bad parameter " + quoted(piece) +
                        " (fsm takes start, open, name and transitions SXTY)");
    }
  }

  // The states reachable from the start, numbered from 0 in the order a
  // search meets them (after C before after D), so that machines that
  // differ only in their states' numbers or unreachable states read alike.
  std::array<int32_t, max_machine_states> number;
  number.fill(none);
  // Both the queue of the search and its result: the state at position k gets the new number k,
  // and `number` maps the other way.
  std::vector<int32_t> order = {start - 1};
  number[static_cast<size_t>(start - 1)] = 0;
  // The size is read anew each round as states are found; each enters once, so there are at most
  // 256 rounds.
  for (size_t k = 0; k < order.size(); ++k) {
    // A copy, since push_back below may move the vector's storage.
    const int32_t state = order[k];
    for (int32_t after : {cooperate, defect}) {
      const machine_step& step = steps[static_cast<size_t>(2 * state + after)];
      // Only states the search reaches need both transitions; an incomplete one that nothing leads
      // to is dropped without a word.
      if (step.next == none) {
        refuse(entry, "state " + std::to_string(state + 1) + " has no transition after " +
                          letter_of(after));
      }
      if (number[static_cast<size_t>(step.next)] == none) {
        // Numbered when found, not when visited, so that no state is queued twice; the size before
        // the push is the position it gets.
        number[static_cast<size_t>(step.next)] = static_cast<int32_t>(order.size());
        order.push_back(step.next);
      }
    }
  }
  auto table = std::make_shared<family_table>();
  state_machine& machine = table->machine;
  machine.start = 0;
  machine.open = open;
  // The start is written as 1 because the search numbers it first. Thus
  // start=3,3C3C,3D7D,7C3D,7D7D becomes fsm:start=1,open=C,1C1C,1D2D,2C1D,2D2D.
  table->canonical = std::string("fsm:start=1,open=") + letter_of(open);
  for (size_t k = 0; k < order.size(); ++k) {
    for (int32_t after : {cooperate, defect}) {
      const machine_step& step = steps[static_cast<size_t>(2 * order[k] + after)];
      const int32_t next = number[static_cast<size_t>(step.next)];
      machine.steps.push_back({next, step.move});
      table->canonical += "," + std::to_string(k + 1) + letter_of(after) +
                          std::to_string(next + 1) + letter_of(step.move);
    }
  }
  // The label stays out of the canonical text, so entries that differ only in name share it.
  return {std::move(table), std::move(label)};
}

family_entry parse_lookup(std::string_view entry, std::string_view body) {
  std::array<int32_t, 3> spans = {0, 0, 0};  // a, b, c
  std::optional<std::string_view> table_text;
  std::string_view opening_text;
  std::string label;
  std::vector<std::string_view> given;
  for (std::string_view piece : pieces_of(entry, body)) {
    const keyed_piece p = split_piece(piece);
    const size_t span = p.key == "a" ? 0 : p.key == "b" ? 1 : p.key == "c" ? 2 : 3;
    if (!p.keyed || (span == 3 && p.key != "table" && p.key != "open" && p.key != "name")) {
      refuse(entry, "bad parameter " + quoted(piece) + " (lookup takes a, b, c, table, open, name)");
    }
    note_given(entry, given, p.key);
    if (span < 3) {
      const std::optional<int32_t> moves = whole_number(p.value, 0, max_lookup_moves);
      if (!moves) refuse_value(entry, p.key, p.value, "a whole number from 0 to 12");
      spans[span] = *moves;
    } else if (p.key == "table") {
      // Kept as text for now: the length it must have hangs on a, b and c, which may come later.
      table_text = p.value;
    } else if (p.key == "open") {
      opening_text = p.value;
    } else {
      take_label(entry, p.value, label);
    }
  }
  const int32_t key_moves = spans[0] + spans[1] + spans[2];
  // Each span is at most 12 but the sum may reach 36, so this must come before the shift; it keeps
  // the table to 4096 moves.
  if (key_moves > max_lookup_moves) refuse(entry, "a + b + c is more than 12");
  if (!table_text) refuse(entry, "no table (table=, 2^(a+b+c) of C and D)");
  const size_t size = size_t{1} << key_moves;
  const auto moves = moves_of(*table_text, size, size);
  if (!moves) {
    refuse_value(entry, "table", *table_text,
                 std::to_string(size) + " of C and D, 2^(a+b+c) for a=" +
                     std::to_string(spans[0]) + ",b=" + std::to_string(spans[1]) +
                     ",c=" + std::to_string(spans[2]));
  }
  // The longest span sets the limit: a=1,b=2,c=0 takes up to 2 opening moves.
  const size_t opening_size =
      static_cast<size_t>(std::max(spans[0], std::max(spans[1], spans[2])));
  auto opening = moves_of(opening_text, 0, opening_size);
  if (!opening) {
    refuse_value(entry, "open", opening_text,
                 "at most " + std::to_string(opening_size) + " of C and D, max(a,b,c)");
  }
  // Missing opening moves are C: with two to fill, "D" becomes "DC". The canonical text then
  // spells the opening in full, so leaving out a C at its end changes nothing.
  opening->resize(opening_size, cooperate);

  auto table = std::make_shared<family_table>();
  lookup_table& lookup = table->lookup;
  lookup.own = spans[0];
  lookup.recent = spans[1];
  lookup.first = spans[2];
  lookup.moves.assign(moves->begin(), moves->end());
  lookup.opening = std::move(*opening);
  table->canonical = "lookup:a=" + std::to_string(spans[0]) + ",b=" + std::to_string(spans[1]) +
                     ",c=" + std::to_string(spans[2]) + ",table=" + letters_of(lookup.moves) +
                     ",open=" + letters_of(lookup.opening);
  return {std::move(table), std::move(label)};
}

family_entry parse_cycle(std::string_view entry, std::string_view body) {
  std::optional<std::vector<int32_t>> pattern;
  std::string label;
  std::vector<std::string_view> given;
  for (std::string_view piece : pieces_of(entry, body)) {
    const keyed_piece p = split_piece(piece);
    if (p.keyed && p.key == "name") {
      note_given(entry, given, p.key);
      take_label(entry, p.value, label);
      continue;
    }
    if (p.keyed) refuse(entry, "bad parameter " + quoted(piece) + " (cycler takes a pattern and name)");
    if (pattern) refuse(entry, "a second pattern " + quoted(piece));
    pattern = moves_of(piece, 1, max_cycle_length);
    if (!pattern) {
      refuse(entry, "bad pattern " + quoted(piece) + " (1 to 64 of C and D is expected)");
    }
  }
  if (!pattern) refuse(entry, "no pattern (1 to 64 of C and D)");
  // The shortest pattern that repeats into this one plays the same.
  const size_t n = pattern->size();
  size_t period = 1;
  // CCDCCD fails at 1 and 2 and is cut to CCD at 3. CDC stays whole: 2 does not divide 3, and CD
  // repeated would play otherwise. The loop ends at n at the latest.
  while (period < n) {
    bool repeats = n % period == 0;
    for (size_t k = period; repeats && k < n; ++k) repeats = (*pattern)[k] == (*pattern)[k - period];
    if (repeats) break;
    ++period;
  }
  pattern->resize(period);
  auto table = std::make_shared<family_table>();
  table->cycle.moves = std::move(*pattern);
  table->canonical = "cycler:" + letters_of(table->cycle.moves);
  return {std::move(table), std::move(label)};
}

}  // namespace

bool is_entry_label(std::string_view label) {
  if (label.empty() || label.size() > 64) return false;
  for (char c : label) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && std::string_view("-_.+/()[]").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

family_entry parse_family_entry(table_kind kind, std::string_view entry, std::string_view body) {
  switch (kind) {
    case table_kind::machine:
      return parse_machine(entry, body);
    case table_kind::lookup:
      return parse_lookup(entry, body);
    case table_kind::cycle:
      return parse_cycle(entry, body);
    case table_kind::none:
      break;
  }
  // Reached for none and for values outside the enumeration; refuse never returns, so no result is
  // needed here.
  refuse(entry, "no table");
}

}  // namespace dilemma
