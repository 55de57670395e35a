#ifndef DILEMMA_CONSOLE_INPUT_UNIT_H_
#define DILEMMA_CONSOLE_INPUT_UNIT_H_

// Standard input as lines. Bytes are read in blocks of up to 16384; a line
// ends at LF (one CR just before it is dropped too) or at the end of input,
// and bytes beyond the current line wait in the block for later lines. The
// characters of the current line are handed out one at a time, followed by a
// line-end marker, or by the end-of-input marker when the input ended the
// line. Asking for a character past the line end reads the next line; asking
// for a line once the input is exhausted ends the run with "End of file".

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace dilemma {

// Where input bytes come from. read_some() behaves like read(2): it returns
// the number of bytes read, 0 at the end of input, or -1 with errno set.
class byte_source {
 public:
  virtual ~byte_source() = default;
  virtual ssize_t read_some(char* buffer, size_t size) = 0;
};

// A file descriptor as a source: one read(2) per call; a non-blocking
// descriptor with nothing to read yet is waited for.
class fd_source : public byte_source {
 public:
  explicit fd_source(int fd) : fd_(fd) {}
  ssize_t read_some(char* buffer, size_t size) override;

 private:
  int fd_;
};

class input_unit {
 public:
  static constexpr int64_t max_line_length = 1000000000;
  static constexpr size_t block_size = 16384;
  // Markers handed out besides the bytes 0 to 255.
  static constexpr int line_end = 256;
  static constexpr int end_of_input = 257;

  // "*source" must remain live while this unit is in use.
  explicit input_unit(byte_source& source) : source_(source) {}
  ~input_unit();
  input_unit(const input_unit&) = delete;
  input_unit& operator=(const input_unit&) = delete;

  // Replaces the current line with the next one from the input. Ends the run
  // with "End of file" if the current line was closed by the end of input,
  // and with the length or system error if the line cannot be read.
  void read_next_record();

  // The next character, line_end or end_of_input.
  int next_char() {
    // Inline for the common case, a character of the current line: the
    // readers take every character through here.
    if (position_ < length_) return char_at(position_++);
    return next_char_past_line();
  }

  // Takes blanks, tabs, CRs and line ends (moving on to later lines) and
  // returns the first other character, which is taken too.
  int skip_blanks_and_lines();

  // Discards what is left of the current line, unless `last_taken` already
  // was its line end or the end of input. Ends every read.
  void finish_line(int last_taken);

 private:
  // Adds `count` blanks to a line that holds only blanks so far.
  void append_leading_blanks(size_t count);
  // Adds bytes after the leading blanks, which read_next_record() has counted.
  void append_to_line(const char* bytes, size_t count);
  void make_room(int64_t more);
  int char_at(int64_t position) const {
    const int64_t k = position - leading_;
    return k >= 0 && k < stored_ ? static_cast<unsigned char>(line_[k]) : ' ';
  }
  int next_char_past_line();
  bool refill_block();

  byte_source& source_;
  // The current line is `leading_` blanks, the `stored_` bytes at line_,
  // then `trailing_` blanks: blank padding on either side of a line is
  // counted, not copied, so that a line of hundreds of megabytes of blanks
  // costs no more than reading it. length_ is the sum of the three.
  char* line_ = nullptr;
  int64_t capacity_ = 0;
  int64_t leading_ = 0;
  int64_t stored_ = 0;
  int64_t trailing_ = 0;
  int64_t length_ = 0;
  int64_t position_ = 0;
  bool hit_end_of_input_ = false;
  bool source_exhausted_ = false;
  // Left unfilled: only block_start_ to block_end_ is ever read, and the
  // block is a good part of the program's start-up memory.
  std::array<char, block_size> block_;
  size_t block_start_ = 0;
  size_t block_end_ = 0;
};

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_INPUT_UNIT_H_
