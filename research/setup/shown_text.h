#ifndef DILEMMA_RESEARCH_SETUP_SHOWN_TEXT_H_
#define DILEMMA_RESEARCH_SETUP_SHOWN_TEXT_H_

// The user's text as the research programs show it in one line of a
// message or a page: control characters and bytes that are not UTF-8
// escaped, and values too long to read cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace dilemma {

// `text` with \n and \t shown as those two characters, every other control
// character and every byte that is no part of a valid UTF-8 character as
// \xHH (two lower-case hex digits): one line, valid UTF-8 whatever it held.
std::string one_line(std::string_view text);

// The most characters a message quotes of one value; longer values are cut.
constexpr size_t shown_value_limit = 200;
// What a cut value keeps of its start.
constexpr size_t cut_value_start = 24;

// The characters of `text` as one_line() counts them: a valid UTF-8
// character is one, and so is every other byte.
size_t character_count(std::string_view text);

// `text` in double quotes for a message, "tft"; a text of more than
// shown_value_limit characters shows only its first cut_value_start and
// its length: "tftttt…" (10,000,000 characters). Not escaped: the
// message is, as a whole (run_error).
std::string quoted_value(std::string_view text);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_SHOWN_TEXT_H_
