/*
 * Turns rows of the strategy table into display records and renders those as text or JSON.
 * list_strategies reads the rows, with a small helper for each derived column, and the two
 * formatters see only its records, so a change to what a column says belongs in its helper and
 * reaches both outputs. Nothing is kept between calls.
 */
#include "tournament/strategy_listing.h"

#include "research/reports/text_table.h"
#include "tournament/json_pieces.h"

namespace dilemma {

namespace {

using json = tournament_json;

std::string memory_text(int32_t depth) {
  if (depth == unbounded_memory) return "unbounded";
  if (depth == memory_by_table) return "by table";
  return std::to_string(depth);
}

// "can" when a value of one of its parameters makes the rule draw: a
// random opening, or an even chance.
std::string draws_text(const strategy_row& row) {
  if (row.draws(row.defaults)) return "yes";
  for (const parameter_row& parameter : row.parameters) {
    // Each parameter is tried alone, on a fresh copy of the defaults, so that one change does not
    // carry into the next trial. The value 0.5 serves because a chance of 0 or 1 would leave the
    // outcome settled.
    strategy_parameters changed = row.defaults;
    if (parameter.kind == parameter_kind::opening) {
      changed.opening = opening_choice::random;
    } else {
      parameter.set(changed, 0.5f);
    }
    if (row.draws(changed)) return "can";
  }
  return "no";
}

// A family's entries spell their table in pieces of their own; these are
// the named ones.
std::vector<std::string> family_keys(table_kind kind) {
  switch (kind) {
    case table_kind::machine: return {"start", "open", "name"};
    case table_kind::lookup: return {"a", "b", "c", "table", "open", "name"};
    case table_kind::cycle: return {"name"};
    case table_kind::none: break;
  }
  return {};
}

std::vector<std::string> parameter_keys(const strategy_row& row) {
  // A row with a table answers with its family's keys; its own parameters are then not looked at.
  if (row.table != table_kind::none) return family_keys(row.table);
  std::vector<std::string> keys;
  for (const parameter_row& parameter : row.parameters) keys.emplace_back(parameter.key);
  return keys;
}

// The summary, or the help's lines joined into one.
std::string description_of(const strategy_row& row) {
  if (!row.alias_of.empty()) return "same as " + std::string(row.alias_of);
  std::string text(row.summary.empty() ? row.help : row.summary);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

std::vector<listed_strategy> list_strategies(std::span<const strategy_row> rows) {
  std::vector<listed_strategy> strategies;
  for (const strategy_row& row : rows) {
    if (row.name.empty()) continue;
    listed_strategy listed;
    listed.name = row.name;
    listed.family = row.family;
    listed.alias_of = row.alias_of;
    // A negative depth marks unbounded or by table, not a count; leaving the optional empty makes
    // the JSON write null while `memory` still has the words.
    if (row.memory_depth >= 0) listed.memory_depth = row.memory_depth;
    listed.memory = memory_text(row.memory_depth);
    listed.draws = draws_text(row);
    listed.parameters = parameter_keys(row);
    listed.description = description_of(row);
    strategies.push_back(std::move(listed));
  }
  return strategies;
}

std::string format_listing_table(const std::vector<listed_strategy>& strategies) {
  std::vector<std::vector<std::string>> rows = {
      {"name", "family", "memory", "draws", "description"}};
  for (const listed_strategy& s : strategies) {
    // The cells have to follow the header's order, and a new column needs an alignment below too.
    rows.push_back({s.name, s.family, s.memory, s.draws, s.description});
  }
  return table_text(rows, {column_alignment::left, column_alignment::left,
                           column_alignment::left, column_alignment::left,
                           column_alignment::left});
}

std::string format_listing_json(const std::vector<listed_strategy>& strategies) {
  json list = json::array();
  for (const listed_strategy& s : strategies) {
    // The json(...) around both arms gives the conditional one type, so that a value and null can
    // come from the same expression.
    list.push_back({{"name", s.name},
                    {"family", s.family},
                    {"alias_of", s.alias_of.empty() ? json(nullptr) : json(s.alias_of)},
                    {"memory_depth", s.memory_depth ? json(*s.memory_depth) : json(nullptr)},
                    {"memory", s.memory},
                    {"draws", s.draws},
                    {"parameters", s.parameters},
                    {"description", s.description}});
  }
  return list.dump(2) + "\n";
}

}  // namespace dilemma
