// Fatal ends met under hostile input and refused output: the cases that the
// fuzz targets and fault injection turned up, replayed through the end-of-run
// seam so that a run's end can be observed in-process.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "console/input_unit.h"
#include "console/input_values.h"
#include "console/output_unit.h"
#include "tests/support/fatal_harness.h"
#include "tests/support/string_source.h"

namespace dilemma {
namespace {

using test_support::fatal_harness;
using test_support::string_source;

class FaultHandlingTest : public ::testing::Test {
 protected:
  fatal_harness harness;
};

// Empty lines before the value: the first of them used to copy zero bytes
// into a line buffer that did not exist yet (undefined behaviour).
TEST_F(FaultHandlingTest, ValueAfterEmptyLines) {
  static const char* const inputs[] = {"\n3\n", "\n\n\n3\n", "\r\n3\r\n", "\n   \n\t3\n", "\n3"};
  for (const char* input : inputs) {
    for (size_t piece : {size_t{1}, size_t{2}, input_unit::block_size}) {
      string_source source(input, piece);
      input_unit in(source);
      int32_t value = 0;
      auto ended = harness.run([&] { read_integer_value(in, value); });
      if (ended) ADD_FAILURE() << "run ended: " << ended->report;
      EXPECT_EQ(3, value) << "input " << testing::PrintToString(input) << " piece " << piece;
    }
  }
}

// Standard input that is a non-blocking pipe with nothing in it yet: the
// read waits for the input instead of ending the run with "Resource
// temporarily unavailable".
TEST_F(FaultHandlingTest, NonBlockingInputIsAwaited) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  ASSERT_EQ(0, fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK));
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(2, write(fds[1], "3\n", 2));
    close(fds[1]);
  });
  fd_source source(fds[0]);
  input_unit in(source);
  int32_t value = 0;
  auto ended = harness.run([&] { read_integer_value(in, value); });
  if (ended) ADD_FAILURE() << "run ended: " << ended->report;
  typist.join();
  close(fds[0]);
  EXPECT_EQ(3, value);
}

// Standard output that is a full non-blocking pipe: the write waits until
// the reader makes room instead of taking "Resource temporarily
// unavailable" for a refusal.
TEST_F(FaultHandlingTest, NonBlockingOutputIsAwaited) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  ASSERT_EQ(0, fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK));
  char filler[4096] = {};
  size_t buffered = 0;
  for (;;) {
    const ssize_t written = write(fds[1], filler, sizeof filler);
    if (written <= 0) break;
    buffered += static_cast<size_t>(written);
  }
  ASSERT_EQ(EAGAIN, errno) << "the pipe was not filled";
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<char> drained(buffered + 2);
    size_t got = 0;
    while (got < drained.size()) {
      const ssize_t n = read(fds[0], drained.data() + got, drained.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    EXPECT_EQ(buffered + 2, got);
    EXPECT_EQ('o', drained[buffered]);
    EXPECT_EQ('k', drained[buffered + 1]);
  });
  fd_sink sink(fds[1]);
  EXPECT_EQ(2, sink.write_some("ok", 2));
  close(fds[1]);  // the reader sees the end even if nothing was written
  reader.join();
  close(fds[0]);
}

}  // namespace
}  // namespace dilemma
