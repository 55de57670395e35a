/*
 * Checks what a fatal error leaves behind: the exit status, the lines of the report and what
 * standard output has received by then. Each test lets the harness run a body that fails, and gets
 * back how it ended instead of losing the process. The report is split into lines and compared in
 * order: a locus line if a statement was in progress, a traceback line, then the message. Tests
 * about output register their units before the failure, because closing them is part of the
 * report.
 */
#include "console/fatal_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/checked_memory.h"
#include "console/input_values.h"
#include "console/output_unit.h"
#include "console/record_writer.h"
#include "tests/support/fatal_output_fixture.h"
#include "tests/support/string_source.h"

namespace dilemma {
namespace {

using test_support::captured_output;
using test_support::string_source;

// Every test runs under the fatal harness, with standard output in memory.
class FatalErrorTest : public test_support::FatalOutputFixture {};

// The report names source files relative to the repository root. A statement
// whose line the report must name shares its line with the __LINE__ that
// records it.
const std::string this_file = "tests/console/fatal_error_test.cpp";
const std::string traceback_start = "Traceback: not available, ";

// The lines of a report; each must end with a line feed alone.
std::vector<std::string> report_lines(const std::string& report) {
  EXPECT_EQ(std::string::npos, report.find('\r')) << report;
  EXPECT_TRUE(report.empty() || report.back() == '\n') << report;
  std::vector<std::string> lines;
  size_t start = 0;
  // A piece counts only once its line feed is found, so "a\nb\n" gives two lines and an empty
  // report none. Text after the last line feed is left out of the result, but the check above has
  // then already failed the test.
  for (size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(report.substr(start, end - start));
  }
  return lines;
}

void expect_traceback_line(const std::string& line) {
  EXPECT_EQ(0u, line.find(traceback_start)) << line;
  EXPECT_LT(traceback_start.size(), line.size()) << "no build hint: " << line;
}

std::string locus_line(int line, int unit) {
  return "At line " + std::to_string(line) + " of file " + this_file + " (Unit " +
         std::to_string(unit) + ")";
}

TEST_F(FatalErrorTest, ReadErrorReport) {
  static const struct {
    const char* input;
    const char* message;
  } cases[] = {
      {"abc\n", "Bad integer for item 1 in list input"},
      {"", "End of file"},
  };
  for (const auto& c : cases) {
    string_source source(c.input);
    input_unit in(source);
    int32_t value = 0;
    int line = 0;
    auto ended = harness.run([&] { line = __LINE__; read_integer_value(in, value); });
    ASSERT_TRUE(ended) << c.input;
    EXPECT_EQ(exit_status::runtime_error, ended->status) << c.input;
    std::vector<std::string> lines = report_lines(ended->report);
    ASSERT_EQ(3u, lines.size()) << ended->report;
    EXPECT_EQ(locus_line(line, 5), lines[0]);
    expect_traceback_line(lines[1]);
    EXPECT_EQ(std::string("Dilemma runtime error: ") + c.message, lines[2]);
  }
}

// Between statements there is no locus line.
TEST_F(FatalErrorTest, NoLocusLineOutsideStatements) {
  string_source source("4\n");
  input_unit in(source);
  int32_t value = 0;
  auto ended = harness.run([&] {
    // Both statements succeed and finish first, so a locus line in the report could only be left
    // over from one of them.
    write_text_record(output.writer, "Input your choice");
    read_integer_value(in, value);
    runtime_error("Some failure");
  });
  ASSERT_TRUE(ended);
  // Shows that the read itself did not fail, so the failure is the one raised after it.
  EXPECT_EQ(4, value);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  std::vector<std::string> lines = report_lines(ended->report);
  ASSERT_EQ(2u, lines.size()) << ended->report;
  expect_traceback_line(lines[0]);
  EXPECT_EQ("Dilemma runtime error: Some failure", lines[1]);
}

// With an empty supplied text the message follows from the condition, and for os_failure from
// errno: ENOSPC and EIO give two different texts. A supplied text wins over both, as the last two
// cases show; with EIO set, the report still reads "Supplied text".
TEST_F(FatalErrorTest, GenerateErrorPicksMessage) {
  static const struct {
    error_condition condition;
    const char* supplied;
    int system_error;
    const char* message;
  } cases[] = {
      {error_condition::end_of_file, "", 0, "End of file"},
      {error_condition::os_failure, "", ENOSPC, "No space left on device"},
      {error_condition::os_failure, "", EIO, "Input/output error"},
      {error_condition::bad_value, "", 0, "Bad value during read"},
      {error_condition::input_line_too_long, "", 0,
       "Reading more data than the record size (RECL)"},
      {error_condition::output_record_too_long, "", 0,
       "Writing more data than the record size (RECL)"},
      {error_condition::bad_value, "Bad integer for item 1 in list input", 0,
       "Bad integer for item 1 in list input"},
      {error_condition::os_failure, "Supplied text", EIO, "Supplied text"},
  };
  for (const auto& c : cases) {
    auto ended = harness.run([&] {
      // Set right before the call, since library calls made in between may change errno.
      errno = c.system_error;
      generate_error(c.condition, c.supplied);
    });
    ASSERT_TRUE(ended) << c.message;
    EXPECT_EQ(exit_status::runtime_error, ended->status) << c.message;
    std::vector<std::string> lines = report_lines(ended->report);
    ASSERT_EQ(2u, lines.size()) << ended->report;
    expect_traceback_line(lines[0]);
    EXPECT_EQ(std::string("Dilemma runtime error: ") + c.message, lines[1]);
  }
}

// A refused write names the write statement and standard output.
TEST_F(FatalErrorTest, WriteErrorNamesUnit6) {
  output.sink.refusing = true;
  output.register_units();
  int line = 0;
  auto ended = harness.run([&] {
    // Fills the buffer to the brim, so the record that follows finds no room and has to go to the
    // refusing sink. The failure then falls inside the write statement, whose line the locus
    // names.
    output.unit.put(std::string(output_unit::pending_capacity, '-').data(),
                    output_unit::pending_capacity);
    line = __LINE__; output.writer.init_write();
    output.writer.transfer_character("Input your choice");
    output.writer.write_record();
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  std::vector<std::string> lines = report_lines(ended->report);
  ASSERT_EQ(3u, lines.size()) << ended->report;
  EXPECT_EQ(locus_line(line, 6), lines[0]);
  expect_traceback_line(lines[1]);
  EXPECT_EQ("Dilemma runtime error: No space left on device", lines[2]);
}

// An over-long record: the part built so far is written out, terminator
// included, after the locus and traceback lines and before the message.
TEST_F(FatalErrorTest, InterruptedRecordIsWrittenBeforeMessage) {
  output.register_units();
  int line = 0;
  auto ended = harness.run([&] {
    line = __LINE__; output.writer.init_write();
    output.writer.transfer_character("Player1 score=");
    // The length check comes before any byte of the item is copied.
    output.writer.transfer_character("x", 1000000000);
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  std::vector<std::string> lines = report_lines(ended->report);
  ASSERT_EQ(3u, lines.size()) << ended->report;
  EXPECT_EQ(locus_line(line, 6), lines[0]);
  expect_traceback_line(lines[1]);
  EXPECT_EQ("Dilemma runtime error: Writing more data than the record size (RECL)", lines[2]);

  // The record begins with a blank ahead of the text, and the rejected item adds nothing to it.
  EXPECT_EQ(" Player1 score=\r\n", output.sink.written);
  const std::string before_message = lines[0] + "\n" + lines[1] + "\n";
  // Each entry holds the report as it stood at one write to the sink. An empty list would pass
  // unnoticed, but the comparison of the written bytes above rules that out.
  for (const std::string& report : output.sink.report_at_write) EXPECT_EQ(before_message, report);
}

// The operating-system report closes the units first, then names the
// statement, then gives the system's text and the message.
TEST_F(FatalErrorTest, OsErrorReportOrder) {
  output.register_units();
  int line = 0;
  auto ended = harness.run([&] {
    line = __LINE__; output.writer.init_write();
    output.writer.transfer_character("Player1 score=");
    // Comes after the transfer, whose own calls could change errno; the third report line is made
    // from this value.
    errno = ENOMEM;
    os_error("Memory allocation failed");
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::os_error, ended->status);
  std::vector<std::string> lines = report_lines(ended->report);
  ASSERT_EQ(4u, lines.size()) << ended->report;
  EXPECT_EQ(locus_line(line, 6), lines[0]);
  expect_traceback_line(lines[1]);
  EXPECT_EQ("Operating system error: Cannot allocate memory", lines[2]);
  EXPECT_EQ("Memory allocation failed", lines[3]);

  EXPECT_EQ(" Player1 score=\r\n", output.sink.written);
  // Nothing had been reported at the time of the write, whereas a run-time error has its first two
  // lines out by then.
  for (const std::string& report : output.sink.report_at_write) EXPECT_EQ("", report);
}

TEST_F(FatalErrorTest, ExhaustedMemory) {
  // Volatile keeps the compiler from seeing a constant size that no allocation can meet, which it
  // could warn about or fold away.
  volatile size_t impossible = SIZE_MAX;
  auto ended = harness.run([&] { checked_realloc(nullptr, impossible); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::os_error, ended->status);
  std::vector<std::string> lines = report_lines(ended->report);
  ASSERT_EQ(3u, lines.size()) << ended->report;
  expect_traceback_line(lines[0]);
  EXPECT_EQ("Operating system error: Cannot allocate memory", lines[1]);
  EXPECT_EQ("Memory allocation failed", lines[2]);
}

// A unit that fails again while the report closes it.
class failing_unit : public closable_unit {
 public:
  void close_for_report() override { runtime_error("Second failure"); }
};

TEST_F(FatalErrorTest, SecondFailureDuringReportEndsWithStatus4) {
  failing_unit unit;
  register_unit(&unit);
  auto ended = harness.run([] { runtime_error("First failure"); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::nested_error, ended->status);
  std::vector<std::string> lines = report_lines(ended->report);
  // A run-time error closes its units after the traceback line and before the message, so the
  // second failure cuts the report short there and "First failure" is never printed.
  ASSERT_EQ(1u, lines.size()) << ended->report;
  expect_traceback_line(lines[0]);
}

TEST_F(FatalErrorTest, SecondFailureInOsErrorReport) {
  failing_unit unit;
  register_unit(&unit);
  auto ended = harness.run([] {
    errno = ENOMEM;
    os_error("Memory allocation failed");
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::nested_error, ended->status);
  // Here the units are closed before anything is reported, so the second failure leaves no text at
  // all.
  EXPECT_EQ("", ended->report);
}

// An open record that standard output refuses when the report writes it out
// is lost: a second fatal condition, whether or not the stream's buffer
// still has room for it.
TEST_F(FatalErrorTest, RefusedOpenRecordDuringReport) {
  // Covers an empty buffer, one partly filled and one with no room left. The braces make the
  // literals size_t, as the list needs a single type.
  for (size_t refused_before : {size_t{0}, size_t{10}, output_unit::pending_capacity}) {
    captured_output fresh;  // a new standard output per case
    fresh.sink.refusing = true;
    fresh.register_units();
    int line = 0;
    auto ended = harness.run([&] {
      fresh.unit.put(std::string(refused_before, '-').data(), refused_before);
      line = __LINE__; fresh.writer.init_write();
      fresh.writer.transfer_character("Player1 score=");
      fresh.writer.transfer_character("x", 1000000000);
    });
    ASSERT_TRUE(ended) << refused_before;
    EXPECT_EQ(exit_status::nested_error, ended->status) << refused_before;
    std::vector<std::string> lines = report_lines(ended->report);
    // One line fewer than for an interrupted record that goes out: the message is missing, because
    // the refusal ends the run before it.
    ASSERT_EQ(2u, lines.size()) << ended->report;
    EXPECT_EQ(locus_line(line, 6), lines[0]) << refused_before;
    expect_traceback_line(lines[1]);
  }
}

}  // namespace
}  // namespace dilemma
