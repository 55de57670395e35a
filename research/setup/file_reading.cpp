/*
 * Opens the path or borrows standard input, tells one callback the size, then hands the bytes to
 * another block by block until a read returns nothing. System errors come back as errno values,
 * while exceptions from the callbacks pass through.
 */
#include "research/setup/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dilemma {

namespace {

// Closes the descriptor on every way out, when this reader opened it.
class opened_file {
 public:
  opened_file(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~opened_file() {
    if (owned_) ::close(fd_);
  }
  opened_file(const opened_file&) = delete;
  opened_file& operator=(const opened_file&) = delete;

 private:
  int fd_;
  bool owned_;
};

}  // namespace

int read_file(const std::string& path, bool standard_input,
              const std::function<void(std::optional<uint64_t> regular_size)>& opened,
              const std::function<void(std::string_view block)>& take) {
  int fd = STDIN_FILENO;
  if (!standard_input) {
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
  }
  const opened_file file(fd, !standard_input);
  struct stat status {};
  // The errno is copied into the result before `file` is destroyed, so its close cannot change it.
  if (::fstat(fd, &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (opened) {
    opened(S_ISREG(status.st_mode) ? std::optional<uint64_t>(static_cast<uint64_t>(status.st_size))
                                   : std::nullopt);
  }
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    // The view points into `block`, which the next read overwrites; a caller must copy what it
    // keeps.
    take(std::string_view(block, static_cast<size_t>(got)));
  }
}

}  // namespace dilemma
