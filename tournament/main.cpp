// dilemma-tournament: which strategy of the dilemma game wins a round robin?

#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "research/program_run.h"
#include "research/result_files.h"
#include "research/round_robin.h"
#include "research/write_all.h"
#include "tournament/options.h"
#include "tournament/report.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-tournament";
constexpr const char* version = research_version;

using format_function = std::string (*)(const tournament_setup&, const round_robin_results&);

std::string json_document(const tournament_setup& setup, const round_robin_results& results) {
  return format_json(setup, results, version);
}

std::string text_report(const tournament_setup& setup, const round_robin_results& results) {
  return format_heading(setup, results) + format_report(setup, results);
}

int run(const std::vector<std::string>& arguments) {
  tournament_options options;
  std::optional<result_files> files;
  std::vector<format_function> formats;
  format_function standard_output = text_report;
  std::vector<result_request> planned;
  try {
    options = parse_options(arguments, std::thread::hardware_concurrency());
    if (options.show_help) return write_all(STDOUT_FILENO, help_text()) ? exit_success : exit_failure;
    if (options.show_version) {
      return write_all(STDOUT_FILENO, version_text()) ? exit_success : exit_failure;
    }
    standard_output = plan_outputs<format_function>(
        {
            {"--csv", options.csv_path, format_csv, true},
            {"--json", options.json_path, json_document, true},
            {"--svg", options.svg_path, format_svg, false},
            {"--boxplot", options.boxplot_path, format_boxplot, false},
        },
        text_report, planned, formats);
  } catch (const usage_error& error) {
    return refuse_command_line(error.what());
  }
  if (!create_result_files(files, planned)) return exit_usage;

  tournament_setup& setup = options.setup;
  note_unusual_payoffs(setup.payoffs);
  if (!options.seed_given) setup.seed = announced_clock_seed();
  std::optional<round_robin_results> played;
  run_with_progress(match_count(setup), [&](std::atomic<uint64_t>* matches_done) {
    played.emplace(play_round_robin(setup, matches_done));
  });
  const round_robin_results& results = *played;
  return deliver_results(*files, result_texts(formats, setup, results),
                         standard_output(setup, results));
}

}  // namespace

int main(int argc, char** argv) { return research_main(program, argc, argv, run); }
