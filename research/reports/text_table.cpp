/*
 * Lays out a table in two passes over the rows, since no cell can be padded until the first pass
 * has found the widest cell of its column.
 */
#include "research/reports/text_table.h"

#include <algorithm>

#include "research/reports/number_text.h"

namespace dilemma {

std::string table_text(const std::vector<std::vector<std::string>>& rows,
                       const std::vector<column_alignment>& alignments) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    // Grows for a longer row but never shrinks: after rows of 3 and 2 cells, 3 widths remain.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      const bool left = c < alignments.size() && alignments[c] == column_alignment::left;
      line += left ? padded_right(row[c], widths[c]) : padded_left(row[c], widths[c]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A row without cells still gives an empty line.
    out += line + "\n";
  }
  return out;
}

}  // namespace dilemma
