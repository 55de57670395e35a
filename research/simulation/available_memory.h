#ifndef DILEMMA_RESEARCH_SIMULATION_AVAILABLE_MEMORY_H_
#define DILEMMA_RESEARCH_SIMULATION_AVAILABLE_MEMORY_H_

// How much more memory this process can get: the least of its
// address-space limit (RLIMIT_AS) less the address space it holds, its data
// limit (RLIMIT_DATA) less the data it holds, and the machine's memory and
// swap. A run's tables are measured against it before they are made.

#include <cstdint>
#include <limits>

namespace dilemma {

constexpr uint64_t unlimited_bytes = std::numeric_limits<uint64_t>::max();

// What the measure is made of, in bytes; unlimited_bytes for a limit not
// set, 0 for a use or a size that could not be read.
struct memory_sources {
  uint64_t address_limit = unlimited_bytes;
  uint64_t address_used = 0;
  uint64_t data_limit = unlimited_bytes;
  uint64_t data_used = 0;
  uint64_t machine = unlimited_bytes;  // memory and swap; unlimited when unknown
};

// The bytes this process can still get and what bounds them ("its
// address-space limit", "its data limit", "the machine's memory and
// swap"; empty when nothing does).
struct memory_available {
  uint64_t bytes = unlimited_bytes;
  const char* bound = "";
};

// The least of the three measures of `sources` (a limit below its use
// leaves 0).
memory_available least_available(const memory_sources& sources);

// This process's sources now: getrlimit(), /proc/self/statm, sysconf() and
// /proc/meminfo.
memory_sources current_memory_sources();

// least_available(current_memory_sources()).
memory_available available_memory();

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_AVAILABLE_MEMORY_H_
