#ifndef DILEMMA_RESEARCH_REPORTS_TEXT_TABLE_H_
#define DILEMMA_RESEARCH_REPORTS_TEXT_TABLE_H_

// The tables of the text reports: columns as wide as their widest cell, two
// blanks apart, no blanks at the end of a line.

#include <string>
#include <vector>

namespace dilemma {

enum class column_alignment { left, right };

// Each row on a line of its own. Column c aligns as alignments[c] says,
// right past the end of `alignments` (numbers align right, names left). A
// row may hold fewer cells than others: its line ends after its last cell.
std::string table_text(const std::vector<std::vector<std::string>>& rows,
                       const std::vector<column_alignment>& alignments);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_TEXT_TABLE_H_
