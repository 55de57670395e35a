// dilemma-tournament: which strategy of the dilemma game wins a round robin?

#include <optional>
#include <string>
#include <vector>

#include "research/cli/program_run.h"
#include "research/cli/shard_file.h"
#include "research/simulation/round_robin.h"
#include "strategies/strategy_registry.h"
#include "tournament/html_report.h"
#include "tournament/match_report.h"
#include "tournament/options.h"
#include "tournament/report.h"
#include "tournament/shard_document.h"
#include "tournament/strategy_listing.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-tournament";
constexpr const char* version = research_version;

// Holds the state of one run for research_main(). read_command_line() has to come first, as the
// other steps read options_. Then play_shard(), play() or merge() fills one of the optionals, and
// the texts are made from it. Those texts dereference the optional without a check, so asking for
// one before its step has run is undefined behaviour.
class tournament_program : public research_program {
 public:
  // Returns a reference into options_, the same object that setup() and shard() read, so whatever
  // the caller changes through it holds for the later steps.
  common_options& read_command_line(const std::vector<std::string>& arguments,
                                    unsigned default_jobs) override {
    options_ = parse_options(arguments, default_jobs);
    invocation_.arguments = arguments;
    return options_.common;
  }
  std::string help_text() const override { return dilemma::help_text(); }

  uint64_t shard_work() const override { return match_count(setup(), shard()); }
  void play_shard(work_progress* matches_done) override {
    part_.emplace(play_round_robin_part(setup(), shard(), matches_done));
  }
  std::string shard_file_text() const override {
    return tournament_shards().file_text(setup(), shard(), *part_, version);
  }
  // The index counts from 0 and the text from 1: index 0 of 4 reads "shard 1 of 4". Needs part_,
  // so play_shard() must have run.
  std::string shard_summary() const override {
    return "shard " + std::to_string(shard().index + 1) + " of " +
           std::to_string(shard().count) + ": " + std::to_string(part_->range.size()) + " of " +
           std::to_string(pair_count(setup())) + " pairs, " +
           std::to_string(match_count(setup(), shard())) + " matches\n";
  }

  // Only pairs each option and its path with a function; no text is made here. The functions
  // capture `this`, so they read the results as they are when called and must not outlive the
  // program object.
  std::vector<requested_output> outputs() override {
    const common_options& common = options_.common;
    if (options_.mode == tournament_mode::list_strategies) {
      return {{"--json", common.json_path,
               [] { return format_listing_json(list_strategies(strategy_rows())); }}};
    }
    if (options_.mode == tournament_mode::play_match) {
      return {{"--json", common.json_path,
               [this] { return format_match_json(setup(), *match_, version); }}};
    }
    return {
        {"--csv", common.csv_path, [this] { return format_csv(setup(), *results_); }},
        {"--json", common.json_path,
         [this] { return format_json(setup(), *results_, version); }},
        {"--svg", common.svg_path,
         [this] { return format_svg(setup(), *results_, options_.common.svg_size); }},
        {"--boxplot", options_.boxplot_path,
         [this] { return format_boxplot(setup(), *results_, options_.common.svg_size); }},
        {"--ranking-csv", options_.ranking_csv_path,
         [this] { return format_ranking_csv(setup(), *results_); }},
        {"--scores-csv", options_.scores_csv_path,
         [this] { return format_scores_csv(setup(), *results_); }},
        {"--html", common.html_path,
         [this] {
           // Copied when the page is made, so it follows the options as they stand then.
           // tournament_commands() needs it to settle the seed in the command.
           invocation_.seed_given = options_.common.seed_given;
           return format_html(setup(), *results_, tournament_commands(setup(), invocation_),
                              options_.common.svg_size,
                              options_.common.standard_input_entries);
         }},
    };
  }
  std::string report() const override {
    switch (options_.mode) {
      case tournament_mode::list_strategies:
        return format_listing_table(list_strategies(strategy_rows()));
      case tournament_mode::play_match:
        return format_match_text(setup(), *match_);
      case tournament_mode::round_robin:
        break;
    }
    return format_heading(setup(), *results_) + format_report(setup(), *results_);
  }
  bool merge(const std::vector<std::string>& shard_files) override;
  // Has to agree with what play() reports: one step for a single replayed match, otherwise the
  // number of matches.
  uint64_t work() const override {
    return options_.mode == tournament_mode::play_match ? 1 : match_count(setup());
  }
  void play(work_progress* matches_done) override {
    if (options_.mode == tournament_mode::play_match) {
      match_.emplace(replay_first_pair(setup()));
      if (matches_done != nullptr) matches_done->advance(1);
      return;
    }
    results_.emplace(play_round_robin(setup(), matches_done));
  }
  bool plays() const override { return options_.mode != tournament_mode::list_strategies; }

 private:
  const run_setup& setup() const { return options_.common.setup; }
  const shard_position& shard() const { return options_.common.shard; }

  tournament_options options_;
  // Filled by play_shard(); results_ is filled by play() or merge(), and match_ by play() when a
  // single match is replayed.
  std::optional<round_robin_part> part_;
  std::optional<round_robin_results> results_;
  std::optional<replayed_match> match_;  // --play's
  tournament_invocation invocation_;     // for the commands --html shows
};

// The tournament's results from its shard files: the same as one run's.
bool tournament_program::merge(const std::vector<std::string>& shard_files) {
  // A writable reference, which hides the setup() accessor inside this function: the settings read
  // from the files replace those of the command line for the reports too.
  run_setup& setup = options_.common.setup;
  // Optional because it can be built only once the settings are known, which is when the first
  // document arrives.
  std::optional<round_robin_combiner> combiner;
  bool settings_read = false;
  // The settings are read from the first file's header; every later one
  // has the same (read_shard_set() checks).
  const auto largest_data = [&](const shard_document& header) {
    if (!settings_read) {
      // The assignment replaces the whole setup, so the number of jobs chosen for this run is
      // saved and put back.
      const unsigned jobs = setup.jobs;
      setup = tournament_shards().settings_of(header.run);
      setup.jobs = jobs;
      settings_read = true;
    }
    // Headers number shards from 1 and shard_position from 0: shard 2 of 4 becomes {1, 4}.
    return tournament_shards().largest_data(setup, {header.shard - 1, header.shards});
  };
  size_t taken = 0;  // the files are read in the order given
  const bool whole = read_shard_set(shard_files, program, version, largest_data,
                                    [&](const shard_document& document) {
    invocation_.shard_paths.resize(document.shards);
    // The files may be given in any order. If the first one holds shard 3, its path goes to index
    // 2, while `taken` moves on through the list as given.
    invocation_.shard_paths[document.shard - 1] = shard_files[taken++];
    round_robin_part part = tournament_shards().part_of(setup, document);
    if (!combiner) combiner.emplace(setup);
    combiner->add(std::move(part));
  });
  // Returns before results_ is set, so an incomplete set leaves no results behind.
  if (!whole) return false;
  results_.emplace(combiner->finish());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tournament_program tournament;
  return research_main(program, argc, argv, tournament);
}
