#include "console/record_writer.h"

#include <cstdlib>
#include <cstring>

#include "console/checked_memory.h"

namespace dilemma {

namespace {

constexpr int64_t initial_capacity = 2000;
constexpr char terminator[] = {'\r', '\n'};

}  // namespace

record_writer::~record_writer() { std::free(text_); }

void record_writer::init_write(source_line where) {
  enter_statement(where, unit_number::output);
  length_ = 0;
  open_ = true;
  first_item_ = true;
  last_was_character_ = false;
}

void record_writer::grow(int64_t needed) {
  if (needed > max_record_length) {
    generate_error(error_condition::output_record_too_long);
  }
  int64_t grown = capacity_ == 0 ? initial_capacity : capacity_ * 2;
  if (grown > max_record_length) grown = max_record_length;
  if (grown < needed) grown = needed;
  text_ = static_cast<char*>(checked_realloc(text_, static_cast<size_t>(grown)));
  capacity_ = grown;
}

void record_writer::transfer_character(const char* text, int32_t length) {
  begin_item(true);
  append(text, length);
}

void record_writer::transfer_integer(int32_t value) {
  begin_item(false);
  // The magnitude as unsigned, so that -2147483648 has one too.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[11];
  int start = sizeof digits;
  do {
    digits[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--start] = '-';
  append(digits + start, static_cast<int64_t>(sizeof digits) - start);
}

void record_writer::transfer_character_array(const char* elements, int32_t count,
                                             int32_t element_length) {
  if (count <= 0) return;
  // Only the first element can get a blank in front of it: the others follow
  // a character item. So the elements go in with one copy, unless the record
  // would outgrow its limit, where element by element stops at the right one.
  const int64_t bytes = static_cast<int64_t>(count) * element_length;
  if (length_ + 1 + bytes <= max_record_length) {
    begin_item(true);
    append(elements, bytes);
    return;
  }
  for (int32_t k = 0; k < count; ++k) {
    transfer_character(elements + static_cast<int64_t>(k) * element_length, element_length);
  }
}

void record_writer::write_record() {
  // From here on the record belongs to the stream: a failure while handing it
  // over is the stream's, and a report must not write the record again.
  open_ = false;
  out_.put(text_, static_cast<size_t>(length_));
  out_.put(terminator, sizeof terminator);
  length_ = 0;
  leave_statement();
}

void record_writer::write_record_text(std::string_view text, source_line where) {
  enter_statement(where, unit_number::output);
  if (static_cast<int64_t>(text.size()) > max_record_length) {
    generate_error(error_condition::output_record_too_long);
  }
  out_.put(text.data(), text.size());
  out_.put(terminator, sizeof terminator);
  leave_statement();
}

void record_writer::close_for_report() {
  if (!open_) return;
  open_ = false;
  out_.put(text_, static_cast<size_t>(length_));
  out_.put(terminator, sizeof terminator);
  length_ = 0;
  // The stream is being closed, so nothing can retry bytes it refuses now:
  // losing the interrupted record is a second fatal condition.
  if (!out_.flush_pending()) generate_error(error_condition::os_failure);
}

void write_empty_record(record_writer& out, source_line where) {
  out.init_write(where);
  out.write_record();
}

}  // namespace dilemma
