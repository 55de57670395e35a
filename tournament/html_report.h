#ifndef DILEMMA_TOURNAMENT_HTML_REPORT_H_
#define DILEMMA_TOURNAMENT_HTML_REPORT_H_

// A tournament as one HTML page (research/reports/html_page.h): the
// settings, the ranking, the heatmap and the box plot, each ordered pair's
// outcomes and the command lines that play the tournament again.

#include <string>
#include <vector>

#include "research/reports/svg_canvas.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// How the run came about, for the commands that repeat it.
struct tournament_invocation {
  std::vector<std::string> arguments;  // after the program name, as given
  bool seed_given = false;
  // A merge's shard files in shard order (the file of shard K at K - 1);
  // empty for a run that played.
  std::vector<std::string> shard_paths;
};

// The command lines that give this tournament: the program's own, with the
// seed it drew when none was given; for a merge, one per shard with the
// settings the shard files hold, then the merge's.
std::vector<std::string> tournament_commands(const run_setup& setup,
                                             const tournament_invocation& invocation);

// The page: "dilemma-tournament: N strategies", the heading's lines, the
// ranking (table id "ranking"), the figures of --svg and --boxplot (ids
// "heatmap", "boxplot"), the pairs as in --csv (table id "pairs") for at
// most html_pair_entries entries, and `commands` with the lines of
// `standard_input` they read (the run's --entries -). The figures take
// `size` as --svg-size gives it.
std::string format_html(const run_setup& setup, const round_robin_results& results,
                        const std::vector<std::string>& commands, figure_size size = {},
                        const std::vector<std::string>& standard_input = {});

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_HTML_REPORT_H_
