#ifndef DILEMMA_RESEARCH_CLI_PROGRAM_RUN_H_
#define DILEMMA_RESEARCH_CLI_PROGRAM_RUN_H_

// The run of a research program, from main() to its exit status: the
// command line and its refusal, --help and --version, one-line complaints
// "PROGRAM: ...", the progress bar of long work, the seed drawn from the
// clock, the result files and standard output written in the order that
// keeps the guarantees of research/cli/result_files.h, and the end of a run
// that runs out of memory. Each program says only what is its own
// (research_program); research_main() leads the run. Exit statuses: 0
// success, 1 failure, 2 usage, 128 + N after signal N
// (research/cli/interruption.h).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "research/cli/common_options.h"
#include "research/setup/usage_error.h"
#include "research/simulation/work_progress.h"

namespace dilemma {

// The research programs' version.
constexpr const char* research_version = "1.0.0";

// The text of a report or a result file, made only when it is written.
using text_maker = std::function<std::string()>;

// An output the user may ask for: its option, its path (empty: not asked
// for; "-", or any name of standard output's file: standard output, in
// place of the report) and what makes its text.
struct requested_output {
  const char* option;
  const std::string& path;
  text_maker text;
};

// A result that is a new directory, filled during the play
// (research/cli/staged_directory.h): its option and its path (empty: not
// asked for). It must not exist yet, and cannot be standard output.
struct requested_directory {
  const char* option;
  const std::string& path;
};

class staged_directory;

// What differs between the research programs. research_main() calls
// read_command_line(), then for a shard shard_work(), play_shard(),
// shard_file_text() and shard_summary(); for a whole run outputs() and
// directories(), then use_directories(), then merge() or, when plays(),
// work() and play(), then report() and the outputs' texts.
class research_program {
 public:
  virtual ~research_program() = default;

  // Reads the arguments after the program name; throws usage_error. The
  // options stay the program's, for the calls that follow.
  virtual common_options& read_command_line(const std::vector<std::string>& arguments,
                                            unsigned default_jobs) = 0;
  virtual std::string help_text() const = 0;

  // A shard: the units of work of its progress bar, its play, its shard
  // file's text and the line that says what was played.
  virtual uint64_t shard_work() const = 0;
  virtual void play_shard(work_progress* done) = 0;
  virtual std::string shard_file_text() const = 0;
  virtual std::string shard_summary() const = 0;

  // The outputs besides the report, their texts made from the results.
  virtual std::vector<requested_output> outputs() = 0;
  // The directories a whole run makes, and the staging directories made
  // for those asked for, in the same order, for the play to add files to.
  // They appear with the result files, all or none. A shard run makes none.
  virtual std::vector<requested_directory> directories() { return {}; }
  virtual void use_directories(const std::vector<staged_directory*>& staged) {
    static_cast<void>(staged);
  }
  virtual std::string report() const = 0;
  // The results from the shard files, with their settings; complains and
  // returns false when a file cannot be taken.
  virtual bool merge(const std::vector<std::string>& shard_files) = 0;
  // The units of work of the progress bar, and the play.
  virtual uint64_t work() const = 0;
  virtual void play(work_progress* done) = 0;
  // Whether this run plays at all: a run that only shows what the program
  // knows (a list of its strategies) draws no seed, has no payoffs to note
  // and calls neither work() nor play().
  virtual bool plays() const { return true; }
  // Whether payoffs that make no Prisoner's Dilemma are what the run's
  // model is about (the classic spatial game's T > R > P = S), so that
  // they need no note.
  virtual bool models_payoffs(const payoff_values&) const { return false; }
};

// What main() does: installs the interruption handlers, runs `program` on
// the arguments after the program name and returns its status. Errors end
// the run here, their complaints and statuses from their types: a
// usage_error with a pointer to --help and status 2, another run_error
// with its status, out of memory or a refused system resource with 1.
int research_main(const char* name, int argc, char** argv, research_program& program);

// The name research_main() was given.
const char* program_name();

// Erases a progress line, then writes "PROGRAM: PROBLEM" and a line break
// to standard error, control characters of PROBLEM escaped as usage errors
// show them. REQUIRES: program_name() set by research_main().
void complain(const std::string& problem);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_PROGRAM_RUN_H_
