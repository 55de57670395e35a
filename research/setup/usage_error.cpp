#include "research/setup/usage_error.h"

namespace dilemma {

std::string one_line(const std::string& text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      const char escape[] = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
      shown.append(escape, sizeof escape);
    } else {
      shown += c;
    }
  }
  return shown;
}

run_error::run_error(const std::string& message, int status)
    : std::runtime_error(one_line(message)), status_(status) {}

usage_error::usage_error(const std::string& message) : run_error(message, exit_usage) {}

out_of_memory::out_of_memory(const std::string& problem)
    : run_error("out of memory: " + problem, exit_failure) {}

}  // namespace dilemma
