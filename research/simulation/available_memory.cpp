/*
 * Measures how much more memory the process can obtain. current_memory_sources() gathers the
 * limits, the present use and the machine's size, and least_available() reduces them to the
 * smallest figure and the name of its bound. A source that cannot be read keeps a default that
 * does not tighten the result. Each call reads the system afresh.
 */
#include "research/simulation/available_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace dilemma {

namespace {

uint64_t limit_of(int resource) {
  rlimit limit{};
  // The soft limit counts, being the one the kernel enforces; a failed call is treated as no
  // limit.
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return unlimited_bytes;
  }
  return static_cast<uint64_t>(limit.rlim_cur);
}

uint64_t page_bytes() {
  const long size = ::sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<uint64_t>(size) : 4096;
}

// The address space and the data this process holds, from /proc/self/statm
// (pages: size, resident, shared, text, library, data); zeros without it.
void read_use(memory_sources& sources) {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return;
  unsigned long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
  // All six fields must parse, or both uses stay 0. With 4096-byte pages, a size of 1000 gives
  // 4096000 bytes.
  if (std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text,
                  &library, &data) == 6) {
    sources.address_used = size * page_bytes();
    sources.data_used = data * page_bytes();
  }
  std::fclose(file);
}

// The swap's size from /proc/meminfo ("SwapTotal: N kB"); 0 without it.
uint64_t swap_bytes() {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return 0;
  char line[256];
  uint64_t swap = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::sscanf(line, "SwapTotal: %llu kB", &kilobytes) == 1) {
      swap = kilobytes * 1024;
      break;
    }
  }
  std::fclose(file);
  return swap;
}

uint64_t headroom(uint64_t limit, uint64_t used) {
  // Tested before subtracting: unlimited_bytes less some use would pass for a real, finite limit.
  if (limit == unlimited_bytes) return unlimited_bytes;
  return limit > used ? limit - used : 0;
}

}  // namespace

memory_available least_available(const memory_sources& sources) {
  memory_available least;
  const auto consider = [&least](uint64_t bytes, const char* bound) {
    // Strictly less, so a tie keeps the bound considered first, and unlimited measures leave the
    // bound empty.
    if (bytes < least.bytes) least = {bytes, bound};
  };
  consider(headroom(sources.address_limit, sources.address_used), "its address-space limit");
  consider(headroom(sources.data_limit, sources.data_used), "its data limit");
  consider(sources.machine, "the machine's memory and swap");
  return least;
}

memory_sources current_memory_sources() {
  memory_sources sources;
  sources.address_limit = limit_of(RLIMIT_AS);
  sources.data_limit = limit_of(RLIMIT_DATA);
  read_use(sources);
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  if (pages > 0) {
    const uint64_t memory = static_cast<uint64_t>(pages) * page_bytes();
    const uint64_t swap = swap_bytes();
    // An unsigned sum that wraps comes out below its first operand.
    sources.machine = memory + swap < memory ? unlimited_bytes : memory + swap;
  }
  return sources;
}

memory_available available_memory() { return least_available(current_memory_sources()); }

}  // namespace dilemma
