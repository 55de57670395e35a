#include "tournament/csv_report.h"

#include <cmath>

#include "research/reports/csv_field.h"
#include "research/reports/number_text.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

std::string csv_number(double value) { return std::isnan(value) ? "" : fixed_text(value, 6); }

}  // namespace

std::string format_csv(const run_setup& setup, const round_robin_results& results) {
  std::string text = "row,column,row_mean,column_mean,row_wins,column_wins,draws,cc,cd,dc,dd\n";
  for (size_t row = 0; row < setup.entries.size(); ++row) {
    for (size_t column = row; column < setup.entries.size(); ++column) {
      if (!is_played(setup, row, column)) continue;
      const pair_outcome& pair = results.pair(row, column);
      const outcome_frequencies shares = frequencies_of(results, row, column);
      text += csv_field(setup.entries[row].name) + "," + csv_field(setup.entries[column].name) +
              "," + csv_number(pair.row_mean) + "," + csv_number(pair.column_mean) + "," +
              std::to_string(pair.row_wins) + "," + std::to_string(pair.column_wins) + "," +
              std::to_string(pair.draws) + "," + csv_number(shares.cc) + "," +
              csv_number(shares.cd) + "," + csv_number(shares.dc) + "," +
              csv_number(shares.dd) + "\n";
    }
  }
  return text;
}

}  // namespace dilemma
