#ifndef DILEMMA_TESTS_SUPPORT_FATAL_HARNESS_H_
#define DILEMMA_TESTS_SUPPORT_FATAL_HARNESS_H_

// A harness that turns the end of a run into a C++ exception, so that unit
// tests and fuzz targets can watch fatal paths inside one process and carry
// on afterwards:
//
//   fatal_harness harness;
//   auto ended = harness.run([&] { read_integer_value(in, value); });
//   if (ended) ... ended->status, ended->report ...

#include <optional>
#include <string>

#include "console/fatal_error.h"

namespace dilemma::test_support {

// How a run ended inside the harness.
struct run_end {
  exit_status status;
  std::string report;  // everything written to the report stream
};

// The exception that the harness's end-of-run handler throws.
struct run_ended {
  exit_status status;
};

// While alive, a fatal error unwinds with run_ended instead of ending the
// process, and its report is captured instead of reaching standard error.
// The fatal state (report marker, statement in progress, registered units)
// is cleared when the harness starts, after every run it catches, and when
// it ends. Construct it before any console unit that registers itself.
class fatal_harness {
 public:
  fatal_harness();
  ~fatal_harness();
  fatal_harness(const fatal_harness&) = delete;
  fatal_harness& operator=(const fatal_harness&) = delete;

  // Runs `body`; returns how the run ended, or nothing if `body` returned.
  template <typename Body>
  std::optional<run_end> run(Body&& body) {
    captured().clear();
    try {
      body();
    } catch (const run_ended& ended) {
      run_end result{ended.status, captured()};
      reset();
      return result;
    }
    return std::nullopt;
  }

  // The report text written since the latest run began.
  static const std::string& report() { return captured(); }

 private:
  static std::string& captured();
  static void reset();
};

// The message of a run-time error report: the text after "runtime error: "
// on its last line, without the line feed. Empty if the report has none.
std::string report_message(const std::string& report);

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_FATAL_HARNESS_H_
