#ifndef DILEMMA_RESEARCH_CLI_SHARD_LIMITS_H_
#define DILEMMA_RESEARCH_CLI_SHARD_LIMITS_H_

// The numbers that bound shard files (research/cli/shard_file.h), for the
// options that take shards as well as the code that reads them.

#include <cstdint>

namespace dilemma {

// The current layout of shard files; a merge takes no other.
constexpr uint64_t shard_format = 1;

// The most shards a run may be split into.
constexpr uint64_t max_shards = 1000000;

// The largest shard file a merge reads, whatever its settings: 1 GiB.
constexpr uint64_t max_shard_file_bytes = uint64_t{1} << 30;

// The deepest a shard file nests: the file's object, "run" or "data", a
// list in it, and the lists of that list. Objects sit at the first two
// levels only.
constexpr int max_shard_depth = 4;

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_SHARD_LIMITS_H_
