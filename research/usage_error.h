#ifndef DILEMMA_RESEARCH_USAGE_ERROR_H_
#define DILEMMA_RESEARCH_USAGE_ERROR_H_

// A command line the user cannot have meant; what() names the problem in
// one line. The programs end with status 2 before doing any work.

#include <stdexcept>

namespace dilemma {

class usage_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_USAGE_ERROR_H_
