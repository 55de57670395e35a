#ifndef DILEMMA_TOURNAMENT_REPORT_H_
#define DILEMMA_TOURNAMENT_REPORT_H_

// What a tournament's results say on standard output: a heading with the
// run's settings, the ranking with each entry's statistics, and the matrix
// of mean payoffs per round. This header also brings in the other forms of
// the results, so that the program needs only it:
//   format_csv, format_ranking_csv, format_scores_csv
//                   (tournament/csv_report.h)   tidy tables: pairs, ranking, scores
//   format_json     (tournament/json_report.h)  the whole run as one document
//   format_svg      (tournament/heatmap_svg.h)  the matrix as a heatmap
//   format_boxplot  (tournament/boxplot_svg.h)  each entry's per-repetition means
// and the numbers behind them all (tournament/standings.h): rank_entries,
// and mean_payoff (research/simulation/mean_payoffs.h).

#include <string>

#include "research/simulation/round_robin.h"
#include "tournament/boxplot_svg.h"
#include "tournament/csv_report.h"
#include "tournament/heatmap_svg.h"
#include "tournament/json_report.h"
#include "tournament/standings.h"

namespace dilemma {

// The lines before the ranking: the run's size and seed, its payoffs, noise
// and self-play, then an empty line.
std::string format_heading(const run_setup& setup, const round_robin_results& results);

// The ranking (rank, name, mean payoff per round, its 95% interval, the
// cooperation rate, wins, draws, losses), then the matrix with rows and
// columns keyed by rank, in blocks of columns that fit 80 characters. The
// mean and its interval have the digits the interval needs (research/
// reports/interval_text.h), the means' decimal points in line; "-" for no
// interval, an empty cell for one of no width; the matrix has 3 decimals.
std::string format_report(const run_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_REPORT_H_
