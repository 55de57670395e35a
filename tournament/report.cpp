#include "tournament/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dilemma {

namespace {

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string padded_left(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padded_right(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string xml_escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Products of totals and round counts outgrow 64 bits in long tournaments.
__extension__ typedef __int128 wide_integer;

uint64_t rounds_per_pair(const tournament_setup& setup) {
  return setup.repetitions * static_cast<uint64_t>(setup.rounds);
}

}  // namespace

std::vector<standing> rank_entries(const tournament_setup& setup,
                                   const round_robin_results& results) {
  const size_t n = setup.entries.size();
  const uint64_t rounds = rounds_per_pair(setup);
  std::vector<standing> table(n);
  for (size_t e = 0; e < n; ++e) table[e].entry = e;
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = row; column < n; ++column) {
      const pair_outcome& pair = results.pair(row, column);
      standing& first = table[row];
      standing& second = table[column];
      first.total += std::llround(pair.row_mean * static_cast<double>(rounds));
      first.rounds += rounds;
      second.total += std::llround(pair.column_mean * static_cast<double>(rounds));
      second.rounds += rounds;
      if (row == column) continue;  // a match against itself is neither won nor lost
      first.wins += pair.row_wins;
      first.losses += pair.column_wins;
      first.draws += pair.draws;
      second.wins += pair.column_wins;
      second.losses += pair.row_wins;
      second.draws += pair.draws;
    }
  }
  std::stable_sort(table.begin(), table.end(), [](const standing& a, const standing& b) {
    // Integer cross-multiplication: the ranking must not hang on rounding.
    const wide_integer left = static_cast<wide_integer>(a.total) * b.rounds;
    const wide_integer right = static_cast<wide_integer>(b.total) * a.rounds;
    if (left != right) return left > right;
    return a.total > b.total;
  });
  return table;
}

double mean_payoff(const tournament_setup& setup, const round_robin_results& results,
                   size_t row, size_t column) {
  if (row == column) {
    const pair_outcome& pair = results.pair(row, row);
    return (pair.row_mean + pair.column_mean) / 2;
  }
  if (row < column) return results.pair(row, column).row_mean;
  return results.pair(column, row).column_mean;
}

std::string format_report(const tournament_setup& setup, const round_robin_results& results) {
  const size_t n = setup.entries.size();
  size_t name_width = 8;
  for (const strategy_spec& entry : setup.entries) name_width = std::max(name_width, entry.name.size());

  std::string text = "rank  " + padded_right("strategy", name_width) +
                     "  mean/round         total        wins       draws      losses\n";
  const std::vector<standing> table = rank_entries(setup, results);
  for (size_t k = 0; k < table.size(); ++k) {
    const standing& row = table[k];
    text += padded_left(std::to_string(k + 1), 4) + "  " +
            padded_right(setup.entries[row.entry].name, name_width) + "  " +
            padded_left(formatted("%.4f", row.mean()), 10) + "  " +
            padded_left(std::to_string(row.total), 12) + "  " +
            padded_left(std::to_string(row.wins), 10) + "  " +
            padded_left(std::to_string(row.draws), 10) + "  " +
            padded_left(std::to_string(row.losses), 10) + "\n";
  }

  text += "\nmean payoff per round, row against column\n";
  size_t cell_width = 6;
  for (const strategy_spec& entry : setup.entries) cell_width = std::max(cell_width, entry.name.size());
  text += std::string(name_width, ' ');
  for (const strategy_spec& entry : setup.entries) text += "  " + padded_left(entry.name, cell_width);
  text += "\n";
  for (size_t row = 0; row < n; ++row) {
    text += padded_right(setup.entries[row].name, name_width);
    for (size_t column = 0; column < n; ++column) {
      text += "  " + padded_left(formatted("%.3f", mean_payoff(setup, results, row, column)),
                                 cell_width);
    }
    text += "\n";
  }
  return text;
}

std::string format_csv(const tournament_setup& setup, const round_robin_results& results) {
  std::string text = "row,column,row_mean,column_mean,row_wins,column_wins,draws\n";
  for (size_t row = 0; row < setup.entries.size(); ++row) {
    for (size_t column = row; column < setup.entries.size(); ++column) {
      const pair_outcome& pair = results.pair(row, column);
      text += csv_field(setup.entries[row].name) + "," + csv_field(setup.entries[column].name) +
              "," + formatted("%.6f", pair.row_mean) + "," +
              formatted("%.6f", pair.column_mean) + "," +
              std::to_string(pair.row_wins) + "," + std::to_string(pair.column_wins) + "," +
              std::to_string(pair.draws) + "\n";
    }
  }
  return text;
}

std::string format_svg(const tournament_setup& setup, const round_robin_results& results) {
  const size_t n = setup.entries.size();
  const int cell = 56;
  const int label = 140;
  const int size_x = label + static_cast<int>(n) * cell + 20;
  const int size_y = label + static_cast<int>(n) * cell + 40;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size_x) +
         "\" height=\"" + std::to_string(size_y) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>Mean payoff per round, row against column</title>\n";
  svg += "<text x=\"10\" y=\"20\" font-size=\"14\">Mean payoff per round, row against column"
         " (0 red, 5 green)</text>\n";
  for (size_t k = 0; k < n; ++k) {
    const std::string name = xml_escaped(setup.entries[k].name);
    const int centre = label + static_cast<int>(k) * cell + cell / 2;
    svg += "<text x=\"" + std::to_string(label - 6) + "\" y=\"" +
           std::to_string(label + static_cast<int>(k) * cell + cell / 2 + 4) +
           "\" text-anchor=\"end\">" + name + "</text>\n";
    svg += "<text x=\"" + std::to_string(centre) + "\" y=\"" + std::to_string(label - 6) +
           "\" transform=\"rotate(-45 " + std::to_string(centre) + " " + std::to_string(label - 6) +
           ")\">" + name + "</text>\n";
  }
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = 0; column < n; ++column) {
      const double mean = mean_payoff(setup, results, row, column);
      const double share = std::clamp(mean / 5.0, 0.0, 1.0);
      const int red = static_cast<int>(220 * (1 - share) + 30);
      const int green = static_cast<int>(190 * share + 40);
      const int x = label + static_cast<int>(column) * cell;
      const int y = label + static_cast<int>(row) * cell;
      svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(cell) + "\" height=\"" + std::to_string(cell) + "\" fill=\"rgb(" +
             std::to_string(red) + "," + std::to_string(green) + ",60)\" stroke=\"white\"/>\n";
      svg += "<text x=\"" + std::to_string(x + cell / 2) + "\" y=\"" +
             std::to_string(y + cell / 2 + 4) + "\" text-anchor=\"middle\" fill=\"white\">" +
             formatted("%.2f", mean) + "</text>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace dilemma
