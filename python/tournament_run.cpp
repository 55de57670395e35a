/*
 * Holds one tournament from its parsed arguments to its results. The constructor parses and
 * refuses, play() fills the optional results, and json(), results() and copy_scores() read them,
 * so play() has to come first. The settings, the sizes and work() depend on the options alone and
 * can be asked for at once.
 */
#include "python/tournament_run.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "console/require.h"
#include "research/cli/program_run.h"
#include "research/setup/usage_error.h"
#include "tournament/json_report.h"
#include "tournament/standings.h"

namespace dilemma {

tournament_run::tournament_run(const std::vector<std::string>& arguments,
                               unsigned default_jobs)
    : options_(parse_options(arguments, default_jobs)) {
  const common_options& common = options_.common;
  // The module returns its results rather than writing files, and plays
  // the whole round robin only.
  if (options_.mode != tournament_mode::round_robin || common.sharded || common.merge ||
      common.show_help || common.show_version || !common.csv_path.empty() ||
      !common.json_path.empty() || !common.svg_path.empty() ||
      !options_.boxplot_path.empty() || !options_.ranking_csv_path.empty() ||
      !options_.scores_csv_path.empty()) {
    throw usage_error("only the settings of a whole tournament can be given here");
  }
  // A flag tells whether a seed was typed, since 0 is itself a seed that --seed accepts.
  if (!common.seed_given) throw usage_error("a seed is needed");
}

uint64_t tournament_run::work() const { return match_count(options_.common.setup); }

void tournament_run::play(work_progress& progress) {
  // The round robin is played before emplace() runs, so one that throws leaves results_ as it was.
  results_.emplace(play_round_robin(options_.common.setup, &progress));
}

std::string tournament_run::json(const work_progress* stop) const {
  DILEMMA_REQUIRE(results_.has_value());
  return format_json(options_.common.setup, *results_, research_version, stop);
}

const round_robin_results& tournament_run::results() const {
  DILEMMA_REQUIRE(results_.has_value());
  return *results_;
}

void tournament_run::copy_scores(double* out) const {
  DILEMMA_REQUIRE(results_.has_value());
  const run_setup& setup = options_.common.setup;
  for (size_t entry = 0; entry < entries(); ++entry) {
    // With 100 repetitions, entry 2 fills out[200] to out[299].
    double* row = out + entry * setup.repetitions;
    const std::vector<double> scores = repetition_means_of(setup, *results_, entry);
    if (scores.empty()) {
      // The whole row is still written, as the caller's buffer may hold anything before.
      std::fill(row, row + setup.repetitions, std::numeric_limits<double>::quiet_NaN());
    } else {
      std::copy(scores.begin(), scores.end(), row);
    }
  }
}

}  // namespace dilemma
