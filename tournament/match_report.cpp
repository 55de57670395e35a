/*
 * Turns a replayed match into a plain text report or a JSON document. Both formatters pass the
 * recorded moves through round_lines(), which scores every round and keeps running totals. They
 * read the final totals from the last of those lines, so text and JSON rest on the same figures.
 * Both therefore need a match of at least one round.
 */
#include "tournament/match_report.h"

#include <cmath>
#include <vector>

#include "research/reports/number_text.h"
#include "research/reports/payoffs_text.h"
#include "research/reports/text_table.h"
#include "tournament/json_pieces.h"

namespace dilemma {

namespace {

using json = tournament_json;

// One round as the match's reports show it.
struct round_line {
  char move1, move2;
  double payoff1, payoff2;
  double total1, total2;
};

// Any value other than `cooperate` is shown as D.
char move_letter(int32_t move) { return move == cooperate ? 'C' : 'D'; }

// Every round with its payoffs and running totals. The totals are those of
// the outcomes so far, scored as the round robin scores them
// (row_payoff()), not sums that rounding could make differ.
std::vector<round_line> round_lines(const payoff_values& pay, const replayed_match& match) {
  std::vector<round_line> lines;
  lines.reserve(match.moves.size());
  outcome_counts counts;
  for (const auto& [first, second] : match.moves) {
    // Holds a single 1, so scoring it gives this round's payoff alone: with payoffs 3,0,5,1, C
    // against D sets cd and pays 0 and 5.
    outcome_counts round;
    if (first == cooperate) {
      (second == cooperate ? round.cc : round.cd) = 1;
    } else {
      (second == cooperate ? round.dc : round.dd) = 1;
    }
    // Must come before the line is stored, so that its totals include the round itself: CC then CD
    // gives totals 3 and 8 on the second line.
    counts += round;
    lines.push_back({move_letter(first), move_letter(second), row_payoff(pay, round),
                     column_payoff(pay, round), row_payoff(pay, counts),
                     column_payoff(pay, counts)});
  }
  return lines;
}

// Whole amounts as whole numbers, others with the digits that read back.
std::string amount_text(double value) {
  value += 0.0;  // no "-0"
  // Below 1e15 a double holds every whole number exactly, so no digit is lost: 12.0 gives "12",
  // while 2.5 falls through. Infinity and NaN fail the first test and fall through as well.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) return fixed_text(value, 0);
  return exact_general_text(value);
}

// `rounds` must not be 0, or the result is infinity or NaN.
double mean_of(double total, size_t rounds) { return total / static_cast<double>(rounds); }

std::string heading(const run_setup& setup, const replayed_match& match) {
  // Taken from the match and not from the setup, since with random lengths each repetition has its
  // own.
  const int32_t length = match.conditions.rounds;
  const std::string rounds = std::to_string(length) + (length == 1 ? " round" : " rounds");
  std::string text = "player 1: " + setup.entries[0].name + "\n";
  text += "player 2: " + setup.entries[1].name;
  if (match.column == 0) text += " (the same strategy: the match against itself)";
  text += "\n";
  text += setup.random_length
              ? "continuation " + exact_general_text(setup.continuation) + ", this match " + rounds
              : rounds;
  text += ", seed " + std::to_string(setup.seed) + "\n";
  return text + payoffs_text(setup.payoffs) + ", noise " + exact_general_text(setup.noise) +
         "\n\n";
}

}  // namespace

std::string format_match_text(const run_setup& setup, const replayed_match& match) {
  const std::vector<round_line> lines = round_lines(setup.payoffs, match);
  std::vector<std::vector<std::string>> rows = {
      {"round", "move 1", "move 2", "payoff 1", "payoff 2", "total 1", "total 2"}};
  rows.reserve(lines.size() + 1);
  for (size_t k = 0; k < lines.size(); ++k) {
    const round_line& line = lines[k];
    rows.push_back({std::to_string(k + 1), std::string(1, line.move1), std::string(1, line.move2),
                    amount_text(line.payoff1), amount_text(line.payoff2),
                    amount_text(line.total1), amount_text(line.total2)});
  }
  // back() needs at least one line; the totals after the last round are those of the match.
  const round_line& last = lines.back();
  const std::vector<std::vector<std::string>> totals = {
      {"", "player 1", "player 2"},
      {"total", amount_text(last.total1), amount_text(last.total2)},
      {"per round", fixed_text(mean_of(last.total1, lines.size()), 3),
       fixed_text(mean_of(last.total2, lines.size()), 3)}};
  return heading(setup, match) + table_text(rows, {}) + "\n" +
         table_text(totals, {column_alignment::left});
}

std::string format_match_json(const run_setup& setup, const replayed_match& match,
                              const std::string& version) {
  const std::vector<round_line> lines = round_lines(setup.payoffs, match);
  const round_line& last = lines.back();
  json document = {{"program", "dilemma-tournament"}, {"version", version}};
  document["settings"] = {
      {"strategies", json::array({entry_json(setup.entries[0]), entry_json(setup.entries[1])})},
      {"length", length_json(setup)},
      {"noise", setup.noise},
      {"payoffs", payoffs_json(setup.payoffs)},
      {"seed", setup.seed}};
  document["self_play"] = match.column == 0;
  document["match_length"] = lines.size();
  document["totals"] = json::array({last.total1, last.total2});
  document["means"] = json::array(
      {mean_of(last.total1, lines.size()), mean_of(last.total2, lines.size())});
  // Added last, because the text below is cut on the assumption that this empty array ends the
  // document.
  document["rounds"] = json::array();
  // The document ends in "rounds": []: the rounds go between the brackets,
  // each on a line of its own.
  std::string text = indented_json(document);
  const std::string empty_tail = "[]\n}";
  // Drops three of the tail's four characters and keeps the "[", so the rounds can follow it
  // directly.
  text.resize(text.size() - empty_tail.size() + 1);
  for (size_t k = 0; k < lines.size(); ++k) {
    const round_line& line = lines[k];
    const json round = {{"round", k + 1},
                        {"moves", json::array({std::string(1, line.move1), std::string(1, line.move2)})},
                        {"payoffs", json::array({line.payoff1, line.payoff2})},
                        {"totals", json::array({line.total1, line.total2})}};
    // The comma goes before each later round and not after each one, so none trails the last.
    text += k == 0 ? "\n    " : ",\n    ";
    text += round.dump();
  }
  // Puts back the bracket and brace cut off above.
  return text + "\n  ]\n}\n";
}

}  // namespace dilemma
