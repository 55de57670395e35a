/*
 * Small helpers that lift descriptors clear of 0 to 2, sort errno values and split a path at its
 * last slash.
 */
#include "research/cli/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dilemma {

int above_standard_streams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  // Takes the lowest free descriptor from 3 up; the old one is closed even when this fails.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

bool lacks_resources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOSPC || error == EDQUOT ||
         error == EIO || error == ENOMEM;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/out" the substr() below would give an empty directory.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace dilemma
