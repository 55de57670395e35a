#include "console/output_unit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/console/console_fakes.h"

namespace dilemma {
namespace {

using testing::fatal_harness;
using testing::report_message;
using testing::string_sink;

void put(output_unit& out, const std::string& bytes) { out.put(bytes.data(), bytes.size()); }

TEST(OutputUnitTest, PartialWritesAreContinued) {
  string_sink sink;
  sink.plan = {3, 3, 3};
  output_unit out(sink);
  put(out, "hello world");
  EXPECT_EQ("hello world", sink.written);
  EXPECT_EQ((std::vector<std::string>{"hello world", "lo world", "world", "ld"}), sink.offers);
  EXPECT_EQ(0u, out.pending_size());
}

TEST(OutputUnitTest, RefusedBytesGoOutBeforeLaterBytes) {
  fatal_harness harness;
  string_sink sink;
  output_unit out(sink);
  auto outcome = harness.run([&] {
    sink.plan = {2, -1};  // takes "ab", then refuses
    put(out, "abcdef");
    EXPECT_EQ("ab", sink.written);
    EXPECT_EQ(4u, out.pending_size());

    sink.plan = {1, -1};  // the retry takes "c" only; "gh" must wait behind "def"
    put(out, "gh");
    EXPECT_EQ("abc", sink.written);
    EXPECT_EQ(5u, out.pending_size());

    sink.refusing = true;
    put(out, "ij");
    EXPECT_EQ("abc", sink.written);
    EXPECT_EQ(7u, out.pending_size());

    sink.refusing = false;
    put(out, "kl");
    EXPECT_EQ("abcdefghijkl", sink.written);
    EXPECT_EQ(0u, out.pending_size());
  });
  EXPECT_FALSE(outcome) << outcome->report;
}

TEST(OutputUnitTest, RunEndsWhenPendingBufferIsFull) {
  fatal_harness harness;
  string_sink sink;
  sink.refusing = true;
  output_unit out(sink);
  auto filled = harness.run([&] {
    put(out, std::string(16000, 'a'));
    put(out, std::string(384, 'b'));
  });
  ASSERT_FALSE(filled) << "the buffer holds 16384 bytes: " << filled->report;
  EXPECT_EQ(output_unit::pending_capacity, out.pending_size());

  auto ended = harness.run([&] { put(out, "c"); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("No space left on device", report_message(ended->report));
  EXPECT_EQ("", sink.written);
}

TEST(OutputUnitTest, MessageIsTheLatestRefusal) {
  fatal_harness harness;
  string_sink sink;
  sink.refusing = true;
  output_unit out(sink);
  auto ended = harness.run([&] {
    put(out, std::string(16384, 'a'));
    sink.refusal_errno = EPIPE;
    errno = 0;
    put(out, "b");
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("Broken pipe", report_message(ended->report));
}

TEST(OutputUnitTest, RefusedWriteLongerThanBufferEndsRun) {
  fatal_harness harness;
  string_sink sink;
  sink.refusing = true;
  output_unit out(sink);
  auto ended = harness.run([&] { put(out, std::string(16385, 'a')); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("No space left on device", report_message(ended->report));
}

TEST(OutputUnitTest, CloseWritesPendingBytes) {
  fatal_harness harness;
  string_sink sink;
  output_unit out(sink);
  auto outcome = harness.run([&] {
    sink.refusing = true;
    put(out, "abc");
    sink.refusing = false;
    out.close();
  });
  EXPECT_FALSE(outcome) << outcome->report;
  EXPECT_EQ("abc", sink.written);
  EXPECT_EQ(0u, out.pending_size());
}

// A normal end must not pass for success while output is lost.
TEST(OutputUnitTest, CloseWithRefusedBytesEndsRun) {
  fatal_harness harness;
  string_sink sink;
  sink.refusing = true;
  output_unit out(sink);
  auto ended = harness.run([&] {
    put(out, "abc");
    out.close();
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("No space left on device", report_message(ended->report));
}

TEST(OutputUnitTest, CloseWithNothingPendingWritesNothing) {
  fatal_harness harness;
  string_sink sink;
  output_unit out(sink);
  auto outcome = harness.run([&] {
    put(out, "abc");
    out.close();
  });
  EXPECT_FALSE(outcome) << outcome->report;
  EXPECT_EQ((std::vector<std::string>{"abc"}), sink.offers);
}

}  // namespace
}  // namespace dilemma
