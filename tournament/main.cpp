// dilemma-tournament: which strategy of the dilemma game wins a round robin?

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "research/cli/program_run.h"
#include "research/cli/result_files.h"
#include "research/simulation/round_robin.h"
#include "research/cli/shard_file.h"
#include "tournament/options.h"
#include "tournament/report.h"
#include "tournament/shard_document.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-tournament";
constexpr const char* version = research_version;

using format_function = std::string (*)(const run_setup&, const round_robin_results&);

std::string json_document(const run_setup& setup, const round_robin_results& results) {
  return format_json(setup, results, version);
}

std::string text_report(const run_setup& setup, const round_robin_results& results) {
  return format_heading(setup, results) + format_report(setup, results);
}

// Plays one shard and writes its shard file (or standard output, for
// "--json -" or another name of it); standard output otherwise gets one
// line saying what was played.
int play_shard(tournament_options& options) {
  std::optional<result_files> files;
  std::vector<result_request> planned;
  const bool to_standard_output = names_standard_output(options.json_path);
  if (!to_standard_output) planned.push_back({"--json", options.json_path});
  const int created = create_result_files(files, planned, run_inputs(options.entries_files, {}));
  if (created != exit_success) return created;

  const run_setup& setup = options.setup;
  note_unusual_payoffs(setup.payoffs);
  std::optional<round_robin_part> part;
  run_with_progress(match_count(setup, options.shard), [&](std::atomic<uint64_t>* matches_done) {
    part.emplace(play_round_robin_part(setup, options.shard, matches_done));
  });
  const std::string document = tournament_shards().file_text(setup, options.shard, *part, version);
  if (to_standard_output) return deliver_results(*files, {}, document);
  const std::string summary =
      "shard " + std::to_string(options.shard.index + 1) + " of " +
      std::to_string(options.shard.count) + ": " + std::to_string(part->range.size()) +
      " of " + std::to_string(pair_count(setup)) + " pairs, " +
      std::to_string(match_count(setup, options.shard)) + " matches\n";
  return deliver_results(*files, {[&document] { return document; }}, summary);
}

// The tournament's results from its shard files: the same as one run's.
// Complains and returns nothing when a file cannot be taken.
std::optional<round_robin_results> merged_results(const std::vector<std::string>& paths,
                                                  run_setup& setup) {
  std::optional<round_robin_combiner> combiner;
  bool settings_read = false;
  // The settings are read from the first file's header; every later one
  // has the same (read_shard_set() checks).
  const auto largest_data = [&](const shard_document& header) {
    if (!settings_read) {
      const unsigned jobs = setup.jobs;
      setup = tournament_shards().settings_of(header.run);
      setup.jobs = jobs;
      settings_read = true;
    }
    return tournament_shards().largest_data(setup, {header.shard - 1, header.shards});
  };
  const bool whole = read_shard_set(paths, program, version, largest_data,
                                    [&](const shard_document& document) {
    round_robin_part part = tournament_shards().part_of(setup, document);
    if (!combiner) combiner.emplace(setup);
    combiner->add(std::move(part));
  });
  if (!whole) return std::nullopt;
  return combiner->finish();
}

int run(const std::vector<std::string>& arguments) {
  tournament_options options;
  std::optional<result_files> files;
  std::vector<format_function> formats;
  format_function standard_output = text_report;
  std::vector<result_request> planned;
  try {
    options = parse_options(arguments, std::thread::hardware_concurrency());
    if (options.show_help) return show_text(help_text());
    if (options.show_version) return show_text(version_text());
    if (options.sharded) return play_shard(options);
    standard_output = plan_outputs<format_function>(
        {
            {"--csv", options.csv_path, format_csv},
            {"--json", options.json_path, json_document},
            {"--svg", options.svg_path, format_svg},
            {"--boxplot", options.boxplot_path, format_boxplot},
        },
        text_report, planned, formats);
  } catch (const usage_error& error) {
    return refuse_command_line(error.what());
  }
  const int created =
      create_result_files(files, planned, run_inputs(options.entries_files, options.shard_files));
  if (created != exit_success) return created;

  run_setup& setup = options.setup;
  std::optional<round_robin_results> played;
  if (options.merge) {
    played = merged_results(options.shard_files, setup);
    if (!played) return exit_failure;
    note_unusual_payoffs(setup.payoffs);
  } else {
    note_unusual_payoffs(setup.payoffs);
    if (!options.seed_given) setup.seed = announced_clock_seed();
    run_with_progress(match_count(setup), [&](std::atomic<uint64_t>* matches_done) {
      played.emplace(play_round_robin(setup, matches_done));
    });
  }
  const round_robin_results& results = *played;
  return deliver_results(*files, result_texts(formats, setup, results),
                         standard_output(setup, results));
}

}  // namespace

int main(int argc, char** argv) { return research_main(program, argc, argv, run); }
