// Tests for research/setup/shown_text: the user's text in one line of
// UTF-8 (control characters and bytes that are not UTF-8 escaped) and
// values too long for a message cut.

#include <gtest/gtest.h>

#include <string>

#include "research/setup/shown_text.h"
#include "research/setup/usage_error.h"

namespace dilemma {
namespace {

TEST(ShownTextTest, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"tft", "tft"},
      {"", ""},
      {"a\nb\tc", "a\\nb\\tc"},
      {"\x1b[31m", "\\x1b[31m"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},               // two bytes
      {"\xe2\x80\xa6", "\xe2\x80\xa6"},             // three: the ellipsis
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},     // four
      {"r\xff.html", "r\\xff.html"},                // never a UTF-8 byte
      {"\x80", "\\x80"},                            // a continuation alone
      {"\xc3", "\\xc3"},                            // a start cut short
      {"\xc3(", "\\xc3("},
      {"\xc0\xaf", "\\xc0\\xaf"},                   // overlong "/"
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // overlong, three bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate, U+D800
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // above U+10FFFF
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},     // U+10FFFF itself
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, one_line(c.text)) << c.shown;
  // A message shows its quoted text so.
  EXPECT_STREQ("bad \"\\xff\\x1b\"", usage_error("bad \"\xff\x1b\"").what());
}

TEST(ShownTextTest, CutsValuesTooLongToRead) {
  const std::string limit(shown_value_limit, 't');
  const std::string start(cut_value_start, 't');
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"tft", "\"tft\""},
      {"", "\"\""},
      {limit, "\"" + limit + "\""},
      {limit + "t", "\"" + start + "\xe2\x80\xa6\" (201 characters)"},
      {std::string(10'000'000, 't'), "\"" + start + "\xe2\x80\xa6\" (10,000,000 characters)"},
      {std::string(1000, 't'), "\"" + start + "\xe2\x80\xa6\" (1,000 characters)"},
      // Characters, not bytes: 200 two-byte characters are shown whole; a
      // cut never splits one, and a stray byte counts as one.
      {[] {
         std::string text;
         for (int k = 0; k < 200; ++k) text += "\xc3\xa9";
         return text;
       }(),
       ""},
      {[] {
         std::string text = "\xff";
         for (int k = 0; k < 300; ++k) text += "\xc3\xa9";
         return text;
       }(),
       [] {
         std::string text = "\"\xff";
         for (size_t k = 1; k < cut_value_start; ++k) text += "\xc3\xa9";
         return text + "\xe2\x80\xa6\" (301 characters)";
       }()},
  };
  for (const auto& c : cases) {
    const std::string expected = c.quoted.empty() ? "\"" + c.text + "\"" : c.quoted;
    EXPECT_EQ(expected, quoted_value(c.text)) << c.text.size() << " bytes";
  }
  EXPECT_EQ(301u, character_count(std::string("\xff") + std::string(300, 'a')));
}

}  // namespace
}  // namespace dilemma
