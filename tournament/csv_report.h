#ifndef DILEMMA_TOURNAMENT_CSV_REPORT_H_
#define DILEMMA_TOURNAMENT_CSV_REPORT_H_

// A tournament's results as CSV, for spreadsheets and scripts.

#include <string>

#include "research/simulation/round_robin.h"

namespace dilemma {

// The header "row,column,row_mean,column_mean,row_wins,column_wins,draws,
// cc,cd,dc,dd", then one line per pair in the order the entries were named,
// each entry against itself too when self-play is on. The means are per
// round; cc..dd are the shares of the pair's rounds ending in each pair of
// moves, the row's first (empty without rounds). Names holding a comma, a
// quote or a line break are quoted.
std::string format_csv(const run_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_CSV_REPORT_H_
