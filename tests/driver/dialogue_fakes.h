#ifndef DILEMMA_TESTS_DRIVER_DIALOGUE_FAKES_H_
#define DILEMMA_TESTS_DRIVER_DIALOGUE_FAKES_H_

// In-memory stand-ins for the console and the random draws, for tests of the
// dialogues, the strategies and the game loop: typed lines come from a
// string, records go to a string, and random decisions are scripted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_io.h"
#include "console/input_unit.h"
#include "console/output_unit.h"
#include "console/random_draws.h"
#include "console/record_writer.h"

namespace dilemma {

// Collects everything written.
class string_sink : public byte_sink {
 public:
  ssize_t write_some(const char* data, size_t size) override {
    written.append(data, size);
    return static_cast<ssize_t>(size);
  }
  std::string written;
};

// Hands out a fixed text, then the end of input. Remembers how much output
// `*watched` held at each read, so a test can tell what was shown before a
// value was read.
class string_source : public byte_source {
 public:
  explicit string_source(std::string text, const std::string* watched = nullptr)
      : text_(std::move(text)), watched_(watched) {}
  ssize_t read_some(char* buffer, size_t size) override {
    if (watched_ != nullptr) output_at_reads.push_back(watched_->size());
    size_t n = std::min(size, text_.size() - position_);
    std::memcpy(buffer, text_.data() + position_, n);
    position_ += n;
    return static_cast<ssize_t>(n);
  }
  std::vector<size_t> output_at_reads;

 private:
  std::string text_;
  size_t position_ = 0;
  const std::string* watched_;
};

// Returns the scripted draws in order and counts the calls. A draw beyond
// the script is a test failure and returns 0.
class scripted_draws : public random_decisions {
 public:
  scripted_draws() = default;
  explicit scripted_draws(std::initializer_list<float> values) : values_(values) {}
  void add(float value) { values_.push_back(value); }
  float draw() override {
    ++calls;
    if (values_.empty()) {
      ADD_FAILURE() << "draw " << calls << " was not scripted";
      return 0;
    }
    float x = values_.front();
    values_.pop_front();
    return x;
  }
  size_t remaining() const { return values_.size(); }
  int calls = 0;

 private:
  std::deque<float> values_;
};

// A console whose input is `typed` and whose output is kept in sink.written.
struct fake_console {
  explicit fake_console(std::string typed) : source(std::move(typed), &sink.written) {}

  // The records written so far, each without its CR LF.
  std::vector<std::string> records() const {
    std::vector<std::string> out;
    std::string_view rest = sink.written;
    for (size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
      out.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end + 2);
    }
    if (!rest.empty()) out.emplace_back(std::string(rest) + "<unterminated>");
    return out;
  }

  string_sink sink;
  output_unit output{sink};
  record_writer writer{output};
  string_source source;
  input_unit input{source};
  console_io io{writer, input};
};

// A record as it appears on the console: one blank, the text, CR LF.
inline std::string line(std::string_view text) { return " " + std::string(text) + "\r\n"; }

// Move letters for compact expected sequences: 0 is C, 1 is D, else '?'.
inline char move_letter(int32_t move) { return move == 0 ? 'C' : move == 1 ? 'D' : '?'; }

}  // namespace dilemma

#endif  // DILEMMA_TESTS_DRIVER_DIALOGUE_FAKES_H_
