#ifndef DILEMMA_RESEARCH_CLI_RESULT_FILES_H_
#define DILEMMA_RESEARCH_CLI_RESULT_FILES_H_

// The result files of one run, replaced all or none. Every path is checked,
// and a temporary file created beside each target, before any work starts;
// the text goes to the temporary files, and only when all are complete and
// flushed are they renamed over their targets. Until then the targets are
// not touched, and a run that fails or is interrupted removes the temporary
// files (see research/cli/interruption.h). At commit every target is checked
// and its old file kept as a hidden link beside it until every rename has
// succeeded: a rename that still fails puts the old files back.
//
// A target that exists and is neither a regular file nor a directory (a
// terminal, a pipe, /dev/null) cannot be replaced: it is opened and written
// at commit time instead. A target that is standard error's file, under
// any name, is written through descriptor 2, never replaced.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dilemma {

struct result_request {
  std::string option;  // as the user typed it, "--csv", for messages
  std::string path;
};

// A temporary file the system lacks the resources for (descriptors, disk
// space, a working disk): the run fails, though the path is good. what()
// names the file and the system's reason in one line.
class resource_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file the run reads, which no result may replace.
struct input_file {
  std::string kind;  // "entries file", "shard file", for messages
  std::string path;  // "-": standard input
};

// Whether a result path means standard output: "-", or a name of the file
// descriptor 1 is open on (/dev/stdout, /proc/self/fd/1, a link to it, the
// file standard output is redirected to), by device and inode.
bool names_standard_output(const std::string& path);

class staged_directory;

class result_files {
 public:
  // Checks every request, then creates the temporary files. Throws
  // usage_error naming the first problem: a path whose directory cannot
  // take the file, a directory, two options naming the same file, a result
  // that is one of `inputs`, a file or directory with the path of one of
  // `new_directories` (the directories the run creates, as
  // research/cli/staged_directory.h: their own paths are checked there).
  // Throws resource_error when the system lacks the resources for a
  // temporary file. Nothing is left on disk then.
  explicit result_files(const std::vector<result_request>& requests,
                        const std::vector<input_file>& inputs = {},
                        const std::vector<result_request>& new_directories = {});
  // Removes the temporary files not yet committed.
  ~result_files();
  result_files(const result_files&) = delete;
  result_files& operator=(const result_files&) = delete;

  // Appends `text` to the k-th file. Returns the one-line problem on
  // failure, empty on success. REQUIRES: k < the number of requests.
  std::string write(size_t k, std::string_view text);

  // Writes the devices and standard streams, flushes every file and
  // replaces the targets, with the interrupting signals held back while
  // they are replaced. Returns the one-line problem on failure, empty on
  // success; after a failure no target is replaced and no temporary file
  // stays. Once every target is replaced, a signal held back meanwhile or
  // arriving later ends the program with `status_when_done`
  // (research/cli/interruption.h).
  //
  // The `directories` are put in place in the same window, before the
  // files: when one cannot be, or a file then fails, those placed are taken
  // back, and the caller's staged_directory objects remove them.
  std::string commit(int status_when_done,
                     const std::vector<staged_directory*>& directories = {});

 private:
  struct planned_file;
  // Where the request's path leads and whether a file can be put there,
  // holding the target's directory open; throws usage_error otherwise (or
  // resource_error for a lack of resources). Nothing on disk changes.
  static void plan(planned_file& file, const result_request& request);
  void refuse_inputs(const std::vector<input_file>& inputs) const;
  void refuse_new_directories(const std::vector<result_request>& directories) const;
  void create_temporaries();
  // Each target still where it was planned, replaceable, and (when it
  // exists) linked to a backup beside it; the problem otherwise.
  std::string prepare_replacement();
  std::string replace_all();
  void remove_backups();
  void discard();

  std::vector<planned_file> files_;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_RESULT_FILES_H_
