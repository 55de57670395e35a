#ifndef DILEMMA_EVOLVE_HTML_REPORT_H_
#define DILEMMA_EVOLVE_HTML_REPORT_H_

// A run of dilemma-evolve as one HTML page (research/reports/html_page.h):
// the settings, the model's table, the trajectory figure, the payoff
// matrix as pairs and the command lines that run it again.

#include <string>
#include <vector>

#include "evolve/evolution.h"

namespace dilemma {

// How the run came about, for the commands that repeat it.
struct evolve_invocation {
  std::vector<std::string> arguments;  // after the program name, as given
  bool seed_given = false;
  // A merge's shard files in shard order (the file of shard K at K - 1);
  // empty for a run that played.
  std::vector<std::string> shard_paths;
};

// The command lines that give this run: the program's own, with the seed
// it drew when none was given; for a merge, one per shard with the
// settings the shard files hold, then the merge's.
std::vector<std::string> evolve_commands(const evolve_options& options,
                                         const evolve_invocation& invocation);

// The page: "dilemma-evolve MODEL: N strategies", the settings lines, the
// model's table (ecology: the shares, id "shares"; moran: the fixation
// table, id "fixation", or with mutation the time-averaged shares, id
// "shares"; spatial: the shares, id "shares", and over several runs id
// "runs"), the figure of --svg at --svg-size (id "trajectory"), the payoff
// matrix as one row per ordered pair (id "pairs", ecology, at most
// html_pair_entries entries) and `commands` with the lines of
// `standard_input` they read (the run's --entries -).
std::string format_evolve_html(const evolution& run, const std::vector<std::string>& commands,
                               const std::vector<std::string>& standard_input = {});

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_HTML_REPORT_H_
