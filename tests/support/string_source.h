#ifndef DILEMMA_TESTS_SUPPORT_STRING_SOURCE_H_
#define DILEMMA_TESTS_SUPPORT_STRING_SOURCE_H_

// Standard input from memory: a fixed text, then the end of input.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console/input_unit.h"

namespace dilemma::test_support {

// Hands out `text` at most `chunk` bytes per read, so that lines can be made
// to straddle reads, then the end of input. With `refuse_errno` set, every
// read fails with that error instead.
class string_source : public byte_source {
 public:
  explicit string_source(std::string text, size_t chunk = input_unit::block_size);

  ssize_t read_some(char* buffer, size_t size) override;

  // From now on, remembers at every read how many bytes `output` holds, so
  // that a test can tell what was shown before a value was read.
  // "output" must remain live while this source is in use.
  void watch(const std::string& output) { watched_ = &output; }

  int refuse_errno = 0;
  std::vector<size_t> output_at_reads;  // the size of the watched output, per read

 private:
  std::string text_;
  size_t chunk_;
  size_t offset_ = 0;
  const std::string* watched_ = nullptr;
};

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_STRING_SOURCE_H_
