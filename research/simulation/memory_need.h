#ifndef DILEMMA_RESEARCH_SIMULATION_MEMORY_NEED_H_
#define DILEMMA_RESEARCH_SIMULATION_MEMORY_NEED_H_

// A run's large tables counted before they are made, so that a run that
// cannot fit is refused at once, naming the table, instead of failing
// after it has spent all the memory it could get. Sizes are counted
// without overflow: a size past 2^64 - 1 bytes stays at unlimited_bytes,
// more than any machine holds.

#include <cstdint>
#include <string>
#include <vector>

#include "research/simulation/available_memory.h"

namespace dilemma {

// a * b and a + b, unlimited_bytes when the true value is past it.
uint64_t bytes_times(uint64_t a, uint64_t b);
uint64_t bytes_times(uint64_t a, uint64_t b, uint64_t c);
uint64_t bytes_plus(uint64_t a, uint64_t b);

// A count and what it counts, for the tables' names: "1 entry", "3 entries".
std::string count_text(uint64_t count, const char* one, const char* many);

// One table a run keeps: what it is ("the table of 4501500 pairs of 3000
// entries") and its bytes.
struct memory_table {
  std::string name;
  uint64_t bytes = 0;
};

// A size in decimal units, rounded to tenths below 10 of the unit and to
// whole units above: "512 bytes", "1.2 GB", "8 TB", "33 TB", and "more
// than 18 EB" for unlimited_bytes.
std::string size_text(uint64_t bytes);

// The complaint when `tables` together need more than `available`: the
// largest named, with its size and the sum when there are others, and what
// the process can have; empty when they fit.
std::string memory_shortfall(const std::vector<memory_table>& tables,
                             const memory_available& available);

// Throws out_of_memory (research/setup/usage_error.h) with
// memory_shortfall()'s text when `tables` cannot fit into available_memory();
// returns the bytes they leave (unlimited_bytes when nothing bounds them).
uint64_t require_memory(const std::vector<memory_table>& tables);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_MEMORY_NEED_H_
