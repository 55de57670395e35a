#include "python/tournament_run.h"

#include "research/cli/program_run.h"
#include "research/setup/usage_error.h"
#include "research/simulation/round_robin.h"
#include "tournament/json_report.h"
#include "tournament/options.h"

namespace dilemma {

tournament_outcome run_tournament(const std::vector<std::string>& arguments,
                                  unsigned default_jobs) {
  const tournament_options options = parse_options(arguments, default_jobs);
  const common_options& common = options.common;
  // The module returns its results rather than writing files, and plays
  // the whole round robin only.
  if (options.mode != tournament_mode::round_robin || common.sharded || common.merge ||
      common.show_help || common.show_version || !common.csv_path.empty() ||
      !common.json_path.empty() || !common.svg_path.empty() ||
      !options.boxplot_path.empty() || !options.ranking_csv_path.empty() ||
      !options.scores_csv_path.empty()) {
    throw usage_error("only the settings of a whole tournament can be given here");
  }
  if (!common.seed_given) throw usage_error("a seed is needed");
  const round_robin_results results = play_round_robin(common.setup);
  return {format_json(common.setup, results, research_version)};
}

}  // namespace dilemma
