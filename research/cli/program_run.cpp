#include "research/cli/program_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "console/random_draws.h"
#include "research/cli/interruption.h"
#include "research/cli/result_files.h"
#include "research/cli/staged_directory.h"
#include "research/cli/write_all.h"
#include "research/reports/payoffs_text.h"

namespace dilemma {

namespace {

const char* current_program = "";

}  // namespace

const char* program_name() { return current_program; }

void complain(const std::string& problem) {
  erase_progress_line();
  write_all(STDERR_FILENO, std::string(current_program) + ": " + one_line(problem) + "\n");
}

namespace {

// Runs `work` with a counter of the units done; on a terminal, a progress
// bar out of `total` appears on standard error once the work has taken more
// than about a second, and is erased at the end. Without a terminal, or
// when the system refuses a thread, `work` runs here with no counter.
// Exceptions of `work` are thrown again here.
void run_with_progress(uint64_t total,
                       const std::function<void(work_progress*)>& work) {
  if (!::isatty(STDERR_FILENO)) return work(nullptr);
  work_progress done;
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  std::optional<std::thread> runner;
  try {
    runner.emplace([&] {
      try {
        work(&done);
      } catch (...) {
        failure = std::current_exception();
      }
      finished = true;
    });
  } catch (const std::system_error&) {
    return work(nullptr);
  }
  const auto start = std::chrono::steady_clock::now();
  while (!finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (finished || std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) continue;
    const uint64_t count = done.done();
    const uint64_t percent = total == 0 ? 100 : std::min<uint64_t>(count, total) * 100 / total;
    const size_t filled = static_cast<size_t>(percent * 40 / 100);
    set_progress_line_shown(true);
    write_all(STDERR_FILENO, "\r[" + std::string(filled, '#') + std::string(40 - filled, '.') +
                                 "] " + std::to_string(percent) + "% ");
  }
  runner->join();
  erase_progress_line();
  if (failure) std::rethrow_exception(failure);
}

// The files a run reads, which no result may replace.
std::vector<input_file> run_inputs(const std::vector<std::string>& entries_files,
                                   const std::vector<std::string>& shard_files) {
  std::vector<input_file> inputs;
  for (const std::string& path : entries_files) inputs.push_back({"entries file", path});
  for (const std::string& path : shard_files) inputs.push_back({"shard file", path});
  return inputs;
}

// Checks the planned result files against each other and the run's
// `inputs`, and creates their temporary files into `files`, nothing played
// and no file touched when one cannot be made: a path the user can mend
// ends the run with status 2 (the command line itself was sound), a lack
// of resources with 1.
void create_result_files(std::optional<result_files>& files,
                         const std::vector<result_request>& planned,
                         const std::vector<input_file>& inputs,
                         const std::vector<result_request>& directories = {}) {
  try {
    files.emplace(planned, inputs, directories);
  } catch (const usage_error& error) {
    throw run_error(error.what(), exit_usage);
  } catch (const resource_error& error) {
    throw run_error(error.what(), exit_failure);
  }
}

// Creates the staging directory of each planned directory into `staged`,
// as create_result_files() does the files, and the statuses the same.
void create_directories(std::vector<std::unique_ptr<staged_directory>>& staged,
                        const std::vector<result_request>& planned) {
  try {
    for (const result_request& directory : planned) {
      staged.push_back(std::make_unique<staged_directory>(directory.option, directory.path));
    }
  } catch (const usage_error& error) {
    throw run_error(error.what(), exit_usage);
  } catch (const resource_error& error) {
    throw run_error(error.what(), exit_failure);
  }
}

// Refuses a command line: the complaint, then "Try 'PROGRAM --help' for
// more information."
int refuse_command_line(const std::string& problem) {
  complain(problem);
  write_all(STDERR_FILENO,
            std::string("Try '") + program_name() + " --help' for more information.\n");
  return exit_usage;
}

// A seed drawn from the clock, announced on standard error at once, so
// that an interrupted run can be repeated with --seed.
uint64_t announced_clock_seed() {
  const uint64_t seed =
      (static_cast<uint64_t>(monotonic_clock_low_bits()) << 32) ^
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  write_all(STDERR_FILENO, std::string(current_program) + ": seed " + std::to_string(seed) +
                               " (drawn from the clock; --seed repeats the run)\n");
  return seed;
}

// The text of --version: the program, the version, the copyright and the
// licence.
std::string version_text() {
  return std::string(program_name()) + " " + research_version +
         "\nCopyright (c) 2026 The dilemma developers\n"
         "Free software under the MIT License (see LICENSE); there is NO WARRANTY.\n";
}

// Writes the text of --help or --version to standard output.
int show_text(const std::string& text) {
  if (write_all(STDOUT_FILENO, text)) return exit_success;
  complain(std::string("cannot write to standard output: ") + std::strerror(errno));
  return exit_failure;
}

// A note, the status unchanged, when the payoffs make no Prisoner's Dilemma.
void note_unusual_payoffs(const research_program& program, const payoff_values& v) {
  if (is_prisoners_dilemma(v) || program.models_payoffs(v)) return;
  complain("note: " + payoffs_text(v) + " do not make a Prisoner's Dilemma (T > R > P > S and 2R > T + S)");
}

// Writes texts[k] to result file k, then `standard_output`, then commits the
// files with the `directories`: a failing standard output does not cost the
// results. Each text is made only when it is written. Returns the exit
// status, having complained of any problem; once the results are in place,
// a signal ends the program with that status too.
int deliver_results(result_files& files, const std::vector<text_maker>& texts,
                    const std::string& standard_output,
                    const std::vector<staged_directory*>& directories = {}) {
  for (size_t k = 0; k < texts.size(); ++k) {
    const std::string problem = files.write(k, texts[k]());
    if (!problem.empty()) {
      complain(problem);
      return exit_failure;
    }
  }
  int status = exit_success;
  if (!write_all(STDOUT_FILENO, standard_output)) {
    complain(std::string("cannot write to standard output: ") + std::strerror(errno));
    status = exit_failure;
  }
  const std::string problem = files.commit(status, directories);
  if (!problem.empty()) {
    complain(problem);
    return exit_failure;
  }
  return status;
}

// Sorts the outputs asked for into result files (`requests`, with their
// `texts`) and what standard output carries: the report, or the one output
// that names standard output. Throws usage_error when two outputs ask for
// standard output.
text_maker plan_outputs(const std::vector<requested_output>& outputs, text_maker report,
                        std::vector<result_request>& requests, std::vector<text_maker>& texts) {
  text_maker standard_output = std::move(report);
  const char* taken_by = nullptr;
  for (const requested_output& output : outputs) {
    if (output.path.empty()) continue;
    if (names_standard_output(output.path)) {
      if (taken_by != nullptr) {
        throw usage_error(std::string("options ") + taken_by + " and " + output.option +
                          " cannot both write to standard output");
      }
      taken_by = output.option;
      standard_output = output.text;
      continue;
    }
    requests.push_back({output.option, output.path});
    texts.push_back(output.text);
  }
  return standard_output;
}

// Plays one shard and writes its shard file (or standard output, for
// "--json -" or another name of it); standard output otherwise gets one
// line saying what was played.
int run_shard(research_program& program, const common_options& options) {
  std::optional<result_files> files;
  std::vector<result_request> planned;
  const bool to_standard_output = names_standard_output(options.json_path);
  if (!to_standard_output) planned.push_back({"--json", options.json_path});
  create_result_files(files, planned, run_inputs(options.entries_files, {}));

  note_unusual_payoffs(program, options.setup.payoffs);
  run_with_progress(program.shard_work(),
                    [&program](work_progress* done) { program.play_shard(done); });
  const std::string document = program.shard_file_text();
  if (to_standard_output) return deliver_results(*files, {}, document);
  return deliver_results(*files, {[&document] { return document; }}, program.shard_summary());
}

// The whole run, played or merged from its shard files.
int run_whole(research_program& program, common_options& options) {
  std::vector<result_request> planned;
  std::vector<text_maker> texts;
  const text_maker standard_output =
      plan_outputs(program.outputs(), [&program] { return program.report(); }, planned, texts);
  std::vector<result_request> planned_directories;
  for (const requested_directory& directory : program.directories()) {
    if (!directory.path.empty()) planned_directories.push_back({directory.option, directory.path});
  }
  std::optional<result_files> files;
  create_result_files(files, planned, run_inputs(options.entries_files, options.shard_files),
                      planned_directories);
  std::vector<std::unique_ptr<staged_directory>> staged;
  create_directories(staged, planned_directories);
  std::vector<staged_directory*> directories;
  for (const std::unique_ptr<staged_directory>& directory : staged) {
    directories.push_back(directory.get());
  }
  program.use_directories(directories);

  if (options.merge) {
    if (!program.merge(options.shard_files)) return exit_failure;
    note_unusual_payoffs(program, options.setup.payoffs);
  } else if (program.plays()) {
    note_unusual_payoffs(program, options.setup.payoffs);
    if (!options.seed_given) options.setup.seed = announced_clock_seed();
    run_with_progress(program.work(),
                      [&program](work_progress* done) { program.play(done); });
  }
  const std::string report = standard_output();
  return deliver_results(*files, texts, report, directories);
}

int run(research_program& program, const std::vector<std::string>& arguments) {
  common_options& options =
      program.read_command_line(arguments, std::thread::hardware_concurrency());
  if (options.show_help) return show_text(program.help_text());
  if (options.show_version) return show_text(version_text());
  if (options.sharded) return run_shard(program, options);
  return run_whole(program, options);
}

}  // namespace

int research_main(const char* name, int argc, char** argv, research_program& program) {
  current_program = name;
  install_interruption_handlers();
  try {
    return run(program, std::vector<std::string>(argv + 1, argv + argc));
  } catch (const usage_error& error) {
    return refuse_command_line(error.what());
  } catch (const run_error& error) {
    complain(error.what());
    return error.status();
  } catch (const std::bad_alloc&) {
    complain("out of memory");
  } catch (const std::system_error& error) {
    complain(error.what());
  }
  return exit_failure;
}

}  // namespace dilemma
