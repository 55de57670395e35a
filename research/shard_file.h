#ifndef DILEMMA_RESEARCH_SHARD_FILE_H_
#define DILEMMA_RESEARCH_SHARD_FILE_H_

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
// up: the program reading one checks every size and count in it against
// what the run's settings imply before it relies on it.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace dilemma {

using shard_json = nlohmann::ordered_json;

// The current layout of shard files; a merge takes no other.
constexpr uint64_t shard_format = 1;

// The most shards a run may be split into.
constexpr uint64_t max_shards = 1000000;

struct shard_document {
  uint64_t shard = 1;   // from 1 to shards
  uint64_t shards = 1;
  shard_json run;       // the settings: equal in every shard of a run
  shard_json data;
};

// A shard file that cannot be taken; what() is one line.
class shard_error : public std::runtime_error {
 public:
  explicit shard_error(const std::string& message);
};

// The text of a shard file, ending with a line break.
std::string format_shard_document(const char* program, const char* version,
                                  const shard_document& document);

// Reads a shard file's text. Throws shard_error saying what is wrong: not
// JSON, not a shard file of `program`, another version or format, a shard
// number out of range, a checksum that does not match.
shard_document parse_shard_document(std::string_view text, const char* program,
                                    const char* version);

// The whole content of a file. Throws shard_error "cannot be read: REASON".
std::string read_whole_file(const std::string& path);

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
  shard_json run_;
  uint64_t shards_ = 0;
  std::map<uint64_t, std::string> path_of_shard_;
};

// Reads the shard files of one run in turn, each a whole file checked as
// parse_shard_document() and shard_collection do, and hands every document
// to `take`, which may throw shard_error for a document it cannot use. On
// the first problem, or a shard missing at the end, complains (naming the
// file when the problem is one file's) and returns false.
bool read_shard_set(const std::vector<std::string>& paths, const char* program,
                    const char* version,
                    const std::function<void(const shard_document& document)>& take);

// "\"PATH\"" with control characters escaped, for messages.
std::string quoted_path(const std::string& path);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SHARD_FILE_H_
