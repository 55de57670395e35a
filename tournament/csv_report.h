#ifndef DILEMMA_TOURNAMENT_CSV_REPORT_H_
#define DILEMMA_TOURNAMENT_CSV_REPORT_H_

// A tournament's results as tidy CSV tables, for spreadsheets, R and
// pandas: one observation per row, one variable per column, every number
// the shortest decimal that reads back as the double the program holds
// (research/reports/csv_field.h), empty where the results give none. Names
// holding a comma, a quote or a line break are quoted.
//
// The pair and ranking tables end with the run's settings, the same in
// every row, so that the tables of several runs can be stacked:
// seed, rounds (empty with random lengths), continuation (empty with a
// fixed length), noise, R, S, T, P, repetitions, self_play (true or false).

#include <string>

#include "research/simulation/round_robin.h"

namespace dilemma {

// One row per ordered pair (focal, opponent), the focal entries in the
// order they were named and each one's opponents in that order, the entry
// against itself once (unless self-play is off): "focal,opponent,mean,cc,
// cd,dc,dd,rounds_played,wins,draws,losses," then the settings. mean is the
// focal's mean payoff per round, the matrix cell, so that the table pivots
// to the report's matrix exactly; cc..dd the shares of the rounds ending
// in each pair of moves, the focal's first; rounds_played over every
// repetition; wins, draws and losses the focal's matches. Against itself
// each is the mean of both seats (tournament/standings.h).
std::string format_csv(const run_setup& setup, const round_robin_results& results);

// One row per entry in rank order: "rank,name,mean,ci_low,ci_high,median,
// sd,cooperation,wins,draws,losses," then the settings; every statistic of
// the report.
std::string format_ranking_csv(const run_setup& setup, const round_robin_results& results);

// One row per entry, in the order they were named, and repetition:
// "name,repetition,score", the repetition from 1 and the score the entry's
// mean payoff per round in that repetition, the sample behind the
// ranking's median, deviation and interval.
std::string format_scores_csv(const run_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_CSV_REPORT_H_
