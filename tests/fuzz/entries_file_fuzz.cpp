// Reads the fuzz input as an --entries file (through an in-memory file) and
// parses each entry as the research programs do, a grid's parameters
// included. Every input must end in entries that keep the reader's promises
// or in one usage error of one line; anything else is a finding.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "research/setup/entries_file.h"
#include "research/setup/memory_one_grid.h"
#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"

using namespace dilemma;

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What the reader hands on: a non-empty line without its comment, its
// blanks at either end or any NUL, of at most max_entry_length characters.
void check_entry(const std::string& entry) {
  if (entry.empty() || entry.size() > max_entry_length) std::abort();
  if (entry.find_first_of(std::string("\n#\0", 3)) != std::string::npos) std::abort();
  if (is_blank(entry.front()) || is_blank(entry.back())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = ::memfd_create("entries", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  try {
    read_entries_file(path, [](const std::string& entry) {
      check_entry(entry);
      // A grid's members are made by the same code whatever its text: its
      // parameters are what the input can vary.
      if (is_memory_one_grid(entry)) {
        parse_memory_one_grid(entry);
      } else {
        parse_strategy_spec(entry);
      }
    });
  } catch (const usage_error& error) {
    const std::string message = error.what();
    if (message.empty() || message.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
