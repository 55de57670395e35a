#include "tournament/report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "research/reports/interval_text.h"
#include "research/reports/number_text.h"
#include "research/reports/text_table.h"
#include "tournament/run_description.h"

namespace dilemma {

namespace {

constexpr size_t line_width = 80;
// The matrix's cells: the same decimals for every one, so that its
// columns read at a glance.
constexpr int decimals = 3;

std::string percent_text(double rate) {
  return std::isnan(rate) ? "-" : fixed_text(100 * rate, 1) + "%";
}

// The mean and its interval with the digits the interval needs
// (research/reports/interval_text.h): "-" for no interval (one
// repetition), nothing for one of no width (every repetition alike).
estimate_texts mean_texts(const standing& s) {
  estimate_texts texts = interval_texts(s.mean, s.interval_95.low, s.interval_95.high);
  if (std::isnan(s.interval_95.low) || std::isnan(s.interval_95.high)) texts.interval = "-";
  return texts;
}

// `texts` padded on the right so that, aligned right, their decimal points
// line up (a whole number's end where the others' points are).
std::vector<std::string> point_aligned(const std::vector<std::string>& texts) {
  const auto decimals_of = [](const std::string& text) {
    const size_t point = text.find('.');
    return point == std::string::npos ? size_t{0} : text.size() - point;
  };
  size_t most = 0;
  for (const std::string& text : texts) most = std::max(most, decimals_of(text));
  std::vector<std::string> aligned;
  for (const std::string& text : texts) {
    aligned.push_back(text + std::string(most - decimals_of(text), ' '));
  }
  return aligned;
}

std::string ranking_text(const run_setup& setup, const std::vector<standing>& table) {
  std::vector<estimate_texts> texts;
  std::vector<std::string> means;
  for (const standing& s : table) {
    texts.push_back(mean_texts(s));
    means.push_back(texts.back().estimate);
  }
  means = point_aligned(means);
  std::vector<std::vector<std::string>> rows = {
      {"rank", "strategy", "mean", "95% interval", "coop", "wins", "draws", "losses"}};
  for (size_t k = 0; k < table.size(); ++k) {
    const standing& s = table[k];
    rows.push_back({std::to_string(k + 1), setup.entries[s.entry].name, means[k],
                    texts[k].interval, percent_text(s.cooperation), std::to_string(s.wins),
                    std::to_string(s.draws), std::to_string(s.losses)});
  }
  return table_text(rows, {column_alignment::right, column_alignment::left});
}

// Rows and columns in rank order, keyed by rank: names would not fit.
std::string matrix_text(const run_setup& setup, const round_robin_results& results,
                        const std::vector<standing>& table) {
  const size_t n = table.size();
  std::vector<std::vector<std::string>> cells(n, std::vector<std::string>(n));
  size_t cell_width = std::to_string(n).size();
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = 0; column < n; ++column) {
      const size_t a = table[row].entry;
      const size_t b = table[column].entry;
      cells[row][column] = is_played(setup, a, b)
                               ? fixed_text(mean_payoff(results, a, b), decimals)
                               : "-";
      cell_width = std::max(cell_width, cells[row][column].size());
    }
  }
  const size_t key_width = std::max<size_t>(4, std::to_string(n).size());
  const size_t per_block =
      std::max<size_t>(1, (line_width - key_width) / (cell_width + 2));

  std::string text = "mean payoff per round, row against column; both keyed by rank\n";
  for (size_t first = 0; first < n; first += per_block) {
    const size_t last = std::min(n, first + per_block);
    text += "\n" + std::string(key_width, ' ');
    for (size_t column = first; column < last; ++column) {
      text += "  " + padded_left(std::to_string(column + 1), cell_width);
    }
    text += "\n";
    for (size_t row = 0; row < n; ++row) {
      text += padded_left(std::to_string(row + 1), key_width);
      for (size_t column = first; column < last; ++column) {
        text += "  " + padded_left(cells[row][column], cell_width);
      }
      text += "\n";
    }
  }
  return text;
}

}  // namespace

std::string format_heading(const run_setup& setup, const round_robin_results& results) {
  return size_line(setup, results) + "\n" + rules_line(setup) + "\n\n";
}

std::string format_report(const run_setup& setup, const round_robin_results& results) {
  const std::vector<standing> table = rank_entries(setup, results);
  return ranking_text(setup, table) + "\n" + matrix_text(setup, results, table);
}

}  // namespace dilemma
