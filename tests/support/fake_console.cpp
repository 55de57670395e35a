/*
 * Feeds typed text to the code under test and splits what it wrote into CRLF-ended records.
 */
#include "tests/support/fake_console.h"

#include <cstddef>
#include <utility>

namespace dilemma::test_support {

fake_console::fake_console(std::string typed) : source(std::move(typed)) {
  source.watch(sink.written);
}

std::vector<std::string> fake_console::records() const {
  std::vector<std::string> out;
  std::string_view rest = sink.written;
  for (size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
    out.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  // Text after the last CRLF is marked, so "a\r\nb" gives "a" and "b<unterminated>".
  if (!rest.empty()) out.emplace_back(std::string(rest) + "<unterminated>");
  return out;
}

// Keeps the CRLF that records() strips.
std::string line(std::string_view text) { return " " + std::string(text) + "\r\n"; }

}  // namespace dilemma::test_support
