// dilemma-tournament: which strategy of the dilemma game wins a round robin?

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "console/random_draws.h"
#include "research/interruption.h"
#include "research/result_files.h"
#include "research/round_robin.h"
#include "research/write_all.h"
#include "tournament/options.h"
#include "tournament/report.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-tournament";
constexpr const char* version = "1.0.0";
constexpr const char* licence =
    "Copyright (c) 2026 The dilemma developers\n"
    "Free software under the MIT License (see LICENSE); there is NO WARRANTY.\n";

enum exit_code { success = 0, failure = 1, usage = 2 };

void complain(const std::string& problem) {
  erase_progress_line();
  write_all(STDERR_FILENO, std::string(program) + ": " + problem + "\n");
}

// Plays the tournament; on a terminal, a progress bar appears on standard
// error once the run has taken more than about a second. Without a thread
// for the work, it is played here without the bar.
round_robin_results play_with_progress(const tournament_setup& setup) {
  if (!::isatty(STDERR_FILENO)) return play_round_robin(setup);
  std::atomic<uint64_t> done{0};
  std::atomic<bool> finished{false};
  std::optional<round_robin_results> results;
  std::exception_ptr failure;
  std::optional<std::thread> runner;
  try {
    runner.emplace([&] {
      try {
        results.emplace(play_round_robin(setup, &done));
      } catch (...) {
        failure = std::current_exception();
      }
      finished = true;
    });
  } catch (const std::system_error&) {
    return play_round_robin(setup);
  }
  const uint64_t total = match_count(setup);
  const auto start = std::chrono::steady_clock::now();
  while (!finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (finished || std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) continue;
    const uint64_t percent = total == 0 ? 100 : done * 100 / total;
    const size_t filled = static_cast<size_t>(percent * 40 / 100);
    set_progress_line_shown(true);
    write_all(STDERR_FILENO, "\r[" + std::string(filled, '#') + std::string(40 - filled, '.') +
                                 "] " + std::to_string(percent) + "% ");
  }
  runner->join();
  erase_progress_line();
  if (failure) std::rethrow_exception(failure);
  return std::move(*results);
}

// A payoff as the user would write it: 3, 0.5, -1.25.
std::string shortest(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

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
  try {
    options = parse_options(arguments, std::thread::hardware_concurrency());
    if (options.show_help) return write_all(STDOUT_FILENO, help_text()) ? success : failure;
    if (options.show_version) {
      return write_all(STDOUT_FILENO, std::string(program) + " " + version + "\n" + licence)
                 ? success
                 : failure;
    }
    std::vector<result_request> requests;
    const struct {
      const char* option;
      const std::string& path;
      format_function format;
    } outputs[] = {
        {"--csv", options.csv_path, format_csv},
        {"--json", options.json_path, json_document},
        {"--svg", options.svg_path, format_svg},
        {"--boxplot", options.boxplot_path, format_boxplot},
    };
    for (const auto& output : outputs) {
      if (output.path.empty()) continue;
      if (output.format == json_document && output.path == "-") {
        standard_output = json_document;  // the document alone
        continue;
      }
      requests.push_back({output.option, output.path});
      formats.push_back(output.format);
    }
    files.emplace(requests);
  } catch (const usage_error& error) {
    complain(error.what());
    return usage;
  }

  tournament_setup& setup = options.setup;
  if (!is_prisoners_dilemma(setup.payoffs)) {
    const payoff_values& v = setup.payoffs;
    complain("note: payoffs R=" + shortest(v.reward) + " S=" + shortest(v.sucker) + " T=" +
             shortest(v.temptation) + " P=" + shortest(v.punishment) +
             " do not make a Prisoner's Dilemma (T > R > P > S and 2R > T + S)");
  }
  if (!options.seed_given) {
    setup.seed = (static_cast<uint64_t>(monotonic_clock_low_bits()) << 32) ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Said at once, so that an interrupted run can be repeated.
    write_all(STDERR_FILENO, std::string(program) + ": seed " + std::to_string(setup.seed) +
                                 " (drawn from the clock; --seed repeats the run)\n");
  }
  const round_robin_results results = play_with_progress(setup);

  for (size_t k = 0; k < formats.size(); ++k) {
    const std::string problem = files->write(k, formats[k](setup, results));
    if (!problem.empty()) {
      complain(problem);
      return failure;
    }
  }
  int status = success;
  // A failing standard output does not cost the result files.
  if (!write_all(STDOUT_FILENO, standard_output(setup, results))) {
    complain(std::string("cannot write to standard output: ") + std::strerror(errno));
    status = failure;
  }
  const std::string problem = files->commit();
  if (!problem.empty()) {
    complain(problem);
    status = failure;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  install_interruption_handlers();
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    complain("out of memory");
  } catch (const std::system_error& error) {
    complain(error.what());
  }
  return failure;
}
