#ifndef DILEMMA_TESTS_SUPPORT_OCCURRENCES_H_
#define DILEMMA_TESTS_SUPPORT_OCCURRENCES_H_

// How often a piece of markup appears in a document, for the checks of
// figures and pages.

#include <cstddef>
#include <string>

namespace dilemma::test_support {

// The places where `part` starts in `text`, overlapping ones included.
inline size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_OCCURRENCES_H_
