/*
 * Ends the run with an operating-system error report when realloc() or operator new fails, so
 * callers need no null check.
 */
#include "console/checked_memory.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#include "console/error_messages.h"
#include "console/fatal_error.h"

namespace dilemma {

void* checked_realloc(void* block, std::size_t size) {
  void* grown = std::realloc(block, size);
  if (grown == nullptr) {
    // os_error() prints errno's text, so zero becomes ENOMEM.
    if (errno == 0) errno = ENOMEM;
    os_error(message_text(message_id::memory_allocation_failed));
  }
  return grown;
}

void install_out_of_memory_handler() {
  std::set_new_handler([] {
    if (errno == 0) errno = ENOMEM;
    os_error(message_text(message_id::memory_allocation_failed));
  });
}

}  // namespace dilemma
