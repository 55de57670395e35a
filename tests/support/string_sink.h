#ifndef DILEMMA_TESTS_SUPPORT_STRING_SINK_H_
#define DILEMMA_TESTS_SUPPORT_STRING_SINK_H_

// Standard output into memory, with refusals on demand.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "console/output_unit.h"

namespace dilemma::test_support {

// Collects every byte it takes and remembers each call. Its behaviour per
// call comes from `plan` while the plan lasts (n >= 0: take at most n bytes;
// -1: refuse with `refusal_errno`), then from `refusing`.
class string_sink : public byte_sink {
 public:
  ssize_t write_some(const char* data, size_t size) override;

  std::string written;              // every byte taken, in order
  std::vector<std::string> offers;  // the bytes offered by each call
  std::deque<ssize_t> plan;
  bool refusing = false;
  int refusal_errno = ENOSPC;
};

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_STRING_SINK_H_
