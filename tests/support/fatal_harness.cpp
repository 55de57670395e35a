#include "tests/support/fatal_harness.h"

#include <cstddef>
#include <string_view>

namespace dilemma::test_support {

fatal_harness::fatal_harness() {
  reset();
  set_end_run_handler([](exit_status status) { throw run_ended{status}; });
  set_report_sink([](std::string_view text) { captured().append(text); });
}

fatal_harness::~fatal_harness() {
  reset();
  set_end_run_handler(nullptr);
  set_report_sink(nullptr);
}

// The report sink is a plain function pointer, so the text it captures
// cannot live in the harness object.
std::string& fatal_harness::captured() {
  static std::string text;
  return text;
}

void fatal_harness::reset() {
  reset_fatal_state();
  captured().clear();
}

std::string report_message(const std::string& report) {
  constexpr std::string_view marker = " runtime error: ";
  size_t at = report.rfind(marker);
  if (at == std::string::npos || report.empty() || report.back() != '\n') return {};
  std::string message = report.substr(at + marker.size());
  message.pop_back();
  if (message.find('\n') != std::string::npos) return {};
  return message;
}

}  // namespace dilemma::test_support
