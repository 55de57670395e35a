// Fatal ends met under hostile input and refused output: the cases that the
// fuzz targets and fault injection turned up, replayed through the end-of-run
// seam so that a run's end can be observed in-process.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "console/fatal_error.h"
#include "console/input_unit.h"
#include "console/input_values.h"

namespace dilemma {
namespace {

struct run_ended {
  exit_status status;
};

std::string report;

// Input handed out `piece` bytes per read.
class string_source : public byte_source {
 public:
  string_source(std::string text, size_t piece) : text_(std::move(text)), piece_(piece) {}
  ssize_t read_some(char* buffer, size_t size) override {
    size_t count = std::min({size, piece_, text_.size() - taken_});
    std::memcpy(buffer, text_.data() + taken_, count);
    taken_ += count;
    return static_cast<ssize_t>(count);
  }

 private:
  std::string text_;
  size_t piece_;
  size_t taken_ = 0;
};

class FaultHandlingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_fatal_state();
    report.clear();
    set_report_sink([](std::string_view text) { report.append(text); });
    set_end_run_handler([](exit_status status) { throw run_ended{status}; });
  }
  void TearDown() override {
    reset_fatal_state();
    set_report_sink(nullptr);
    set_end_run_handler(nullptr);
  }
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
      try {
        read_integer_value(in, value);
      } catch (const run_ended&) {
        ADD_FAILURE() << "run ended: " << report;
      }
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
  try {
    read_integer_value(in, value);
  } catch (const run_ended&) {
    ADD_FAILURE() << "run ended: " << report;
  }
  typist.join();
  close(fds[0]);
  EXPECT_EQ(3, value);
}

}  // namespace
}  // namespace dilemma
