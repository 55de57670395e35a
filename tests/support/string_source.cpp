/*
 * Serves a stored text in pieces through a moving offset, or fails reads while an error number is
 * set.
 */
#include "tests/support/string_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace dilemma::test_support {

string_source::string_source(std::string text, size_t chunk)
    : text_(std::move(text)), chunk_(chunk) {}

ssize_t string_source::read_some(char* buffer, size_t size) {
  if (watched_ != nullptr) output_at_reads.push_back(watched_->size());
  if (refuse_errno != 0) {
    errno = refuse_errno;
    return -1;
  }
  // With 5 bytes left, a chunk of 4 and a roomy buffer, reads return 4, 1, then 0 for the end of
  // input.
  size_t count = std::min({size, chunk_, text_.size() - offset_});
  std::memcpy(buffer, text_.data() + offset_, count);
  offset_ += count;
  return static_cast<ssize_t>(count);
}

}  // namespace dilemma::test_support
