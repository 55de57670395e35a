/*
 * Builds a directory of files under a hidden temporary name and gives it its final name by one
 * rename. The constructor opens the parent and makes the staging directory, add() fills it, and
 * commit() runs settle(), place(), keep() and sync_parent() in that order. The members parent_,
 * staging_ and slot_ carry the state: -1 means nothing to close or remove, which lets discard()
 * serve the failing constructor, the failed commit and the destructor alike.
 */
#include "research/cli/staged_directory.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "research/cli/interruption.h"
#include "research/cli/result_files.h"
#include "research/cli/system_calls.h"
#include "research/cli/write_all.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

// The path without trailing slashes ("out/" is the directory "out"); "/"
// stays itself.
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Flushes the file or directory `name` in `directory` to the disk.
bool synced(int directory, const char* name) {
  const int fd = ::openat(directory, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool done = ::fsync(fd) == 0;
  // close() may change errno, and settle() builds its message from it.
  const int error = errno;
  ::close(fd);
  errno = error;
  return done;
}

// The mask can be read only by setting it, so it is put back at once. A mask of 027 gives 0777 &
// ~027 = 0750.
mode_t new_directory_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0777 & ~mask);
}

}  // namespace

std::string staged_directory::problem(const char* doing, int error) const {
  return std::string("cannot ") + doing + " the directory \"" + path_ + "\" of " + option_ +
         ": " + std::strerror(error);
}

void staged_directory::refuse_creation(int error) const {
  if (lacks_resources(error)) throw resource_error(problem("create", error));
  throw usage_error(problem("create", error));
}

staged_directory::staged_directory(const std::string& option, const std::string& path)
    : option_(option), path_(path) {
  if (path == "-") {
    throw usage_error(option + " \"-\": a directory cannot go to standard output");
  }
  // For "a/b/" the parent is "a" and the name "b"; with the slash left on, base_of() would return
  // an empty name.
  const std::string target = without_trailing_slashes(path);
  parent_path_ = directory_of(target);
  name_ = base_of(target);
  struct stat status;
  // lstat() reports ENOENT for an empty path too, which below means that the name is free.
  if (target.empty()) throw usage_error(problem("create", ENOENT));
  // stat() would follow a dangling link and take its name for free.
  if (::lstat(target.c_str(), &status) == 0) {
    throw usage_error(option + " \"" + path + "\" exists: give the name of a new directory");
  }
  if (errno != ENOENT) throw usage_error(problem("create", errno));
  try {
    parent_ = above_standard_streams(
        ::open(parent_path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (parent_ < 0) refuse_creation(errno);
    if (::access(parent_path_.c_str(), W_OK | X_OK) != 0) {
      throw usage_error(problem("create", errno));
    }
    // Short enough for any file system whatever the target's name.
    std::string staging = parent_path_ + "/." + name_.substr(0, 200) + ".XXXXXX";
    {
      // A signal between the creation and the registration would leave a directory that nobody
      // removes.
      held_signals hold;
      // mkdtemp() fills in the X's in place, so the name is read from `staging` afterwards. For
      // "out" the template is "./.out.XXXXXX".
      if (::mkdtemp(staging.data()) == nullptr) refuse_creation(errno);
      staging_name_ = base_of(staging);
      slot_ = remember_staging_directory(parent_, staging_name_.c_str());
    }
    staging_ = above_standard_streams(::openat(
        parent_, staging_name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (staging_ < 0) throw resource_error(problem("create", errno));
    // mkdtemp() makes it private; the result gets the permissions of a
    // directory made with mkdir.
    ::fchmod(staging_, new_directory_mode());
  } catch (...) {
    // The destructor does not run for an object whose constructor throws.
    discard();
    throw;
  }
}

staged_directory::~staged_directory() { discard(); }

void staged_directory::discard() {
  held_signals hold;
  if (staging_ >= 0) ::close(staging_);
  staging_ = -1;
  if (slot_ >= 0) {
    // The removal works relative to parent_, so that descriptor is closed last.
    remove_flat_directory(parent_, staging_name_.c_str());
    forget_staging_directory(slot_);
    slot_ = -1;
  }
  if (parent_ >= 0) ::close(parent_);
  parent_ = -1;
}

std::string staged_directory::add(const std::string& name, std::string_view bytes) {
  const std::string shown = path_ + "/" + name;
  // Only a single plain name keeps the file inside the staging directory.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return "cannot write \"" + shown + "\": " + std::strerror(EINVAL);
  }
  // O_EXCL makes a name added twice fail with EEXIST instead of overwriting the first file.
  const int fd = ::openat(staging_, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return "cannot write \"" + shown + "\": " + std::strerror(errno);
  bool written = write_all(fd, bytes);
  int error = errno;
  // A failed close() counts as a failed write, but an earlier write error keeps its own errno.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlinkat(staging_, name.c_str(), 0);
    return "cannot write \"" + shown + "\": " + std::strerror(error);
  }
  files_.push_back(name);
  return {};
}

// Runs before the rename, so that the final name does not reach the disk ahead of the contents.
std::string staged_directory::settle() {
  for (const std::string& name : files_) {
    if (!synced(staging_, name.c_str())) {
      return "cannot write \"" + path_ + "/" + name + "\": " + std::strerror(errno);
    }
  }
  if (::fsync(staging_) != 0) return problem("write", errno);
  return {};
}

std::string staged_directory::place() {
  struct stat now, planned;
  // The rename goes through parent_, which follows a moved directory; comparing device and inode
  // makes sure that the typed path still leads there.
  if (::stat(parent_path_.c_str(), &now) != 0 || ::fstat(parent_, &planned) != 0 ||
      now.st_dev != planned.st_dev || now.st_ino != planned.st_ino) {
    return "cannot create the directory \"" + path_ + "\" of " + option_ +
           ": the directory it goes in was moved or removed";
  }
  // RENAME_NOREPLACE: whatever took the name meanwhile stays.
  if (::renameat2(parent_, staging_name_.c_str(), parent_, name_.c_str(), RENAME_NOREPLACE) !=
      0) {
    return problem("create", errno);
  }
  return {};
}

// Works only before keep(): slot_ must still be set for discard() to remove the directory under
// its staging name.
std::string staged_directory::withdraw() {
  if (::renameat2(parent_, name_.c_str(), parent_, staging_name_.c_str(), RENAME_NOREPLACE) !=
      0) {
    return "the new directory \"" + path_ + "\" of " + option_ + " stays: " +
           std::strerror(errno);
  }
  return {};
}

void staged_directory::keep() {
  if (slot_ >= 0) forget_staging_directory(slot_);
  slot_ = -1;
}

// fsync() refuses the O_PATH descriptor parent_, so "." is opened anew for reading. The outcome is
// not reported, as the directory is already in place.
void staged_directory::sync_parent() const {
  synced(parent_, ".");
}

std::string staged_directory::commit() {
  std::string trouble = settle();
  if (trouble.empty()) {
    // Held across both steps, because after the rename the registration still carries the staging
    // name until keep() drops it.
    held_signals hold;
    trouble = place();
    if (trouble.empty()) keep();
  }
  if (!trouble.empty()) {
    discard();
    return trouble;
  }
  sync_parent();
  return {};
}

}  // namespace dilemma
