/*
 * Turns arbitrary bytes into printable one-line text, counts its characters and shortens long
 * values for messages. utf8_length() alone decides what a character is: one_line() escapes the
 * bytes it rejects, while character_count() and quoted_value() step over them one at a time, so a
 * cut never splits a valid character.
 */
#include "research/setup/shown_text.h"

namespace dilemma {

namespace {

// The length of the valid UTF-8 character at `at` (1 to 4), or 0 when the
// byte there starts none: overlong forms, surrogates and values above
// U+10FFFF are not characters.
size_t utf8_length(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // Only the second byte's range depends on the lead: below a0 after e0, or 90 after f0, the form
  // is overlong; above 9f after ed come the surrogates, above 8f after f4 the values past
  // U+10FFFF.
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  // Tested before any later byte is read, so a character cut off by the end of the text counts as
  // none.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(at + k) < 0x80 || byte(at + k) > 0xbf) return 0;
  }
  return length;
}

// The length of the character at `at` as one_line() counts it.
size_t character_length(std::string_view text, size_t at) {
  const size_t length = utf8_length(text, at);
  return length == 0 ? 1 : length;
}

std::string with_thousands(size_t count) {
  std::string digits = std::to_string(count);
  // From the right, so that inserted commas do not shift the places still to come: 1234567,
  // 1234,567, 1,234,567.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::string one_line(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    const size_t length = utf8_length(text, at);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f || length == 0) {
      const char escape[] = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
      shown.append(escape, sizeof escape);
    } else {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    ++at;
  }
  return shown;
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += character_length(text, at)) ++count;
  return count;
}

std::string quoted_value(std::string_view text) {
  // A character takes at least one byte, so a text this short needs no counting.
  if (text.size() <= shown_value_limit) return "\"" + std::string(text) + "\"";
  const size_t count = character_count(text);
  if (count <= shown_value_limit) return "\"" + std::string(text) + "\"";
  size_t end = 0;
  for (size_t k = 0; k < cut_value_start; ++k) end += character_length(text, end);
  return "\"" + std::string(text.substr(0, end)) + "\u2026\" (" + with_thousands(count) +
         " characters)";
}

}  // namespace dilemma
