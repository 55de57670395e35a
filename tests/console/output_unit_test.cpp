/*
 * Checks how output_unit deals with a sink that takes only part of the bytes, or none. Refused
 * bytes are held in order in a buffer of limited size, and each later put, as well as close,
 * offers them again before anything newer. The run ends when refused bytes no longer fit or when
 * close cannot get rid of them. The in-memory sink is steered by plan, one entry per call, or by
 * refusing, and it records what it accepted in written and what it was offered in offers.
 */
#include "console/output_unit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/fatal_harness.h"
#include "tests/support/fatal_output_fixture.h"

namespace dilemma {
namespace {

using test_support::report_message;

// Every test runs under the fatal harness, with standard output in memory.
class OutputUnitTest : public test_support::FatalOutputFixture {
 protected:
  void put(const std::string& bytes) { output.unit.put(bytes.data(), bytes.size()); }
};

TEST_F(OutputUnitTest, PartialWritesAreContinued) {
  // Three calls take 3 bytes each, 9 of the 11; with the plan used up, the fourth takes the
  // remaining "ld". Each offer is the whole remainder.
  output.sink.plan = {3, 3, 3};
  put("hello world");
  EXPECT_EQ("hello world", output.sink.written);
  EXPECT_EQ((std::vector<std::string>{"hello world", "lo world", "world", "ld"}),
            output.sink.offers);
  EXPECT_EQ(0u, output.unit.pending_size());
}

TEST_F(OutputUnitTest, RefusedBytesGoOutBeforeLaterBytes) {
  auto outcome = harness.run([&] {
    output.sink.plan = {2, -1};  // takes "ab", then refuses
    put("abcdef");
    EXPECT_EQ("ab", output.sink.written);
    EXPECT_EQ(4u, output.unit.pending_size());

    // Pending is "cdef" at this point. After "c" goes out, "def" and "gh" make 5 bytes. Offering
    // "gh" after the refusal would succeed, the plan being used up, and would put it ahead of
    // "def".
    output.sink.plan = {1, -1};  // the retry takes "c" only; "gh" must wait behind "def"
    put("gh");
    EXPECT_EQ("abc", output.sink.written);
    EXPECT_EQ(5u, output.unit.pending_size());

    output.sink.refusing = true;
    put("ij");
    EXPECT_EQ("abc", output.sink.written);
    EXPECT_EQ(7u, output.unit.pending_size());

    output.sink.refusing = false;
    put("kl");
    EXPECT_EQ("abcdefghijkl", output.sink.written);
    EXPECT_EQ(0u, output.unit.pending_size());
  });
  EXPECT_FALSE(outcome) << outcome->report;
}

TEST_F(OutputUnitTest, RunEndsWhenPendingBufferIsFull) {
  output.sink.refusing = true;
  auto filled = harness.run([&] {
    put(std::string(16000, 'a'));
    // 16000 + 384 = 16384 fills the buffer exactly, which is still allowed; the single byte put in
    // the next run is the one too many.
    put(std::string(384, 'b'));
  });
  ASSERT_FALSE(filled) << "the buffer holds 16384 bytes: " << filled->report;
  EXPECT_EQ(output_unit::pending_capacity, output.unit.pending_size());

  auto ended = harness.run([&] { put("c"); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("No space left on device", report_message(ended->report));
  EXPECT_EQ("", output.sink.written);
}

TEST_F(OutputUnitTest, MessageIsTheLatestRefusal) {
  output.sink.refusing = true;
  auto ended = harness.run([&] {
    put(std::string(16384, 'a'));
    output.sink.refusal_errno = EPIPE;
    // Clearing errno ensures that the message comes from the refusal met during this put and not
    // from a value left by the earlier one.
    errno = 0;
    put("b");
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("Broken pipe", report_message(ended->report));
}

// A call that takes no bytes and reports no error is a failure of its own:
// the bytes wait, and if they still cannot go out at the end, the report
// says "Input/output error".
TEST_F(OutputUnitTest, WriteTakingNothingIsAnInputOutputError) {
  // One entry is for the attempt in put, the other for the retry in close. A third attempt would
  // find the plan empty and succeed, so close may try only once here.
  output.sink.plan = {0, 0};
  auto ended = harness.run([&] {
    put("abc");
    EXPECT_EQ(3u, output.unit.pending_size());
    output.unit.close();
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("Input/output error", report_message(ended->report));
  EXPECT_EQ("", output.sink.written);
}

TEST_F(OutputUnitTest, RefusedWriteLongerThanBufferEndsRun) {
  output.sink.refusing = true;
  // One byte more than the buffer holds, so the refused write cannot be kept even though nothing
  // else is pending.
  auto ended = harness.run([&] { put(std::string(16385, 'a')); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("No space left on device", report_message(ended->report));
}

TEST_F(OutputUnitTest, CloseWritesPendingBytes) {
  auto outcome = harness.run([&] {
    output.sink.refusing = true;
    put("abc");
    output.sink.refusing = false;
    output.unit.close();
  });
  EXPECT_FALSE(outcome) << outcome->report;
  EXPECT_EQ("abc", output.sink.written);
  EXPECT_EQ(0u, output.unit.pending_size());
}

// A normal end must not pass for success while output is lost.
TEST_F(OutputUnitTest, CloseWithRefusedBytesEndsRun) {
  output.sink.refusing = true;
  auto ended = harness.run([&] {
    put("abc");
    output.unit.close();
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("No space left on device", report_message(ended->report));
}

TEST_F(OutputUnitTest, CloseWithNothingPendingWritesNothing) {
  auto outcome = harness.run([&] {
    put("abc");
    output.unit.close();
  });
  EXPECT_FALSE(outcome) << outcome->report;
  // A single offer shows that close made no further call with zero bytes.
  EXPECT_EQ((std::vector<std::string>{"abc"}), output.sink.offers);
}

}  // namespace
}  // namespace dilemma
