#ifndef DILEMMA_CONSOLE_OUTPUT_UNIT_H_
#define DILEMMA_CONSOLE_OUTPUT_UNIT_H_

#include <sys/types.h>

#include <array>
#include <cstddef>

#include "console/fatal_error.h"

namespace dilemma {

// Where output bytes go. write_some() behaves like write(2): it returns the
// number of bytes taken (possibly fewer than offered), or -1 with errno set.
class byte_sink {
 public:
  virtual ~byte_sink() = default;
  virtual ssize_t write_some(const char* data, size_t size) = 0;
};

// A file descriptor as a sink: one write(2) per call.
class fd_sink : public byte_sink {
 public:
  explicit fd_sink(int fd) : fd_(fd) {}
  ssize_t write_some(const char* data, size_t size) override;

 private:
  // After a write that returned -1: retries on EINTR, waits for a
  // non-blocking descriptor, returns -1 on any other error.
  ssize_t write_after_refusal(const char* data, size_t size);

  int fd_;
};

// The unbuffered standard output stream. Every put() hands its bytes to the
// sink at once (one call, continued until all bytes are taken). Bytes that
// the operating system refuses are kept in a 16384-byte pending buffer and
// offered again before every later put(); when the buffer cannot take the
// next bytes beside them, the run ends with the system's text for the
// failure.
class output_unit : public closable_unit {
 public:
  static constexpr size_t pending_capacity = 16384;

  explicit output_unit(byte_sink& sink) : sink_(sink) {}

  void put(const char* data, size_t size) {
    // Inline for the common case, nothing pending and every byte taken by
    // the first call: every record comes through here twice.
    if (pending_size_ == 0 && size != 0) {
      const ssize_t written = sink_.write_some(data, size);
      if (written == static_cast<ssize_t>(size)) return;
      put_after_first_write(data, size, written);
      return;
    }
    put_behind_pending(data, size);
  }

  // Offers the pending bytes once more. Returns true when none are left.
  bool flush_pending();

  // Called at a normal end: pending bytes that still cannot be written are a
  // lost result, so they end the run with the system's text.
  void close();

  void close_for_report() override;

  size_t pending_size() const { return pending_size_; }

 private:
  // Writes until all bytes are taken or the sink fails; returns the count taken.
  size_t write_all(const char* data, size_t size);
  // Goes on from a first write(2) of `data` that returned `written`.
  void put_after_first_write(const char* data, size_t size, ssize_t written);
  // put() when bytes may be pending.
  void put_behind_pending(const char* data, size_t size);
  // Keeps what the sink has not taken of `data`, or ends the run if it cannot.
  void keep_rest(const char* data, size_t size, size_t taken);
  // Notes the failure of a write that returned `written` (0 or -1).
  void note_failure(ssize_t written);
  void keep_pending(const char* data, size_t size);
  [[noreturn]] void fail();

  byte_sink& sink_;
  // Left unfilled: only the first pending_size_ bytes are ever read.
  std::array<char, pending_capacity> pending_;
  size_t pending_size_ = 0;
  int last_error_ = 0;
};

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_OUTPUT_UNIT_H_
