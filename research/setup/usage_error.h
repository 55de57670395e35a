#ifndef DILEMMA_RESEARCH_SETUP_USAGE_ERROR_H_
#define DILEMMA_RESEARCH_SETUP_USAGE_ERROR_H_

// A command line the user cannot have meant; what() names the problem in
// one line. The programs end with status 2 before doing any work.

#include <stdexcept>
#include <string>

namespace dilemma {

class usage_error : public std::runtime_error {
 public:
  // Control characters of the user's text that the message quotes are
  // shown escaped (\n, \t, \x1b), so that the message stays one line.
  explicit usage_error(const std::string& message);
};

// `text` with its control characters escaped as usage_error shows them.
std::string one_line(const std::string& text);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_USAGE_ERROR_H_
