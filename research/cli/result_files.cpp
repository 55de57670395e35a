#include "research/cli/result_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "research/cli/interruption.h"
#include "research/cli/staged_directory.h"
#include "research/cli/system_calls.h"
#include "research/setup/usage_error.h"
#include "research/cli/write_all.h"

namespace dilemma {

struct result_files::planned_file {
  std::string option;
  std::string path;       // as typed, for messages
  std::string target;     // what is replaced: the path, or the file its link names
  // "device:inode" of an existing file, else "device:inode/name" of its
  // directory and name, so that a bind mount of the directory is seen.
  std::string identity;
  // The target's directory, held open from the plan on: every later step
  // works in it even if its path comes to name another directory.
  int directory = -1;
  std::string name;       // the target's name in it
  bool special = false;   // written in place at commit
  int stream = -1;        // the standard stream a special target is written through
  mode_t mode = 0;        // the permissions the new file gets
  std::string pending;    // the text of a special target
  std::string temporary;  // the temporary file beside the target
  std::string temporary_name;
  std::string backup;     // the old target's link's name beside it, during the commit
  bool replaced = false;  // renamed over its target, during the commit
  int fd = -1;
  int slot = -1;          // its registration for removal on interruption
};

namespace {

std::string problem(const char* doing, const std::string& path, int error) {
  return std::string("cannot ") + doing + " \"" + path + "\": " + std::strerror(error);
}

// The absolute path with every link resolved, or empty with errno set.
std::string resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> text(::realpath(path.c_str(), nullptr), &std::free);
  return text ? std::string(text.get()) : std::string();
}

// The path a symbolic link names, taken from the link's directory when
// relative; the link itself when it cannot be read.
std::string link_target(const std::string& link) {
  char text[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), text, sizeof text);
  if (length <= 0 || static_cast<size_t>(length) == sizeof text) return link;
  const std::string named(text, static_cast<size_t>(length));
  return named.front() == '/' ? named : directory_of(link) + "/" + named;
}

std::string identity_of(const struct stat& status) {
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

bool is_descriptor_of(int fd, const struct stat& status) {
  struct stat open_file;
  return ::fstat(fd, &open_file) == 0 && open_file.st_dev == status.st_dev &&
         open_file.st_ino == status.st_ino;
}

[[noreturn]] void refuse_creation(const std::string& path, int error) {
  if (lacks_resources(error)) {
    throw resource_error(problem("create", path, error));
  }
  throw usage_error(problem("create", path, error));
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool names_standard_output(const std::string& path) {
  struct stat status;
  if (path == "-") return true;
  return ::stat(path.c_str(), &status) == 0 && is_descriptor_of(STDOUT_FILENO, status);
}

void result_files::plan(planned_file& file, const result_request& request) {
  const std::string& path = request.path;
  file.option = request.option;
  file.path = path;
  file.target = path;
  if (path.empty() || path.back() == '/') throw usage_error(problem("create", path, EISDIR));
  struct stat status;
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    if (::stat(path.c_str(), &status) == 0) {
      // Replace the file the link names and keep the link. A link that
      // leads to no path (/proc/self/fd/N of a pipe) is followed at commit.
      const std::string named = resolved(path);
      if (!named.empty()) file.target = named;
    } else if (errno == ENOENT) {
      // A dangling link: the file it names is created, as a redirection
      // would, and the link is kept.
      file.target = link_target(path);
    }
  }
  if (::stat(file.target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw usage_error(problem("create", path, EISDIR));
    file.identity = identity_of(status);
    // The standard streams' files are written through their descriptors:
    // renamed over, the bytes already written and to come would be lost.
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
      if (is_descriptor_of(stream, status)) {
        file.special = true;
        file.stream = stream;
        return;
      }
    }
    if (!S_ISREG(status.st_mode)) {
      if (::access(file.target.c_str(), W_OK) != 0) {
        throw usage_error(problem("write", path, errno));
      }
      file.special = true;
      return;
    }
    file.mode = status.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw usage_error(problem("create", path, errno));
  }
  file.name = base_of(file.target);
  file.directory = above_standard_streams(
      ::open(directory_of(file.target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat directory;
  if (file.directory < 0 || ::fstat(file.directory, &directory) != 0) {
    refuse_creation(path, errno);
  }
  if (file.identity.empty()) {
    file.identity = identity_of(directory) + "/" + file.name;
    file.mode = new_file_mode();
  }
}

result_files::result_files(const std::vector<result_request>& requests,
                           const std::vector<input_file>& inputs,
                           const std::vector<result_request>& new_directories) {
  files_.reserve(requests.size());  // registered paths must not move
  try {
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
    refuse_inputs(inputs);
    refuse_new_directories(new_directories);
    create_temporaries();
  } catch (...) {
    discard();
    throw;
  }
}

void result_files::refuse_inputs(const std::vector<input_file>& inputs) const {
  for (const input_file& input : inputs) {
    struct stat status;
    const bool found = input.path == "-" ? ::fstat(STDIN_FILENO, &status) == 0
                                         : ::stat(input.path.c_str(), &status) == 0;
    // A device or pipe holds nothing a result could overwrite; an input
    // that cannot be found is its reader's to report.
    if (!found || !S_ISREG(status.st_mode)) continue;
    const std::string identity = identity_of(status);
    for (const planned_file& file : files_) {
      if (file.identity != identity) continue;
      throw usage_error(file.option + " \"" + file.path + "\" would overwrite the " + input.kind +
                        " \"" + input.path + "\"");
    }
  }
}

void result_files::refuse_new_directories(const std::vector<result_request>& directories) const {
  // Where each directory will be: "device:inode/name" of the directory it
  // goes in, as a file not yet made is known. A path that leads nowhere is
  // the directory's own check to refuse.
  std::vector<std::string> identities;
  for (const result_request& directory : directories) {
    std::string path = directory.path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat parent;
    identities.push_back(::stat(directory_of(path).c_str(), &parent) == 0
                             ? identity_of(parent) + "/" + base_of(path)
                             : std::string());
  }
  for (size_t k = 0; k < directories.size(); ++k) {
    if (identities[k].empty()) continue;
    const auto refuse = [&](const std::string& option, const std::string& path) {
      throw usage_error(option + " \"" + path + "\" and " + directories[k].option + " \"" +
                        directories[k].path + "\" name the same path");
    };
    for (const planned_file& file : files_) {
      if (file.identity == identities[k]) refuse(file.option, file.path);
    }
    for (size_t j = 0; j < k; ++j) {
      if (identities[j] == identities[k]) refuse(directories[j].option, directories[j].path);
    }
  }
}

void result_files::create_temporaries() {
  for (planned_file& file : files_) {
    if (file.special) continue;
    // Short enough for any file system whatever the target's name, with
    // room for the backup's suffix.
    file.temporary = directory_of(file.target) + "/." + base_of(file.target).substr(0, 200) +
                     ".XXXXXX";
    held_signals hold;
    file.fd = ::mkostemp(file.temporary.data(), O_CLOEXEC);
    if (file.fd < 0) refuse_creation(file.path, errno);
    file.temporary_name = base_of(file.temporary);
    file.slot = remember_temporary_file(file.temporary.c_str());
    file.fd = above_standard_streams(file.fd);
    if (file.fd < 0) refuse_creation(file.path, errno);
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
      // Where it was made, even if its directory has moved since.
      ::unlinkat(file.directory, file.temporary_name.c_str(), 0);
      forget_temporary_file(file.slot);
      file.slot = -1;
    }
    if (file.directory >= 0) ::close(file.directory);
    file.directory = -1;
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

std::string result_files::commit(int status_when_done,
                                 const std::vector<staged_directory*>& directories) {
  // Devices, pipes and the standard streams first: when one fails, no file
  // has been replaced.
  for (planned_file& file : files_) {
    if (!file.special) continue;
    const bool own = file.stream < 0;
    const int fd = own ? ::open(file.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY) : file.stream;
    bool written = fd >= 0 && write_all(fd, file.pending);
    int error = errno;
    if (own && fd >= 0 && ::close(fd) != 0 && written) {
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
  for (staged_directory* directory : directories) {
    const std::string trouble = directory->settle();
    if (!trouble.empty()) {
      discard();
      return trouble;
    }
  }
  held_signals hold;
  std::string trouble = prepare_replacement();
  // The directories first: they take names that were free, and a name
  // taken meanwhile fails the commit before any file is replaced.
  size_t placed = 0;
  while (trouble.empty() && placed < directories.size()) {
    trouble = directories[placed]->place();
    if (trouble.empty()) ++placed;
  }
  if (trouble.empty()) trouble = replace_all();
  remove_backups();
  if (!trouble.empty()) {
    for (size_t k = 0; k < placed; ++k) {
      const std::string stays = directories[k]->withdraw();
      if (!stays.empty()) trouble += "; " + stays;
    }
    discard();
    return trouble;
  }
  for (staged_directory* directory : directories) directory->keep();
  end_interruptions_with(status_when_done);
  // The renames themselves reach the disk with their directories.
  for (const planned_file& file : files_) {
    if (file.special) continue;
    const int directory = ::openat(file.directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      ::fsync(directory);
      ::close(directory);
    }
  }
  for (const staged_directory* directory : directories) directory->sync_parent();
  return {};
}

std::string result_files::prepare_replacement() {
  const uid_t user = ::geteuid();
  for (planned_file& file : files_) {
    if (file.special) continue;
    const std::string directory = directory_of(file.target);
    struct stat place, planned;
    if (::stat(directory.c_str(), &place) != 0 || ::fstat(file.directory, &planned) != 0 ||
        place.st_dev != planned.st_dev || place.st_ino != planned.st_ino) {
      return "cannot replace \"" + file.path + "\": its directory was moved or removed";
    }
    if (::access(directory.c_str(), W_OK | X_OK) != 0) return problem("replace", file.path, errno);
    struct stat old;
    if (::fstatat(file.directory, file.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // nothing to keep
    }
    if (S_ISDIR(old.st_mode)) return problem("replace", file.path, EISDIR);
    // In a sticky directory (/tmp) only the owner of the file or of the
    // directory may replace the file.
    if ((place.st_mode & S_ISVTX) != 0 && user != 0 && old.st_uid != user &&
        place.st_uid != user) {
      return problem("replace", file.path, EPERM);
    }
    // The link also fails for an immutable or append-only target.
    const std::string backup = file.temporary_name + ".old";
    if (::linkat(file.directory, file.name.c_str(), file.directory, backup.c_str(), 0) != 0) {
      return problem("replace", file.path, errno);
    }
    file.backup = backup;
  }
  return {};
}

std::string result_files::replace_all() {
  for (planned_file& file : files_) {
    if (file.special) continue;
    if (::renameat(file.directory, file.temporary_name.c_str(), file.directory,
                   file.name.c_str()) != 0) {
      std::string trouble = problem("replace", file.path, errno);
      // Put back what was replaced: the old file from its backup, or no
      // file where there was none.
      for (planned_file& done : files_) {
        if (!done.replaced) continue;
        done.replaced = false;
        if (done.backup.empty()) {
          ::unlinkat(done.directory, done.name.c_str(), 0);
        } else if (::renameat(done.directory, done.backup.c_str(), done.directory,
                              done.name.c_str()) == 0) {
          done.backup.clear();
        } else {
          trouble += "; the old \"" + done.path + "\" is kept as \"" +
                     directory_of(done.target) + "/" + done.backup + "\"";
          done.backup.clear();
        }
      }
      return trouble;
    }
    forget_temporary_file(file.slot);
    file.slot = -1;
    file.replaced = true;
  }
  for (planned_file& file : files_) file.replaced = false;
  return {};
}

void result_files::remove_backups() {
  for (planned_file& file : files_) {
    if (!file.backup.empty()) ::unlinkat(file.directory, file.backup.c_str(), 0);
    file.backup.clear();
  }
}

}  // namespace dilemma
