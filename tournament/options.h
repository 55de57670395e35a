#ifndef DILEMMA_TOURNAMENT_OPTIONS_H_
#define DILEMMA_TOURNAMENT_OPTIONS_H_

// The command line of dilemma-tournament.

#include <string>
#include <vector>

#include "research/cli/command_line.h"
#include "research/cli/common_options.h"

namespace dilemma {

// What a run of dilemma-tournament does.
enum class tournament_mode {
  round_robin,      // the tournament, whole, in a shard or merged
  play_match,       // --play: one match of two entries, round by round
  list_strategies,  // --list-strategies: the names it accepts
};

struct tournament_options {
  // The entries are the strategies; repetitions and self_play are the
  // tournament's own.
  common_options common;
  std::string boxplot_path;  // empty: no box plot
  std::string ranking_csv_path;  // empty: no such file
  std::string scores_csv_path;
  tournament_mode mode = tournament_mode::round_robin;
};

// Declares the options of dilemma-tournament on `line`, filling `options`.
void declare_tournament_options(command_line& line, tournament_options& options);

// Parses the arguments after the program name. Throws usage_error naming
// the first problem. Without strategies, the menu's nine enter with their
// defaults; without --seed, the seed is left for the caller to draw.
// --shard needs --seed and --json and takes no other result file; --merge
// takes the result files, --jobs and the shard files, nothing that would
// change the tournament. --play takes exactly two entries (the same one
// twice is its match against itself) and only the options of one match;
// --list-strategies takes no entry and no option but --json.
tournament_options parse_options(const std::vector<std::string>& arguments,
                                 unsigned default_jobs);

// The text of --help.
std::string help_text();

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_OPTIONS_H_
