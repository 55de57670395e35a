#ifndef DILEMMA_RESEARCH_REPORTS_CSV_FIELD_H_
#define DILEMMA_RESEARCH_REPORTS_CSV_FIELD_H_

// Text fields of the CSV files, by the common rule of RFC 4180 that
// spreadsheets and CSV readers follow.

#include <string>

namespace dilemma {

// `text` as it stands when it holds no comma, quote, CR or LF; otherwise
// between quotes, each quote in it doubled: `a,b` gives `"a,b"`, `say "x"`
// gives `"say ""x"""`.
std::string csv_field(const std::string& text);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_CSV_FIELD_H_
