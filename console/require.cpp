#include "console/require.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace dilemma {

namespace {

// Straight to the operating system: nothing of the run's own output
// machinery is trusted once the program has broken its own rules.
void emit(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

void require_failed(const char* condition, source_line where) {
  std::array<char, 16> line{};
  const auto end = std::to_chars(line.data(), line.data() + line.size(), where.line).ptr;
  emit("Dilemma internal error: ");
  emit(where.file != nullptr ? where.file : "?");
  emit(":");
  emit(std::string_view(line.data(), static_cast<size_t>(end - line.data())));
  emit(": REQUIRES ");
  emit(condition);
  emit(" does not hold\n");
  std::abort();
}

}  // namespace dilemma
