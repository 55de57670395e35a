/*
 * Simulates a byte sink whose calls can succeed, fall short or fail on demand.
 */
#include "tests/support/string_sink.h"

#include <algorithm>

namespace dilemma::test_support {

ssize_t string_sink::write_some(const char* data, size_t size) {
  offers.push_back(std::string(data, size));
  ssize_t limit = refusing ? -1 : static_cast<ssize_t>(size);
  if (!plan.empty()) {
    limit = plan.front();
    plan.pop_front();
  }
  if (limit < 0) {
    errno = refusal_errno;
    return -1;
  }
  // A plan entry above the size is capped: 3 bytes offered against 10 takes 3.
  size_t count = std::min(size, static_cast<size_t>(limit));
  written.append(data, count);
  return static_cast<ssize_t>(count);
}

}  // namespace dilemma::test_support
