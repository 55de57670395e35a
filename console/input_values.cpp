#include "console/input_values.h"

#include <cstring>
#include <string>

#include "console/error_messages.h"
#include "console/list_input.h"
#include "console/require.h"

namespace dilemma {

namespace {

constexpr uint64_t max_integer_magnitude = 2147483647;

struct integer_outcome {
  bool is_null = false;
  int32_t value = 0;
  int last_taken = 0;
};

[[noreturn]] void bad_integer() { bad_value(message_text(message_id::bad_integer)); }

// An optional repeat count, then an optional sign and digits up to a
// terminator. The sign is applied after the range check, so -2147483648 is
// refused like 2147483648.
integer_outcome parse_integer(input_unit& in, int c) {
  if (c == ',' || c == '/') return {true, 0, c};
  bool after_repeat = false;
  for (;;) {
    bool is_signed = false;
    bool negative = false;
    if (c == '+' || c == '-') {
      is_signed = true;
      negative = c == '-';
      c = in.next_char();
    }
    if (!is_digit(c)) bad_integer();
    uint64_t magnitude = 0;
    while (is_digit(c)) {
      magnitude = add_digit(magnitude, c, max_integer_magnitude);
      c = in.next_char();
    }
    if (is_terminator(c)) {
      if (magnitude > max_integer_magnitude) {
        bad_value(message_text(message_id::integer_overflow));
      }
      int32_t value = static_cast<int32_t>(magnitude);
      return {false, negative ? -value : value, c};
    }
    if (c != '*' || is_signed || after_repeat) bad_integer();
    check_repeat_count(magnitude);
    after_repeat = true;
    c = in.next_char();
    if (is_terminator(c)) return {true, 0, c};
  }
}

// Collects at most `length` characters of a text value; the rest is only
// walked past, since the variable cannot hold it.
class text_collector {
 public:
  explicit text_collector(int32_t length) : length_(length) { text_.reserve(300); }
  void add(int c) {
    if (static_cast<int32_t>(text_.size()) < length_) text_.push_back(static_cast<char>(c));
  }
  void clear() { text_.clear(); }
  void store_into(char* value) const {
    std::memset(value, ' ', static_cast<size_t>(length_));
    std::memcpy(value, text_.data(), text_.size());
  }

 private:
  int32_t length_;
  std::string text_;
};

// A quoted value after its opening delimiter. Returns the last character taken.
int collect_quoted(input_unit& in, int delimiter, text_collector& text) {
  for (;;) {
    int c = in.next_char();
    if (c == input_unit::end_of_input) return c;
    if (c == input_unit::line_end) continue;  // the value goes on on the next line
    if (c == delimiter) {
      int after = in.next_char();
      if (after != delimiter) return after;
    }
    text.add(c);
  }
}

// An unquoted value from `c` up to its terminator, which is returned.
int collect_unquoted(input_unit& in, int c, text_collector& text) {
  while (!is_terminator(c)) {
    text.add(c);
    c = in.next_char();
  }
  return c;
}

}  // namespace

void read_integer_value(input_unit& in, int32_t& value, source_line where) {
  int c = begin_read(in, where);
  integer_outcome outcome = parse_integer(in, c);
  if (!outcome.is_null) value = outcome.value;
  end_read(in, outcome.last_taken);
}

void read_character_value(input_unit& in, char* value, int32_t length, source_line where) {
  DILEMMA_REQUIRE(length >= 1);
  int c = begin_read(in, where);
  text_collector text(length);
  int last = c;
  bool is_null = false;
  if (c == ',' || c == '/') {
    is_null = true;
  } else if (c == '\'' || c == '"') {
    last = collect_quoted(in, c, text);
  } else if (is_digit(c)) {
    // Digits may be a repeat count, or the start of the value itself.
    uint64_t count = 0;
    while (is_digit(c)) {
      count = add_digit(count, c, max_repeat_count);
      text.add(c);
      c = in.next_char();
    }
    if (c == '*') {
      check_repeat_count(count);
      text.clear();
      c = in.next_char();
      if (is_terminator(c)) {
        is_null = true;
        last = c;
      } else if (c == '\'' || c == '"') {
        last = collect_quoted(in, c, text);
      } else {
        last = collect_unquoted(in, c, text);
      }
    } else {
      last = collect_unquoted(in, c, text);
    }
  } else {
    last = collect_unquoted(in, c, text);
  }
  if (!is_null) text.store_into(value);
  end_read(in, last);
}

}  // namespace dilemma
