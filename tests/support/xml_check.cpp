/*
 * Scans a document once from left to right and returns the first fault it meets, with the offset
 * where the scan stood. Small lambdas consume names, blanks and references by advancing the shared
 * position `at`. The main loop chooses a branch by the characters found there, and a stack of open
 * element names pairs end tags with start tags. The result is empty only if the scan reaches the
 * end with that stack empty and a root element seen.
 */
#include "tests/support/xml_check.h"

#include <set>
#include <vector>

namespace dilemma::test_support {

std::string xml_fault(std::string_view text) {
  size_t at = 0;
  auto fault = [&](const std::string& what) { return what + " at offset " + std::to_string(at); };
  auto is_name_start = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
  };
  auto is_name_char = [&](char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  };
  auto name = [&]() {
    const size_t start = at;
    if (at < text.size() && is_name_start(text[at])) {
      while (at < text.size() && is_name_char(text[at])) ++at;
    }
    // Empty if no name starts here; `at` then has not moved, and callers that need a name report
    // the fault.
    return std::string(text.substr(start, at - start));
  };
  auto blanks = [&]() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' ||
                                text[at] == '\r')) {
      ++at;
    }
  };
  // A reference after '&': "amp;", "#38;", "#x26;" and so on.
  auto reference = [&]() {
    // On entry `at` is on the '&'. Success moves it past the ';', while failure leaves it, so the
    // reported offset is that of the '&'.
    const size_t semicolon = text.find(';', at);
    if (semicolon == std::string_view::npos) return false;
    const std::string_view body = text.substr(at + 1, semicolon - at - 1);
    bool ok = body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos";
    if (!ok && body.size() > 1 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      // At least one digit must follow the prefix: "#x" has size 2 and fails, "#x26" has size 4
      // and goes on to the digit check.
      ok = body.size() > (hex ? 2u : 1u);
      for (size_t k = hex ? 2 : 1; k < body.size(); ++k) {
        const char c = body[k];
        ok = ok && ((c >= '0' && c <= '9') ||
                    (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))));
      }
    }
    if (ok) at = semicolon + 1;
    return ok;
  };

  if (text.substr(0, 5) == "<?xml") {
    const size_t end = text.find("?>");
    if (end == std::string_view::npos) return fault("unterminated declaration");
    at = end + 2;
  }
  std::vector<std::string> open;
  bool root_seen = false;
  for (;;) {
    // Blanks are skipped only outside the root; inside an element they are character data, passed
    // one at a time below.
    if (open.empty()) blanks();
    if (at == text.size()) break;
    if (text[at] != '<') {
      if (open.empty()) return fault("text outside the root element");
      if (text[at] == '&') {
        if (!reference()) return fault("bad reference");
      } else {
        ++at;
      }
      continue;
    }
    if (text.substr(at, 4) == "<!--") {
      const size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return fault("unterminated comment");
      at = end + 3;
      continue;
    }
    if (text.substr(at, 2) == "</") {
      at += 2;
      const std::string closing = name();
      blanks();
      if (at == text.size() || text[at] != '>') return fault("bad end tag");
      if (open.empty() || open.back() != closing) return fault("mismatched </" + closing + ">");
      open.pop_back();
      ++at;
      continue;
    }
    ++at;
    // An element closed by "/>" never enters the stack, so an empty stack alone cannot tell
    // whether a root has already gone by.
    if (open.empty() && root_seen) return fault("second root element");
    root_seen = true;
    const std::string element = name();
    if (element.empty()) return fault("bad element name");
    std::set<std::string> attributes;
    for (;;) {
      const size_t before = at;
      blanks();
      if (at == text.size()) return fault("unterminated start tag");
      if (text[at] == '>') {
        open.push_back(element);
        ++at;
        break;
      }
      if (text.substr(at, 2) == "/>") {
        at += 2;
        break;
      }
      // Blanks are optional before '>' and "/>", handled above, but an attribute needs one: in
      // x="1"y="2" the position has not moved when y is reached.
      if (at == before) return fault("no blank before an attribute");
      const std::string attribute = name();
      if (attribute.empty()) return fault("bad attribute name");
      if (!attributes.insert(attribute).second) return fault("repeated attribute " + attribute);
      blanks();
      if (at == text.size() || text[at] != '=') return fault("attribute without a value");
      ++at;
      blanks();
      if (at == text.size() || (text[at] != '"' && text[at] != '\'')) {
        return fault("unquoted attribute value");
      }
      // The value ends at the same kind of quote that opened it, so the other kind may appear
      // inside.
      const char quote = text[at++];
      while (at < text.size() && text[at] != quote) {
        if (text[at] == '<') return fault("'<' in an attribute value");
        if (text[at] == '&') {
          if (!reference()) return fault("bad reference");
        } else {
          ++at;
        }
      }
      if (at == text.size()) return fault("unterminated attribute value");
      ++at;
    }
  }
  // Running out of text is a fault if an element is still open, or if only blanks and comments
  // were found.
  if (!open.empty()) return fault("<" + open.back() + "> not closed");
  if (!root_seen) return fault("no root element");
  return {};
}

}  // namespace dilemma::test_support
