#ifndef DILEMMA_CONSOLE_CHECKED_MEMORY_H_
#define DILEMMA_CONSOLE_CHECKED_MEMORY_H_

#include <cstddef>

namespace dilemma {

// realloc() that ends the run with the out-of-memory report instead of
// returning null. `size` must be positive.
void* checked_realloc(void* block, std::size_t size);

// Makes every failed operator new end the run with the out-of-memory report.
void install_out_of_memory_handler();

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_CHECKED_MEMORY_H_
