#ifndef DILEMMA_TESTS_CONSOLE_CONSOLE_FAKES_H_
#define DILEMMA_TESTS_CONSOLE_CONSOLE_FAKES_H_

// In-memory console streams and a harness that turns the end of a run into a
// C++ exception, so that fatal paths can be tested inside one process.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "console/input_unit.h"
#include "console/output_unit.h"

namespace dilemma::testing {

// Hands out a fixed text, at most `chunk` bytes per read, then the end of
// input. With `refuse_errno` set, every read fails with that error instead.
class string_source : public byte_source {
 public:
  explicit string_source(std::string text, size_t chunk = input_unit::block_size)
      : text_(std::move(text)), chunk_(chunk) {}

  ssize_t read_some(char* buffer, size_t size) override {
    if (refuse_errno != 0) {
      errno = refuse_errno;
      return -1;
    }
    size_t count = std::min({size, chunk_, text_.size() - offset_});
    std::memcpy(buffer, text_.data() + offset_, count);
    offset_ += count;
    return static_cast<ssize_t>(count);
  }

  int refuse_errno = 0;

 private:
  std::string text_;
  size_t chunk_;
  size_t offset_ = 0;
};

// Collects every byte it takes and remembers each call. Its behaviour per
// call comes from `plan` while the plan lasts (n >= 0: take at most n bytes;
// -1: refuse with `refusal_errno`), then from `refusing`.
class string_sink : public byte_sink {
 public:
  ssize_t write_some(const char* data, size_t size) override {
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
    size_t count = std::min(size, static_cast<size_t>(limit));
    written.append(data, count);
    return static_cast<ssize_t>(count);
  }

  std::string written;              // every byte taken, in order
  std::vector<std::string> offers;  // the bytes offered by each call
  std::deque<ssize_t> plan;
  bool refusing = false;
  int refusal_errno = ENOSPC;
};

// How a run ended inside the harness.
struct run_end {
  exit_status status;
  std::string report;  // everything written to the report stream
};

// The exception that the harness's end_run handler throws.
struct run_ended {
  exit_status status;
};

// The report text written so far in the current run.
inline std::string& captured_report() {
  static std::string text;
  return text;
}

// While alive, a fatal error unwinds with run_ended instead of ending the
// process, and its report is captured instead of reaching standard error.
// The fatal state (report marker, statement in progress, registered units)
// is cleared when the harness starts, after every run it catches, and when
// it ends.
class fatal_harness {
 public:
  fatal_harness() {
    reset();
    set_end_run_handler([](exit_status status) { throw run_ended{status}; });
    set_report_sink([](std::string_view text) { captured_report().append(text); });
  }
  ~fatal_harness() {
    reset();
    set_end_run_handler(nullptr);
    set_report_sink(nullptr);
  }
  fatal_harness(const fatal_harness&) = delete;
  fatal_harness& operator=(const fatal_harness&) = delete;

  // Runs `body`; returns how the run ended, or nothing if `body` returned.
  template <typename Body>
  std::optional<run_end> run(Body&& body) {
    captured_report().clear();
    try {
      body();
    } catch (const run_ended& ended) {
      run_end result{ended.status, captured_report()};
      reset();
      return result;
    }
    return std::nullopt;
  }

 private:
  static void reset() {
    reset_fatal_state();
    captured_report().clear();
  }
};

// The message of a run-time error report: the text after "runtime error: "
// on its last line, without the line feed. Empty if the report has none.
inline std::string report_message(const std::string& report) {
  constexpr std::string_view marker = " runtime error: ";
  size_t at = report.rfind(marker);
  if (at == std::string::npos || report.empty() || report.back() != '\n') return {};
  std::string message = report.substr(at + marker.size());
  message.pop_back();
  if (message.find('\n') != std::string::npos) return {};
  return message;
}

}  // namespace dilemma::testing

#endif  // DILEMMA_TESTS_CONSOLE_CONSOLE_FAKES_H_
