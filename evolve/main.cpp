// dilemma-evolve: which strategy of the dilemma game takes over a population?

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "evolve/evolution.h"
#include "evolve/moran.h"
#include "evolve/options.h"
#include "evolve/report.h"
#include "evolve/shard_document.h"
#include "evolve/trajectory_svg.h"
#include "research/cli/program_run.h"
#include "research/cli/result_files.h"
#include "research/cli/shard_file.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-evolve";
constexpr const char* version = research_version;

using format_function = std::string (*)(const evolution&);

std::string json_document(const evolution& run) { return format_evolve_json(run, version); }

// Runs one shard of the Moran runs and writes its shard file (or standard
// output, for "--json -" or another name of it); standard output otherwise
// gets one line saying what was run.
int run_shard(const evolve_options& options) {
  std::optional<result_files> files;
  std::vector<result_request> planned;
  const bool to_standard_output = names_standard_output(options.common.json_path);
  if (!to_standard_output) planned.push_back({"--json", options.common.json_path});
  const int created =
      create_result_files(files, planned, run_inputs(options.common.entries_files, {}));
  if (created != exit_success) return created;

  note_unusual_payoffs(options.common.setup.payoffs);
  const moran_setup setup = moran_setup_of(options);
  const run_range runs = shard_runs(setup, options.shard);
  std::optional<moran_part> part;
  run_with_progress(options.generations * runs.size(), [&](std::atomic<uint64_t>* steps_done) {
    part.emplace(run_moran_part(setup, options.shard, steps_done));
  });
  const std::string document = moran_shards().file_text(setup, options.shard, *part, version);
  if (to_standard_output) return deliver_results(*files, {}, document);
  uint64_t steps = 0;
  for (const moran_run& run : part->runs) steps += run.steps;
  const std::string summary =
      "shard " + std::to_string(options.shard.index + 1) + " of " +
      std::to_string(options.shard.count) + ": " + std::to_string(runs.size()) + " of " +
      std::to_string(options.runs) + " runs, " + std::to_string(steps) + " steps\n";
  return deliver_results(*files, {[&document] { return document; }}, summary);
}

// The results of the Moran process whose shard files are `paths`, the same
// as one run's, and its settings into `options`. Complains and returns
// nothing when a file cannot be taken.
std::optional<moran_results> merged_results(const std::vector<std::string>& paths,
                                            evolve_options& options) {
  std::optional<moran_setup> setup;
  std::optional<moran_combiner> combiner;
  // The settings are read from the first file's header; every later one
  // has the same (read_shard_set() checks).
  const auto largest_data = [&](const shard_document& header) {
    if (!setup) {
      const evolve_options read = moran_options_of(moran_shards().settings_of(header.run));
      const unsigned jobs = options.common.setup.jobs;
      options.common.setup = read.common.setup;
      options.common.setup.jobs = jobs;
      options.common.seed_given = true;
      options.counts = read.counts;
      options.mutation = read.mutation;
      options.generations = read.generations;
      options.runs = read.runs;
      setup.emplace(moran_setup_of(options));
    }
    return moran_shards().largest_data(*setup, {header.shard - 1, header.shards});
  };
  const bool whole = read_shard_set(paths, program, version, largest_data,
                                    [&](const shard_document& document) {
    moran_part part = moran_shards().part_of(*setup, document);
    if (!combiner) combiner.emplace(*setup);
    combiner->add(std::move(part));
  });
  if (!whole) return std::nullopt;
  return combiner->finish();
}

int run(const std::vector<std::string>& arguments) {
  evolve_options options;
  std::optional<result_files> files;
  std::vector<format_function> formats;
  format_function standard_output = format_text_report;
  std::vector<result_request> planned;
  try {
    options = parse_evolve_options(arguments, std::thread::hardware_concurrency());
    if (options.common.show_help) return show_text(evolve_help_text());
    if (options.common.show_version) return show_text(version_text());
    if (options.sharded) return run_shard(options);
    standard_output = plan_outputs<format_function>(
        {
            {"--csv", options.common.csv_path, format_trajectory_csv},
            {"--json", options.common.json_path, json_document},
            {"--svg", options.common.svg_path, format_trajectory_svg},
        },
        format_text_report, planned, formats);
  } catch (const usage_error& error) {
    return refuse_command_line(error.what());
  }
  const int created = create_result_files(
      files, planned, run_inputs(options.common.entries_files, options.shard_files));
  if (created != exit_success) return created;

  std::optional<evolution> done;
  if (options.merge) {
    const std::optional<moran_results> merged = merged_results(options.shard_files, options);
    if (!merged) return exit_failure;
    note_unusual_payoffs(options.common.setup.payoffs);
    done.emplace(moran_evolution(options, *merged));
  } else {
    note_unusual_payoffs(options.common.setup.payoffs);
    if (!options.common.seed_given) options.common.setup.seed = announced_clock_seed();
    run_with_progress(evolution_work(options), [&](std::atomic<uint64_t>* counter) {
      done.emplace(run_evolution(options, counter));
    });
  }
  const evolution& result = *done;
  return deliver_results(*files, result_texts(formats, result), standard_output(result));
}

}  // namespace

int main(int argc, char** argv) { return research_main(program, argc, argv, run); }
