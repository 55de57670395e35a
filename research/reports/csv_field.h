#ifndef DILEMMA_RESEARCH_REPORTS_CSV_FIELD_H_
#define DILEMMA_RESEARCH_REPORTS_CSV_FIELD_H_

// Text fields of the CSV files, by the common rule of RFC 4180 that
// spreadsheets and CSV readers follow.

#include <cstdint>
#include <string>

namespace dilemma {

// `text` as it stands when it holds no comma, quote, CR or LF; otherwise
// between quotes, each quote in it doubled: `a,b` gives `"a,b"`, `say "x"`
// gives `"say ""x"""`.
std::string csv_field(const std::string& text);

// A number as a field: the shortest decimal that reads back as `value`, so
// that a reader gets the very double the program held: plain digits from
// 1e-5 to below 1e16 ("0.1", "3", "2.168125", "100000"), an exponent
// beyond ("1e-07"); empty for NaN, a value the results cannot give.
std::string csv_number(double value);

// A whole number, "true" or "false".
std::string csv_count(uint64_t value);
std::string csv_truth(bool value);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_CSV_FIELD_H_
