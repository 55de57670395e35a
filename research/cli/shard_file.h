#ifndef DILEMMA_RESEARCH_CLI_SHARD_FILE_H_
#define DILEMMA_RESEARCH_CLI_SHARD_FILE_H_

// Shard files: the partial results of one shard of a run, played on any
// machine, which a merge combines into the results of the whole run. A file
// is one JSON object:
//
//   {"program": "dilemma-tournament", "shard_format": 1, "version": "1.0.0",
//    "shard": 2, "shards": 4, "run": {the settings}, "data": {the results},
//    "checksum": "16 hex digits"}
//
// The checksum, FNV-1a of the compact text of "run" and "data", catches a
// file damaged on its way back from another machine. Files may also be made
// up: a file is read only when its size is within max_shard_file_bytes and
// then within what its settings allow (shard_file_limit()), lists and
// objects no deeper than the layout nests them, and the program reading one
// checks every size, count and derived value in it against what the run's
// settings imply before it relies on it.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "research/cli/shard_limits.h"

namespace dilemma {

// A shard file's members. "run" and "data" are JSON objects as compact
// text (JSON's own spelling, no blanks): each program reads and writes its
// own with a JSON library, which nothing else here needs to see.
struct shard_document {
  uint64_t shard = 1;   // from 1 to shards
  uint64_t shards = 1;
  std::string run;      // the settings: equal in every shard of a run
  std::string data;
};

// A shard file that cannot be taken; what() is one line.
class shard_error : public std::runtime_error {
 public:
  explicit shard_error(const std::string& message);
};

// The text of a shard file, ending with a line break. REQUIRES: "run" and
// "data" are compact JSON objects.
std::string format_shard_document(const char* program, const char* version,
                                  const shard_document& document);

// Reads a shard file's text, leaving "data" empty: the header and the
// settings that bound the rest. Throws shard_error saying what is wrong:
// not JSON, nested too deep, not a shard file of `program`, another version
// or format, a shard number out of range, "run" not an object.
shard_document parse_shard_header(std::string_view text, const char* program,
                                  const char* version);

// Reads a shard file's text whole: parse_shard_header() and then "data"
// and the checksum, which must match.
shard_document parse_shard_document(std::string_view text, const char* program,
                                    const char* version);

// The largest text a shard file with this header may have: twice the
// compact text of its header, "run" and `largest_data` bytes of "data"
// (room for blanks a person may add), plus 64 KiB, and at most
// max_shard_file_bytes.
uint64_t shard_file_limit(const shard_document& header, uint64_t largest_data);

// The whole content of a file of at most `limit` bytes. Throws shard_error
// "cannot be read: REASON" or "larger than LIMIT bytes, ..." before
// reading more than `limit` + 1 bytes.
std::string read_whole_file(const std::string& path, uint64_t limit = max_shard_file_bytes);

// The shards a merge has taken, so that it refuses a shard of another run,
// a shard given twice and, at the end, a missing one. Messages name the
// files.
class shard_collection {
 public:
  // Throws shard_error when the document does not belong with those taken
  // before.
  void admit(const std::string& path, const shard_document& document);

  // Throws shard_error naming the first shard missing. REQUIRES: at least
  // one shard admitted.
  void check_complete() const;

 private:
  std::string first_path_;
  std::string run_;
  uint64_t shards_ = 0;
  std::map<uint64_t, std::string> path_of_shard_;
};

// Reads the shard files of one run in turn, each a whole file checked as
// parse_shard_document() and shard_collection do, and hands every document
// to `take`, which may throw shard_error for a document it cannot use.
// Before the data of a file is read, `largest_data` gives the most bytes
// of compact "data" that a shard of its header's settings and position
// can hold (it may throw shard_error for settings it refuses); a file
// longer than shard_file_limit() of that is refused. On the first problem,
// or a shard missing at the end, complains (naming the file when the
// problem is one file's) and returns false.
bool read_shard_set(const std::vector<std::string>& paths, const char* program,
                    const char* version,
                    const std::function<uint64_t(const shard_document& header)>& largest_data,
                    const std::function<void(const shard_document& document)>& take);

// "\"PATH\"" with control characters escaped, for messages.
std::string quoted_path(const std::string& path);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_SHARD_FILE_H_
