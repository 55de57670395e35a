#ifndef DILEMMA_RESEARCH_CLI_STAGED_DIRECTORY_H_
#define DILEMMA_RESEARCH_CLI_STAGED_DIRECTORY_H_

// A result that is a new directory of files, written during the run and
// appearing whole at its end. Its path must name nothing yet (not even a
// dangling link), so that no careless path costs a file or a directory.
// The files go into a hidden staging directory beside the target, made in
// the same directory so that the final rename is one step on one file
// system; at commit it is renamed to the target, which is never replaced:
// a target that appeared meanwhile fails the commit. Until then a run that
// fails or is interrupted removes the staging directory and its files
// (research/cli/interruption.h).
//
// result_files::commit() commits its directories inside its own window, so
// that files and directories appear all or none; commit() alone serves a
// run without result files.

#include <string>
#include <string_view>
#include <vector>

namespace dilemma {

class staged_directory {
 public:
  // Checks the path and creates the staging directory. Throws usage_error
  // naming `option` and `path` in one line: a path that exists, whose
  // directory is missing or cannot be written in, or "-" (a directory
  // cannot go to standard output). Throws resource_error when the system
  // lacks the resources for it. Nothing is left on disk then.
  staged_directory(const std::string& option, const std::string& path);
  // Removes the staging directory and its files when not committed.
  ~staged_directory();
  staged_directory(const staged_directory&) = delete;
  staged_directory& operator=(const staged_directory&) = delete;

  // Writes the file `name` into the directory. `name` is the program's
  // own, with no slash, and new to the directory. Returns the one-line
  // problem on failure (no part of the file is kept), empty on success.
  // REQUIRES: not committed.
  std::string add(const std::string& name, std::string_view bytes);

  // Settles the files, then renames the directory to its target with the
  // interrupting signals held. Returns the one-line problem on failure,
  // empty on success; after a failure the target is untouched and the
  // staging directory is removed.
  std::string commit();

  const std::string& option() const { return option_; }
  const std::string& path() const { return path_; }

  // The steps of the commit, for result_files::commit():
  // Flushes every file and the staging directory to the disk.
  std::string settle();
  // Renames the staging directory to the target, unless something is
  // there. REQUIRES: signals held.
  std::string place();
  // Renames a placed directory back to its staging name, to be removed.
  // Returns the problem when it cannot be. REQUIRES: signals held; placed.
  std::string withdraw();
  // The placed directory stays: nothing to remove any more.
  // REQUIRES: signals held; placed.
  void keep();
  // Flushes the rename to the disk, with the target's directory.
  void sync_parent() const;

 private:
  void discard();
  std::string problem(const char* doing, int error) const;
  // Throws resource_error for a lack of resources, usage_error otherwise.
  [[noreturn]] void refuse_creation(int error) const;

  std::string option_;
  std::string path_;         // as typed, for messages
  std::string parent_path_;  // the target's directory, as typed
  std::string name_;         // the target's name in it
  std::string staging_name_;
  int parent_ = -1;          // the target's directory, held open
  int staging_ = -1;         // the staging directory, open for writing into
  int slot_ = -1;            // its registration for removal on interruption
  std::vector<std::string> files_;  // the names added, to flush at commit
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_STAGED_DIRECTORY_H_
