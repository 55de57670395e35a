#include "research/result_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "research/interruption.h"
#include "research/usage_error.h"
#include "research/write_all.h"

namespace dilemma {

struct result_files::planned_file {
  std::string option;
  std::string path;       // as typed, for messages
  std::string target;     // what is replaced: the path, or the file its link names
  std::string identity;   // "device:inode" of an existing file, else the resolved path
  bool special = false;   // written in place at commit
  mode_t mode = 0;        // the permissions the new file gets
  std::string pending;    // the text of a special target
  std::string temporary;  // the temporary file beside the target
  int fd = -1;
  int slot = -1;          // its registration for removal on interruption
};

namespace {

std::string problem(const char* doing, const std::string& path, int error) {
  return std::string("cannot ") + doing + " \"" + path + "\": " + std::strerror(error);
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The absolute path with every link resolved, or empty with errno set.
std::string resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> text(::realpath(path.c_str(), nullptr), &std::free);
  return text ? std::string(text.get()) : std::string();
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void result_files::plan(planned_file& file, const result_request& request) {
  const std::string& path = request.path;
  file.option = request.option;
  file.path = path;
  file.target = path;
  if (path.empty() || path.back() == '/') throw usage_error(problem("create", path, EISDIR));
  struct stat status;
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    // Replace the file the link names and keep the link; a dangling link
    // is itself replaced.
    const std::string named = resolved(path);
    if (!named.empty()) file.target = named;
  }
  if (::stat(file.target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw usage_error(problem("create", path, EISDIR));
    file.identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    if (!S_ISREG(status.st_mode)) {
      if (::access(file.target.c_str(), W_OK) != 0) throw usage_error(problem("write", path, errno));
      file.special = true;
      return;
    }
    file.mode = status.st_mode & 07777;
    return;
  }
  if (errno != ENOENT) throw usage_error(problem("create", path, errno));
  const std::string directory = resolved(directory_of(file.target));
  if (directory.empty()) throw usage_error(problem("create", path, errno));
  file.identity = (directory == "/" ? "" : directory) + "/" + base_of(file.target);
  file.mode = new_file_mode();
}

result_files::result_files(const std::vector<result_request>& requests) {
  files_.reserve(requests.size());  // registered paths must not move
  for (const result_request& request : requests) {
    files_.emplace_back();
    plan(files_.back(), request);
  }
  for (size_t k = 0; k < files_.size(); ++k) {
    for (size_t j = 0; j < k; ++j) {
      if (files_[j].identity == files_[k].identity) {
        throw usage_error(files_[j].option + " \"" + files_[j].path + "\" and " +
                          files_[k].option + " \"" + files_[k].path + "\" name the same file");
      }
    }
  }
  try {
    create_temporaries();
  } catch (...) {
    discard();
    throw;
  }
}

void result_files::create_temporaries() {
  for (planned_file& file : files_) {
    if (file.special) continue;
    // Short enough for any file system whatever the target's name.
    file.temporary = directory_of(file.target) + "/." + base_of(file.target).substr(0, 200) +
                     ".XXXXXX";
    held_signals hold;
    file.fd = ::mkostemp(file.temporary.data(), O_CLOEXEC);
    if (file.fd < 0) throw usage_error(problem("create", file.path, errno));
    file.slot = remember_temporary_file(file.temporary.c_str());
    // Descriptors 0 to 2 belong to the standard streams even when closed.
    if (file.fd <= STDERR_FILENO) {
      const int moved = ::fcntl(file.fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
      const int error = errno;
      ::close(file.fd);
      file.fd = moved;
      if (moved < 0) throw usage_error(problem("create", file.path, error));
    }
    ::fchmod(file.fd, file.mode);
  }
}

result_files::~result_files() { discard(); }

void result_files::discard() {
  held_signals hold;
  for (planned_file& file : files_) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    if (file.slot >= 0) {
      ::unlink(file.temporary.c_str());
      forget_temporary_file(file.slot);
      file.slot = -1;
    }
  }
}

std::string result_files::write(size_t k, std::string_view text) {
  planned_file& file = files_[k];
  if (file.special) {
    file.pending.append(text);
    return {};
  }
  if (write_all(file.fd, text)) return {};
  const int error = errno;
  discard();
  return problem("write", file.path, error);
}

std::string result_files::commit() {
  // Terminals and pipes first: when one fails, no file has been replaced.
  for (planned_file& file : files_) {
    if (!file.special) continue;
    const int fd = ::open(file.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    bool written = fd >= 0 && write_all(fd, file.pending);
    int error = errno;
    if (fd >= 0 && ::close(fd) != 0 && written) {
      written = false;
      error = errno;
    }
    if (!written) {
      discard();
      return problem("write", file.path, error);
    }
  }
  for (planned_file& file : files_) {
    if (file.special) continue;
    if (::fsync(file.fd) != 0 || ::close(file.fd) != 0) {
      const int error = errno;
      file.fd = -1;
      discard();
      return problem("write", file.path, error);
    }
    file.fd = -1;
  }
  held_signals hold;
  for (planned_file& file : files_) {
    if (file.special) continue;
    if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      const int error = errno;
      discard();
      return problem("replace", file.path, error);
    }
    forget_temporary_file(file.slot);
    file.slot = -1;
    // The rename itself reaches the disk with the directory.
    const int directory = ::open(directory_of(file.target).c_str(), O_RDONLY | O_CLOEXEC);
    if (directory >= 0) {
      ::fsync(directory);
      ::close(directory);
    }
  }
  return {};
}

}  // namespace dilemma
