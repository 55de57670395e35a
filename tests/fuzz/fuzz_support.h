#ifndef DILEMMA_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define DILEMMA_TESTS_FUZZ_FUZZ_SUPPORT_H_

// What every fuzz target shares: the fuzz input as standard input, a sink
// that discards output, and an end-of-run handler that unwinds back into the
// harness with the status, so that one process can run millions of sessions.
// The report text is captured and checked for its shape on every fatal end.

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/fatal_error.h"
#include "console/input_unit.h"
#include "console/output_unit.h"

namespace dilemma::fuzz {

// The fuzz input, handed out in pieces whose sizes come from the input's
// first byte, so that lines straddle reads in every possible way.
class memory_source : public byte_source {
 public:
  memory_source(const uint8_t* data, size_t size) {
    if (size > 0) {
      piece_ = 1 + data[0] % 64;
      ++data;
      --size;
    }
    data_ = reinterpret_cast<const char*>(data);
    size_ = size;
  }
  ssize_t read_some(char* buffer, size_t size) override {
    size_t count = std::min({size, size_ - taken_, piece_});
    std::memcpy(buffer, data_ + taken_, count);
    taken_ += count;
    return static_cast<ssize_t>(count);
  }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  size_t taken_ = 0;
  size_t piece_ = 16384;
};

class discarding_sink : public byte_sink {
 public:
  ssize_t write_some(const char*, size_t size) override { return static_cast<ssize_t>(size); }
};

struct run_ended {
  exit_status status;
};

inline std::string& captured_report() {
  static std::string text;
  return text;
}

// Installs the handler and the report capture, and forgets what an earlier
// run left behind. Construct one per run, before any console unit.
class harness_run {
 public:
  harness_run() {
    reset_fatal_state();
    captured_report().clear();
    set_report_sink([](std::string_view text) { captured_report().append(text); });
    set_end_run_handler([](exit_status status) { throw run_ended{status}; });
  }
};

inline bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Aborts (a finding) unless the captured report is the run-time error
// report: an optional locus line naming a relative file and unit 5 or 6, the
// traceback line, and one message line with a known message.
inline void check_runtime_report(exit_status status) {
  if (status != exit_status::runtime_error) std::abort();
  std::string_view report = captured_report();
  if (starts_with(report, "At line ")) {
    size_t end = report.find('\n');
    std::string_view locus = report.substr(0, end);
    if (locus.find(" of file ") == std::string_view::npos) std::abort();
    if (locus.find(" of file /") != std::string_view::npos) std::abort();
    if (!locus.ends_with(" (Unit 5)") && !locus.ends_with(" (Unit 6)")) std::abort();
    report.remove_prefix(end + 1);
  }
  if (!starts_with(report, "Traceback: not available, ")) std::abort();
  report.remove_prefix(report.find('\n') + 1);
  static constexpr std::string_view messages[] = {
      "Dilemma runtime error: End of file\n",
      "Dilemma runtime error: Bad integer for item 1 in list input\n",
      "Dilemma runtime error: Integer overflow while reading item 1\n",
      "Dilemma runtime error: Zero repeat count in item 1 of list input\n",
      "Dilemma runtime error: Repeat count overflow in item 1 of list input\n",
      "Dilemma runtime error: Bad real number in item 1 of list input\n",
      "Dilemma runtime error: Bad infinity in item 1 of list input\n",
      "Dilemma runtime error: Bad not-a-number in item 1 of list input\n",
  };
  if (std::find(std::begin(messages), std::end(messages), report) == std::end(messages)) {
    std::abort();
  }
}

}  // namespace dilemma::fuzz

#endif  // DILEMMA_TESTS_FUZZ_FUZZ_SUPPORT_H_
