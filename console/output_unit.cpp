#include "console/output_unit.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dilemma {

ssize_t fd_sink::write_some(const char* data, size_t size) {
  for (;;) {
    ssize_t written = ::write(fd_, data, size);
    if (written >= 0 || errno == EINTR) {
      if (written >= 0) return written;
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) return written;
    // A non-blocking descriptor: wait until it takes bytes again.
    pollfd ready{fd_, POLLOUT, 0};
    if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

size_t output_unit::write_all(const char* data, size_t size) {
  size_t taken = 0;
  while (taken < size) {
    ssize_t written = sink_.write_some(data + taken, size - taken);
    if (written > 0) {
      taken += static_cast<size_t>(written);
      continue;
    }
    if (written == 0) errno = EIO;
    last_error_ = errno;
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
  std::memmove(pending_.data(), pending_.data() + taken, pending_size_ - taken);
  pending_size_ -= taken;
  return pending_size_ == 0;
}

void output_unit::put(const char* data, size_t size) {
  if (size == 0) return;
  if (!flush_pending()) {
    if (size > pending_capacity - pending_size_) fail();
    keep_pending(data, size);
    return;
  }
  size_t taken = write_all(data, size);
  if (taken == size) return;
  if (size - taken > pending_capacity) fail();
  keep_pending(data + taken, size - taken);
}

void output_unit::close() {
  if (!flush_pending()) fail();
}

void output_unit::close_for_report() { flush_pending(); }

}  // namespace dilemma
