#ifndef DILEMMA_TESTS_SUPPORT_FATAL_OUTPUT_FIXTURE_H_
#define DILEMMA_TESTS_SUPPORT_FATAL_OUTPUT_FIXTURE_H_

// The set-up of tests that end runs while writing: the fatal harness for the
// whole test, and standard output in memory behind an output unit and a
// record writer. GoogleTest suites only.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/output_unit.h"
#include "console/record_writer.h"
#include "tests/support/fatal_harness.h"
#include "tests/support/string_sink.h"

namespace dilemma::test_support {

// Remembers, for every write, the report written so far, so that the order
// of output and report can be checked.
class report_watching_sink : public string_sink {
 public:
  ssize_t write_some(const char* data, size_t size) override {
    report_at_write.push_back(fatal_harness::report());
    return string_sink::write_some(data, size);
  }
  std::vector<std::string> report_at_write;
};

// Standard output of one run, in memory.
struct captured_output {
  // Registers the writer and the output unit, so that a report closes them
  // (writes out an open record and pending bytes) as it does in a real run.
  void register_units() {
    register_unit(&writer);
    register_unit(&unit);
  }

  report_watching_sink sink;
  output_unit unit{sink};
  record_writer writer{unit};
};

// Declared in this order so that the harness is active before the units
// exist and forgets them only after they are gone.
class FatalOutputFixture : public ::testing::Test {
 protected:
  fatal_harness harness;
  captured_output output;
};

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_FATAL_OUTPUT_FIXTURE_H_
