#ifndef DILEMMA_CONSOLE_RECORD_WRITER_H_
#define DILEMMA_CONSOLE_RECORD_WRITER_H_

// Output records: every line the program shows is one record, built from
// character items, integer items and character-array items and then handed
// to standard output in one piece.
//
//   out.init_write();
//   out.transfer_character(">>>Player1 Total Score= ");
//   out.transfer_integer(30);
//   out.write_record();          // " >>>Player1 Total Score=  30\r\n"
//
// A record with items opens with one blank. Neighbouring items are separated
// by one blank, except a character item after a character item. Integers are
// written in their shortest decimal form. Every record ends with CR LF and is
// never wrapped. write_record() makes one write of the text (none for an
// empty record) and one of the terminator.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/fatal_error.h"
#include "console/output_unit.h"
#include "console/source_line.h"

namespace dilemma {

class record_writer : public closable_unit {
 public:
  static constexpr int64_t max_record_length = 1000000000;

  // "*out" must remain live while this writer is in use.
  explicit record_writer(output_unit& out) : out_(out) {}
  ~record_writer() override;
  record_writer(const record_writer&) = delete;
  record_writer& operator=(const record_writer&) = delete;

  // Starts a record; `where` is the statement named if the write fails.
  void init_write(source_line where = source_line::here());

  void transfer_character(const char* text, int32_t length);
  // Inline, so that a literal's length is known where it is copied.
  void transfer_character(std::string_view text) {
    begin_item(true);
    append(text.data(), static_cast<int64_t>(text.size()));
  }
  void transfer_integer(int32_t value);
  // `count` elements of `element_length` bytes each, stored back to back.
  void transfer_character_array(const char* elements, int32_t count, int32_t element_length);

  // Completes the record: its text, then CR LF, reach standard output.
  void write_record();

  // A whole record whose text the caller holds already laid out as items
  // would lay it out (the opening blank included; empty for a record without
  // items): the same writes as write_record(), straight from `text`.
  void write_record_text(std::string_view text, source_line where = source_line::here());

  // Writes out a record that a fatal error interrupted, with its terminator.
  void close_for_report() override;

 private:
  // Inline, as every item of every record comes through both.
  void begin_item(bool is_character) {
    if (first_item_) {
      first_item_ = false;
      last_was_character_ = false;
      append(" ", 1);
    } else if (!(is_character && last_was_character_)) {
      append(" ", 1);  // the item separator
    }
    last_was_character_ = is_character;
  }
  void append(const char* text, int64_t length) {
    const int64_t needed = length_ + length;
    if (needed > capacity_) grow(needed);
    std::memcpy(text_ + length_, text, static_cast<size_t>(length));
    length_ = needed;
  }
  // Makes room for `needed` bytes, or ends the run past max_record_length.
  void grow(int64_t needed);

  output_unit& out_;
  char* text_ = nullptr;
  int64_t capacity_ = 0;
  int64_t length_ = 0;
  bool open_ = false;
  bool first_item_ = false;
  bool last_was_character_ = false;
};

// One record holding a single character item: the common prompt line.
inline void write_text_record(record_writer& out, std::string_view text,
                              source_line where = source_line::here()) {
  out.init_write(where);
  out.transfer_character(text);
  out.write_record();
}

// One record with no items: an empty line.
void write_empty_record(record_writer& out, source_line where = source_line::here());

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_RECORD_WRITER_H_
