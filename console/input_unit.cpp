#include "console/input_unit.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/checked_memory.h"
#include "console/fatal_error.h"

namespace dilemma {

namespace {

constexpr int64_t initial_line_capacity = 2000;

// The number of blanks (32) at the start of the `count` bytes at `bytes`.
size_t leading_blanks(const char* bytes, size_t count) {
  size_t k = 0;
  // 64 bytes per step while all are blanks, in a form the compiler turns
  // into vector instructions.
  for (; k + 64 <= count; k += 64) {
    unsigned char differ = 0;
    for (size_t j = 0; j < 64; ++j) differ |= static_cast<unsigned char>(bytes[k + j] ^ ' ');
    if (differ != 0) break;
  }
  while (k < count && bytes[k] == ' ') ++k;
  return k;
}

// The number of blanks at the end of the `count` bytes at `bytes`.
size_t trailing_blanks(const char* bytes, size_t count) {
  constexpr uint64_t blanks = 0x2020202020202020;
  size_t k = 0;
  for (; k + 32 <= count; k += 32) {
    uint64_t w[4];
    std::memcpy(w, bytes + count - k - 32, sizeof w);
    if (((w[0] ^ blanks) | (w[1] ^ blanks) | (w[2] ^ blanks) | (w[3] ^ blanks)) != 0) break;
  }
  while (k < count && bytes[count - k - 1] == ' ') ++k;
  return k;
}

}  // namespace

ssize_t fd_source::read_some(char* buffer, size_t size) {
  for (;;) {
    ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return got;
    // A non-blocking descriptor with nothing to read yet: wait for input
    // instead of taking "not yet" for a refusal.
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

input_unit::~input_unit() { std::free(line_); }

bool input_unit::refill_block() {
  if (source_exhausted_) return false;
  ssize_t got = source_.read_some(block_.data(), block_.size());
  if (got < 0) generate_error(error_condition::os_failure);
  if (got == 0) {
    source_exhausted_ = true;
    return false;
  }
  block_start_ = 0;
  block_end_ = static_cast<size_t>(got);
  return true;
}

void input_unit::make_room(int64_t more) {
  const int64_t needed = stored_ + more;
  if (needed <= capacity_) return;
  int64_t grown = capacity_ == 0                      ? initial_line_capacity
                  : capacity_ <= max_line_length / 2 ? capacity_ * 2
                                                      : max_line_length;
  if (grown < needed) grown = needed;
  line_ = static_cast<char*>(checked_realloc(line_, static_cast<size_t>(grown)));
  capacity_ = grown;
}

void input_unit::append_leading_blanks(size_t count) {
  const int64_t needed = length_ + static_cast<int64_t>(count);
  if (needed > max_line_length + 1) generate_error(error_condition::input_line_too_long);
  length_ = needed;
  leading_ += static_cast<int64_t>(count);
}

void input_unit::append_to_line(const char* bytes, size_t count) {
  // An empty segment (an empty line, a block that ends on a line feed) adds
  // nothing, and memcpy must not see the line buffer before it exists.
  if (count == 0) return;
  const int64_t needed = length_ + static_cast<int64_t>(count);
  // One byte beyond the limit may still be the CR of a CR LF pair.
  if (needed > max_line_length + 1) generate_error(error_condition::input_line_too_long);
  length_ = needed;
  const size_t tail = trailing_blanks(bytes, count);
  if (tail == count) {
    trailing_ += static_cast<int64_t>(count);
    return;
  }
  // Blanks held back as trailing turn out to lie inside the line.
  const size_t kept = count - tail;
  make_room(trailing_ + static_cast<int64_t>(kept));
  std::memset(line_ + stored_, ' ', static_cast<size_t>(trailing_));
  stored_ += trailing_;
  std::memcpy(line_ + stored_, bytes, kept);
  stored_ += static_cast<int64_t>(kept);
  trailing_ = static_cast<int64_t>(tail);
}

void input_unit::read_next_record() {
  if (hit_end_of_input_) generate_error(error_condition::end_of_file);
  leading_ = stored_ = trailing_ = length_ = 0;
  position_ = 0;
  for (;;) {
    if (block_start_ == block_end_ && !refill_block()) {
      hit_end_of_input_ = true;
      break;
    }
    const char* start = block_.data() + block_start_;
    size_t available = block_end_ - block_start_;
    if (stored_ == 0 && trailing_ == 0) {
      // Blanks that open the line are counted before its end is looked
      // for: a block of nothing but blanks holds no line feed either.
      const size_t blanks = leading_blanks(start, available);
      append_leading_blanks(blanks);
      block_start_ += blanks;
      start += blanks;
      available -= blanks;
      if (available == 0) continue;
    }
    const void* found = std::memchr(start, '\n', available);
    if (found == nullptr) {
      append_to_line(start, available);
      block_start_ = block_end_;
      continue;
    }
    const size_t segment = static_cast<size_t>(static_cast<const char*>(found) - start);
    append_to_line(start, segment);
    block_start_ += segment + 1;
    // A CR just before the line feed goes with it; a line that ends in
    // counted blanks does not end in a CR.
    if (trailing_ == 0 && stored_ > 0 && line_[stored_ - 1] == '\r') {
      --stored_;
      --length_;
    }
    break;
  }
  if (length_ > max_line_length) generate_error(error_condition::input_line_too_long);
}

int input_unit::next_char_past_line() {
  for (;;) {
    if (position_ < length_) return char_at(position_++);
    if (position_ == length_) {
      ++position_;
      return hit_end_of_input_ ? end_of_input : line_end;
    }
    read_next_record();
  }
}

int input_unit::skip_blanks_and_lines() {
  for (;;) {
    // Runs of blanks are skipped straight in the line buffer, and counted
    // blanks in one step.
    if (position_ < length_) {
      if (position_ < leading_) position_ = leading_;
      const int64_t stored_end = leading_ + stored_;
      while (position_ < stored_end) {
        char c = line_[position_ - leading_];
        if (c != ' ' && c != '\t' && c != '\r') break;
        ++position_;
      }
      if (position_ >= stored_end) position_ = length_;
    }
    int c = next_char();
    if (c != ' ' && c != '\t' && c != '\r' && c != line_end) return c;
  }
}

void input_unit::finish_line(int last_taken) {
  if (last_taken == line_end || last_taken == end_of_input) return;
  if (position_ <= length_) position_ = length_ + 1;
}

}  // namespace dilemma
