/*
 * Replays a single match from command-line arguments and returns its JSON document. Everything is
 * parsed and checked before the replay starts, so a refused call plays nothing.
 */
#include "python/match_run.h"

#include "research/cli/program_run.h"
#include "research/setup/usage_error.h"
#include "tournament/match_replay.h"
#include "tournament/match_report.h"
#include "tournament/options.h"

namespace dilemma {

std::string match_json(const std::vector<std::string>& arguments) {
  std::vector<std::string> line{"--play"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const tournament_options options = parse_options(line, 1);
  const common_options& common = options.common;
  // The mode is checked although --play was put first, since the caller's arguments are parsed
  // after it as options too.
  if (options.mode != tournament_mode::play_match || common.show_help ||
      common.show_version || !common.json_path.empty() || !common.csv_path.empty() ||
      !common.svg_path.empty()) {
    throw usage_error("only the settings of one match can be given here");
  }
  if (!common.seed_given) throw usage_error("a seed is needed");
  return format_match_json(common.setup, replay_first_pair(common.setup), research_version);
}

}  // namespace dilemma
