/*
 * Writes a run as one JSON text in two stages. Everything except the pairs is first built as a
 * JSON object and written out with an empty "pairs" list at its end. That list is then opened
 * again in the text and filled one pair at a time, so the pairs are never all held as objects. The
 * stop request is passed to the ranking, the matrix and the writer, the parts that grow with the
 * number of entries.
 */
#include "tournament/json_report.h"

#include <cmath>
#include <utility>
#include <vector>

#include "research/cli/json_text.h"
#include "tournament/json_pieces.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

using json = tournament_json;

json number_or_null(double value) { return std::isnan(value) ? json(nullptr) : json(value); }

// An interval as two members of `object`, "ci_low" and "ci_high", each
// null when the results give none.
void add_interval(json& object, const interval& range) {
  object["ci_low"] = number_or_null(range.low);
  object["ci_high"] = number_or_null(range.high);
}

// The strategies are listed in the order of setup.entries, the same order as the rows and columns
// of the matrix.
json settings_of(const run_setup& setup) {
  json strategies = json::array();
  for (const strategy_spec& entry : setup.entries) strategies.push_back(entry_json(entry));
  // The doubled braces matter: a list of pairs that each start with a string becomes an object in
  // nlohmann/json, not an array.
  json settings = {{"strategies", strategies}};
  settings["length"] = length_json(setup);
  settings["noise"] = setup.noise;
  settings["payoffs"] = payoffs_json(setup.payoffs);
  settings["self_play"] = setup.self_play;
  settings["repetitions"] = setup.repetitions;
  settings["seed"] = setup.seed;
  return settings;
}

json ranking_of(const run_setup& setup, const round_robin_results& results,
                const work_progress* stop) {
  json ranking = json::array();
  const std::vector<standing> table = rank_entries(setup, results, stop);
  for (size_t k = 0; k < table.size(); ++k) {
    const standing& s = table[k];
    json item = {{"rank", k + 1},
                 {"name", setup.entries[s.entry].name},
                 {"mean", number_or_null(s.mean)},
                 {"sd", number_or_null(s.sd)}};
    add_interval(item, s.interval_95);
    item["median"] = number_or_null(s.median);
    item["cooperation"] = number_or_null(s.cooperation);
    item["wins"] = s.wins;
    item["draws"] = s.draws;
    item["losses"] = s.losses;
    ranking.push_back(std::move(item));
  }
  return ranking;
}

// Both halves of the square are written, in entry order and not in rank order: a cell is the row
// entry's mean payoff against the column entry. A pair that was not played is null, which keeps
// every row `n` cells long.
json matrix_of(const run_setup& setup, const round_robin_results& results,
               const work_progress* stop) {
  const size_t n = setup.entries.size();
  json names = json::array();
  json rows = json::array();
  for (size_t row = 0; row < n; ++row) {
    // Asked once per row, so a stop waits for at most `n` cells rather than for the whole square.
    check_stop(stop);
    names.push_back(setup.entries[row].name);
    json cells = json::array();
    for (size_t column = 0; column < n; ++column) {
      cells.push_back(is_played(setup, row, column)
                          ? json(mean_payoff(results, row, column))
                          : json(nullptr));
    }
    rows.push_back(cells);
  }
  return {{"strategies", names}, {"mean_payoff", rows}};
}

json pair_of(const run_setup& setup, const round_robin_results& results, size_t row,
            size_t column) {
  const pair_outcome& pair = results.pair(row, column);
  const outcome_frequencies shares = frequencies_of(results, row, column);
  return {{"row", setup.entries[row].name},
          {"column", setup.entries[column].name},
          {"row_mean", pair.row_mean},
          {"column_mean", pair.column_mean},
          {"row_wins", pair.row_wins},
          {"column_wins", pair.column_wins},
          {"draws", pair.draws},
          {"cc", number_or_null(shares.cc)},
          {"cd", number_or_null(shares.cd)},
          {"dc", number_or_null(shares.dc)},
          {"dd", number_or_null(shares.dd)},
          {"rounds_played", pair.counts.rounds()}};
}

// The list of pairs as the document's last member, "pairs": [...], indented
// as dump() would, one pair at a time: a pair's object costs a small
// multiple of its text, and a tournament has many pairs.
void append_pairs(const run_setup& setup, const round_robin_results& results,
                  json_text_writer& writer, std::string& text) {
  bool first = true;
  for (size_t row = 0; row < setup.entries.size(); ++row) {
    // Starting at `row` gives each unordered pair once, an entry against itself included: three
    // entries give at most 6 pairs.
    for (size_t column = row; column < setup.entries.size(); ++column) {
      if (!is_played(setup, row, column)) continue;
      // The comma goes before each pair but the first, so no pair needs to know whether another
      // follows.
      text += first ? "\n    " : ",\n    ";
      first = false;
      writer.append(pair_of(setup, results, row, column), 4);
    }
  }
  // If no pair was written, the bracket closes at once and the list reads [].
  text += first ? "]" : "\n  ]";
}

}  // namespace

std::string format_json(const run_setup& setup, const round_robin_results& results,
                        const std::string& version, const work_progress* stop) {
  const length_summary length = match_length_summary(setup, results);
  json document = {{"program", "dilemma-tournament"}, {"version", version}};
  document["settings"] = settings_of(setup);
  json match_length = {{"mean", number_or_null(length.mean)}, {"sd", number_or_null(length.sd)}};
  add_interval(match_length, length.interval_95);
  document["match_length"] = std::move(match_length);
  document["ranking"] = ranking_of(setup, results, stop);
  document["matrix"] = matrix_of(setup, results, stop);
  // Must stay the last member and stay empty, because the text is cut at this list below.
  document["pairs"] = json::array();
  // Names that are not UTF-8 are replaced, as indented_json() does.
  std::string text;
  json_text_writer writer(text, stop, json::error_handler_t::replace);
  // The document ends in "pairs": []: the pairs go between the brackets.
  writer.append(document);
  const std::string empty_tail = "[]\n}";
  // The tail is 4 characters and 3 of them are removed, so the text now ends in the opening
  // bracket. This relies on the writer adding nothing after the closing brace.
  text.resize(text.size() - empty_tail.size() + 1);
  append_pairs(setup, results, writer, text);
  // Puts back the closing brace that was cut off and adds the final line break.
  text += "\n}\n";
  return text;
}

}  // namespace dilemma
