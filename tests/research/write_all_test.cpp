// Tests for research/cli/write_all: every byte written, in order, whatever
// the descriptor takes at a time.

#include "research/cli/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace dilemma {
namespace {

// A pipe holds far less than the text: a non-blocking writer is refused
// with EAGAIN until the reader, who starts late, makes room.
TEST(WriteAllTest, ANonBlockingPipeGetsTheWholeText) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  ASSERT_EQ(0, fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK));
  std::string text(4 << 20, '\0');
  for (size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>('a' + k % 23);
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char block[65536];
    for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;) {
      received.append(block, static_cast<size_t>(got));
    }
  });
  EXPECT_TRUE(write_all(ends[1], text)) << errno;
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(received == text) << received.size() << " bytes of " << text.size();
}

TEST(WriteAllTest, AClosedDescriptorIsRefusedWithItsReason) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  close(ends[0]);
  close(ends[1]);
  errno = 0;
  EXPECT_FALSE(write_all(ends[1], "text"));
  EXPECT_EQ(EBADF, errno);
}

}  // namespace
}  // namespace dilemma
