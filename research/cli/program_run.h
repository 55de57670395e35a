#ifndef DILEMMA_RESEARCH_CLI_PROGRAM_RUN_H_
#define DILEMMA_RESEARCH_CLI_PROGRAM_RUN_H_

// The run of a research program, from main() to its exit status: one-line
// complaints "PROGRAM: ...", the progress bar of long work, the result files
// and standard output written in the order that keeps the guarantees of
// research/cli/result_files.h, and the end of a run that runs out of memory.
// Exit statuses: 0 success, 1 failure, 2 usage, 128 + N after signal N
// (research/cli/interruption.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "research/cli/result_files.h"
#include "research/setup/run_setup.h"
#include "research/setup/usage_error.h"

namespace dilemma {

enum exit_code { exit_success = 0, exit_failure = 1, exit_usage = 2 };

// Erases a progress line, then writes "PROGRAM: PROBLEM" and a line break
// to standard error, control characters of PROBLEM escaped as usage errors
// show them. REQUIRES: program_name() set by research_main().
void complain(const std::string& problem);

// Refuses a command line: the complaint, then "Try 'PROGRAM --help' for
// more information." Returns exit_usage.
int refuse_command_line(const std::string& problem);

// An output the user asked for: its option, its path ("-", or any name of
// standard output's file: standard output, in place of the report) and
// what writes it.
template <typename Format>
struct requested_output {
  const char* option;
  const std::string& path;
  Format format;
};

// Sorts the outputs asked for into result files (`requests`, with their
// `formats`) and what standard output carries: the report, or the one
// output that names standard output. Throws usage_error when two outputs
// ask for standard output.
template <typename Format>
Format plan_outputs(const std::vector<requested_output<Format>>& outputs, Format report,
                    std::vector<result_request>& requests, std::vector<Format>& formats) {
  Format standard_output = report;
  const char* taken_by = nullptr;
  for (const requested_output<Format>& output : outputs) {
    if (output.path.empty()) continue;
    if (names_standard_output(output.path)) {
      if (taken_by != nullptr) {
        throw usage_error(std::string("options ") + taken_by + " and " + output.option +
                          " cannot both write to standard output");
      }
      taken_by = output.option;
      standard_output = output.format;
      continue;
    }
    requests.push_back({output.option, output.path});
    formats.push_back(output.format);
  }
  return standard_output;
}

// The name research_main() was given.
const char* program_name();

// Runs `work` with a counter of the units done; on a terminal, a progress
// bar out of `total` appears on standard error once the work has taken more
// than about a second, and is erased at the end. Without a terminal, or
// when the system refuses a thread, `work` runs here with no counter.
// Exceptions of `work` are thrown again here.
void run_with_progress(uint64_t total,
                       const std::function<void(std::atomic<uint64_t>*)>& work);

// A seed drawn from the clock, announced on standard error at once, so
// that an interrupted run can be repeated with --seed.
uint64_t announced_clock_seed();

// The research programs' version, and the text of --version: the program,
// the version, the copyright and the licence.
constexpr const char* research_version = "1.0.0";
std::string version_text();

// Writes the text of --help or --version to standard output. Returns
// exit_success, or exit_failure after complaining that it could not.
int show_text(const std::string& text);

// Complains (a note, the status stays) when the payoffs make no Prisoner's
// Dilemma.
void note_unusual_payoffs(const payoff_values& payoffs);

// The files a run reads, which no result may replace.
std::vector<input_file> run_inputs(const std::vector<std::string>& entries_files,
                                   const std::vector<std::string>& shard_files);

// Checks the planned result files against each other and the run's
// `inputs`, and creates their temporary files into `files`. Returns
// exit_success, or the status the run ends with after complaining when one
// cannot be made, nothing played and no file touched: exit_usage for a
// path the user can mend, exit_failure when the system lacks resources.
int create_result_files(std::optional<result_files>& files,
                        const std::vector<result_request>& planned,
                        const std::vector<input_file>& inputs);

// The texts of the result files, each made by its format from the results
// only when it is written.
template <typename Format, typename... Results>
std::vector<std::function<std::string()>> result_texts(const std::vector<Format>& formats,
                                                       const Results&... results) {
  std::vector<std::function<std::string()>> texts;
  for (const Format format : formats) {
    texts.push_back([format, &results...] { return format(results...); });
  }
  return texts;
}

// Writes texts[k] to result file k, then `standard_output`, then commits the
// files: a failing standard output does not cost the result files. Each
// text is made only when it is written. Returns the exit status, having
// complained of any problem; once the files are in place, a signal ends
// the program with that status too. REQUIRES: one text per request of
// `files`.
int deliver_results(result_files& files, const std::vector<std::function<std::string()>>& texts,
                    const std::string& standard_output);

// What main() does: installs the interruption handlers, runs `run` on the
// arguments after the program name and returns its status; out of memory
// or a refused system resource is a complaint and status 1.
int research_main(const char* program, int argc, char** argv,
                  int (*run)(const std::vector<std::string>& arguments));

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_PROGRAM_RUN_H_
