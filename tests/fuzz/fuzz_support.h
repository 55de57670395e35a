#ifndef DILEMMA_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define DILEMMA_TESTS_FUZZ_FUZZ_SUPPORT_H_

// What every fuzz target shares, on top of the test-support fakes: the fuzz
// input as standard input, a sink that discards output, and a check of the
// report's shape on every fatal end. The fatal harness of tests/support
// unwinds each end of a run back into the target, so that one process can
// run millions of sessions.

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/fatal_error.h"
#include "console/input_unit.h"
#include "console/output_unit.h"
#include "tests/support/fatal_harness.h"
#include "tests/support/string_source.h"

namespace dilemma::fuzz {

using test_support::fatal_harness;
using test_support::run_end;

// The fuzz input after its first byte, handed out in pieces of 1 to 64
// bytes as that byte says, so that lines straddle reads in every possible
// way. An empty input is an empty standard input.
inline test_support::string_source input_source(const uint8_t* data, size_t size) {
  if (size == 0) return test_support::string_source("");
  const char* text = reinterpret_cast<const char*>(data) + 1;
  return test_support::string_source(std::string(text, size - 1), 1 + data[0] % 64);
}

class discarding_sink : public byte_sink {
 public:
  ssize_t write_some(const char*, size_t size) override { return static_cast<ssize_t>(size); }
};

inline bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Aborts (a finding) unless the run ended with the run-time error
// report: an optional locus line naming a relative file and unit 5 or 6, the
// traceback line, and one message line with a known message.
inline void check_runtime_report(const run_end& ended) {
  if (ended.status != exit_status::runtime_error) std::abort();
  std::string_view report = ended.report;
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

// The reader targets' run: calls `read_one` on the fuzz input until the run
// ends, and aborts (a finding) unless it ends with a well-formed run-time
// error report.
template <typename ReadOne>
void read_until_end(const uint8_t* data, size_t size, ReadOne&& read_one) {
  fatal_harness harness;
  test_support::string_source source = input_source(data, size);
  input_unit in(source);
  auto ended = harness.run([&] {
    for (;;) read_one(in);
  });
  if (!ended) std::abort();  // only the end of the run leaves the loop
  check_runtime_report(*ended);
}

}  // namespace dilemma::fuzz

#endif  // DILEMMA_TESTS_FUZZ_FUZZ_SUPPORT_H_
