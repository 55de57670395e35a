#ifndef DILEMMA_RESEARCH_RESULT_FILES_H_
#define DILEMMA_RESEARCH_RESULT_FILES_H_

// The result files of one run, each replaced whole or not at all. Every
// path is checked, and a temporary file created beside each target, before
// any work starts; the text goes to the temporary files, and only when all
// are complete and flushed are they renamed over their targets. Until then
// the targets are not touched, and a run that fails or is interrupted
// removes the temporary files (see research/interruption.h).
//
// A target that exists and is neither a regular file nor a directory (a
// terminal, a pipe, /dev/null) cannot be replaced: it is opened and written
// at commit time instead.

#include <string>
#include <string_view>
#include <vector>

namespace dilemma {

struct result_request {
  std::string option;  // as the user typed it, "--csv", for messages
  std::string path;
};

class result_files {
 public:
  // Checks every request, then creates the temporary files. Throws
  // usage_error naming the first problem: a path whose directory cannot
  // take the file, a directory, two options naming the same file; nothing
  // is left on disk then.
  explicit result_files(const std::vector<result_request>& requests);
  // Removes the temporary files not yet committed.
  ~result_files();
  result_files(const result_files&) = delete;
  result_files& operator=(const result_files&) = delete;

  // Appends `text` to the k-th file. Returns the one-line problem on
  // failure, empty on success. REQUIRES: k < the number of requests.
  std::string write(size_t k, std::string_view text);

  // Flushes every file and renames each over its target, with the
  // interrupting signals held back meanwhile. Returns the one-line problem
  // on failure (the temporary files are removed then), empty on success.
  std::string commit();

 private:
  struct planned_file;
  // Where the request's path leads and whether a file can be put there;
  // throws usage_error otherwise. Nothing on disk changes.
  static void plan(planned_file& file, const result_request& request);
  void create_temporaries();
  void discard();

  std::vector<planned_file> files_;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_RESULT_FILES_H_
