// dilemma-evolve: which strategy of the dilemma game takes over a population?

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "evolve/evolution.h"
#include "evolve/options.h"
#include "evolve/report.h"
#include "evolve/trajectory_svg.h"
#include "research/program_run.h"
#include "research/result_files.h"
#include "research/write_all.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-evolve";
constexpr const char* version = research_version;

using format_function = std::string (*)(const evolution&);

std::string json_document(const evolution& run) { return format_evolve_json(run, version); }

int run(const std::vector<std::string>& arguments) {
  evolve_options options;
  std::optional<result_files> files;
  std::vector<format_function> formats;
  format_function standard_output = format_text_report;
  std::vector<result_request> planned;
  try {
    options = parse_evolve_options(arguments, std::thread::hardware_concurrency());
    if (options.common.show_help) {
      return write_all(STDOUT_FILENO, evolve_help_text()) ? exit_success : exit_failure;
    }
    if (options.common.show_version) {
      return write_all(STDOUT_FILENO, version_text()) ? exit_success : exit_failure;
    }
    standard_output = plan_outputs<format_function>(
        {
            {"--csv", options.common.csv_path, format_trajectory_csv, true},
            {"--json", options.common.json_path, json_document, true},
            {"--svg", options.common.svg_path, format_trajectory_svg, false},
        },
        format_text_report, planned, formats);
  } catch (const usage_error& error) {
    return refuse_command_line(error.what());
  }
  if (!create_result_files(files, planned)) return exit_usage;

  note_unusual_payoffs(options.common.setup.payoffs);
  if (!options.common.seed_given) options.common.setup.seed = announced_clock_seed();
  std::optional<evolution> done;
  run_with_progress(evolution_work(options), [&](std::atomic<uint64_t>* counter) {
    done.emplace(run_evolution(options, counter));
  });
  const evolution& result = *done;
  return deliver_results(*files, result_texts(formats, result), standard_output(result));
}

}  // namespace

int main(int argc, char** argv) { return research_main(program, argc, argv, run); }
