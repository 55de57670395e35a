#include "research/cli/program_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "console/random_draws.h"
#include "research/cli/common_options.h"
#include "research/cli/interruption.h"
#include "research/reports/payoffs_text.h"
#include "research/cli/write_all.h"

namespace dilemma {

namespace {

const char* current_program = "";

}  // namespace

const char* program_name() { return current_program; }

void complain(const std::string& problem) {
  erase_progress_line();
  write_all(STDERR_FILENO, std::string(current_program) + ": " + one_line(problem) + "\n");
}

void run_with_progress(uint64_t total,
                       const std::function<void(std::atomic<uint64_t>*)>& work) {
  if (!::isatty(STDERR_FILENO)) return work(nullptr);
  std::atomic<uint64_t> done{0};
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
    const uint64_t count = done;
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

std::vector<input_file> run_inputs(const std::vector<std::string>& entries_files,
                                   const std::vector<std::string>& shard_files) {
  std::vector<input_file> inputs;
  for (const std::string& path : entries_files) inputs.push_back({"entries file", path});
  for (const std::string& path : shard_files) inputs.push_back({"shard file", path});
  return inputs;
}

int create_result_files(std::optional<result_files>& files,
                        const std::vector<result_request>& planned,
                        const std::vector<input_file>& inputs) {
  try {
    files.emplace(planned, inputs);
    return exit_success;
  } catch (const usage_error& error) {
    complain(error.what());
    return exit_usage;
  } catch (const resource_error& error) {
    complain(error.what());
    return exit_failure;
  }
}

int refuse_command_line(const std::string& problem) {
  complain(problem);
  write_all(STDERR_FILENO,
            std::string("Try '") + program_name() + " --help' for more information.\n");
  return exit_usage;
}

uint64_t announced_clock_seed() {
  const uint64_t seed =
      (static_cast<uint64_t>(monotonic_clock_low_bits()) << 32) ^
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  write_all(STDERR_FILENO, std::string(current_program) + ": seed " + std::to_string(seed) +
                               " (drawn from the clock; --seed repeats the run)\n");
  return seed;
}

std::string version_text() {
  return std::string(program_name()) + " " + research_version +
         "\nCopyright (c) 2026 The dilemma developers\n"
         "Free software under the MIT License (see LICENSE); there is NO WARRANTY.\n";
}

int show_text(const std::string& text) {
  if (write_all(STDOUT_FILENO, text)) return exit_success;
  complain(std::string("cannot write to standard output: ") + std::strerror(errno));
  return exit_failure;
}

void note_unusual_payoffs(const payoff_values& v) {
  if (is_prisoners_dilemma(v)) return;
  complain("note: " + payoffs_text(v) + " do not make a Prisoner's Dilemma (T > R > P > S and 2R > T + S)");
}

int deliver_results(result_files& files, const std::vector<std::function<std::string()>>& texts,
                    const std::string& standard_output) {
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
  const std::string problem = files.commit(status);
  if (!problem.empty()) {
    complain(problem);
    return exit_failure;
  }
  return status;
}

int research_main(const char* program, int argc, char** argv,
                  int (*run)(const std::vector<std::string>& arguments)) {
  current_program = program;
  install_interruption_handlers();
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    complain("out of memory");
  } catch (const std::system_error& error) {
    complain(error.what());
  }
  return exit_failure;
}

}  // namespace dilemma
