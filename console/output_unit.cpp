/*
 * Delivers output bytes to a sink and holds on to what the sink refuses. Pending bytes go out
 * before newer ones, so the stream keeps its order. A failed write is only noted in last_error_;
 * it ends the run once the refused bytes no longer fit the buffer, or when close() still finds
 * some left.
 */
#include "console/output_unit.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dilemma {

ssize_t fd_sink::write_some(const char* data, size_t size) {
  const ssize_t written = ::write(fd_, data, size);
  if (written >= 0) return written;
  return write_after_refusal(data, size);
}

ssize_t fd_sink::write_after_refusal(const char* data, size_t size) {
  for (;;) {
    // On each pass errno comes from the write that just returned -1, so nothing may disturb it
    // before this test.
    if (errno != EINTR) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      // A non-blocking descriptor: wait until it takes bytes again.
      pollfd ready{fd_, POLLOUT, 0};
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
    }
    const ssize_t written = ::write(fd_, data, size);
    if (written >= 0) return written;
  }
}

void output_unit::note_failure(ssize_t written) {
  // A write that takes zero bytes sets no errno, so EIO gives fail() an error to report.
  if (written == 0) errno = EIO;
  last_error_ = errno;
}

size_t output_unit::write_all(const char* data, size_t size) {
  size_t taken = 0;
  while (taken < size) {
    ssize_t written = sink_.write_some(data + taken, size - taken);
    if (written > 0) {
      taken += static_cast<size_t>(written);
      continue;
    }
    note_failure(written);
    break;
  }
  return taken;
}

void output_unit::keep_pending(const char* data, size_t size) {
  std::memcpy(pending_.data() + pending_size_, data, size);
  pending_size_ += size;
}

void output_unit::fail() {
  errno = last_error_;
  generate_error(error_condition::os_failure);
}

bool output_unit::flush_pending() {
  if (pending_size_ == 0) return true;
  size_t taken = write_all(pending_.data(), pending_size_);
  // The unsent tail moves to the front: with 100 bytes pending and 30 taken, 70 remain at offset
  // 0. The two ranges can overlap, which memcpy would not allow.
  std::memmove(pending_.data(), pending_.data() + taken, pending_size_ - taken);
  pending_size_ -= taken;
  return pending_size_ == 0;
}

void output_unit::keep_rest(const char* data, size_t size, size_t taken) {
  if (taken == size) return;
  // Both callers arrive with nothing pending, so the rest may fill the whole buffer.
  if (size - taken > pending_capacity) fail();
  keep_pending(data + taken, size - taken);
}

void output_unit::put_after_first_write(const char* data, size_t size, ssize_t written) {
  size_t taken = 0;
  if (written > 0) {
    taken = static_cast<size_t>(written);
    taken += write_all(data + taken, size - taken);
  } else {
    note_failure(written);
  }
  keep_rest(data, size, taken);
}

void output_unit::put_behind_pending(const char* data, size_t size) {
  if (size == 0) return;
  if (!flush_pending()) {
    if (size > pending_capacity - pending_size_) fail();
    keep_pending(data, size);
    return;
  }
  keep_rest(data, size, write_all(data, size));
}

void output_unit::close() {
  if (!flush_pending()) fail();
}

// Unlike close(), this raises no error of its own for bytes that remain.
void output_unit::close_for_report() { flush_pending(); }

}  // namespace dilemma
