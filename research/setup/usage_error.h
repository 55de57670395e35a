#ifndef DILEMMA_RESEARCH_SETUP_USAGE_ERROR_H_
#define DILEMMA_RESEARCH_SETUP_USAGE_ERROR_H_

// The errors that end a research run, each with the status it ends with.
// research_main() (research/cli/program_run.h) catches them in one place:
// what() is the one-line complaint, status() the exit status.

#include <stdexcept>
#include <string>

#include "research/setup/shown_text.h"

namespace dilemma {

enum exit_code { exit_success = 0, exit_failure = 1, exit_usage = 2 };

class run_error : public std::runtime_error {
 public:
  // Control characters and bytes that are not UTF-8 in the user's text
  // that the message quotes are shown escaped (\n, \t, \x1b, \xff:
  // one_line()), so that the message stays one line of UTF-8.
  run_error(const std::string& message, int status);
  int status() const { return status_; }

 private:
  int status_;
};

// A command line the user cannot have meant: status 2, nothing done, and a
// pointer to --help after the complaint.
class usage_error : public run_error {
 public:
  explicit usage_error(const std::string& message);
};

// A run whose tables cannot fit into the memory this process can have,
// refused before they are made: status 1, and "out of memory: " before
// `problem`, which names the table and the sizes.
class out_of_memory : public run_error {
 public:
  explicit out_of_memory(const std::string& problem);
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_USAGE_ERROR_H_
