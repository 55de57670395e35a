#ifndef DILEMMA_TOURNAMENT_JSON_REPORT_H_
#define DILEMMA_TOURNAMENT_JSON_REPORT_H_

// A whole run as one JSON document, for analysis in other tools.

#include <string>

#include "research/simulation/round_robin.h"

namespace dilemma {

// {"program", "version", "settings" (the entries with their strategy and
// parameters, the length rule, noise, payoffs, self-play, repetitions,
// seed), "match_length", "ranking" (every statistic of the report, an
// interval as "ci_low" and "ci_high"), "matrix" (names and mean payoffs in
// the order the entries were named) and "pairs" (one per unordered pair,
// both seats: "row", "column", each one's mean, wins, the draws, the
// outcome shares, the row's move first, and the rounds played over every
// repetition)}. Every key is an identifier, and
// each parameter's key has one type across strategies. Numbers are JSON
// numbers, the shortest that read back as the program's doubles, null
// where the results give none. Ends with a line break. `stop`, when not
// null, ends the formatting with work_stopped within milliseconds once a
// stop is asked for.
std::string format_json(const run_setup& setup, const round_robin_results& results,
                        const std::string& version, const work_progress* stop = nullptr);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_JSON_REPORT_H_
