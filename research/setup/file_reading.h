#ifndef DILEMMA_RESEARCH_SETUP_FILE_READING_H_
#define DILEMMA_RESEARCH_SETUP_FILE_READING_H_

// Reading an input file of the research programs (entries files, shard
// files) from its start to its end, a block at a time.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dilemma {

// Reads the file at `path`, or standard input when `standard_input`.
// `opened`, when given, sees before anything is read the size of a regular file or
// nothing for a pipe or device (the size bounds what a caller takes);
// `take` gets the bytes in order, a block of at most 64 KiB at a time.
// Either may throw; the file is closed on every way out. Returns 0 when
// the end was reached, else the errno of what failed: opening, EISDIR for
// a directory, fstat(2) or read(2). Interrupted calls are made again.
int read_file(const std::string& path, bool standard_input,
              const std::function<void(std::optional<uint64_t> regular_size)>& opened,
              const std::function<void(std::string_view block)>& take);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_FILE_READING_H_
