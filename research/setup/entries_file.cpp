#include "research/setup/entries_file.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "research/setup/file_reading.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

[[noreturn]] void cannot_read(const std::string& quoted_name, int error) {
  throw usage_error("cannot read " + quoted_name + ": " + std::strerror(error));
}

// Cuts the bytes of a file into entries, a line at a time.
class entry_lines {
 public:
  entry_lines(const std::string& shown_name,
              const std::function<void(const std::string& entry)>& take)
      : shown_name_(shown_name), take_(take) {}

  void add(const char* bytes, size_t size) {
    for (size_t k = 0; k < size; ++k) add(bytes[k]);
  }

  // Ends the last line, which needs no line end.
  void finish() {
    replay_mark();
    end_line();
  }

  bool any_entry() const { return any_entry_; }

 private:
  // A UTF-8 byte-order mark, which some editors put first, is no part of
  // the first entry; it may come a byte at a time from a pipe.
  void add(char c) {
    if (mark_seen_ < byte_order_mark.size()) {
      if (c == byte_order_mark[mark_seen_]) {
        ++mark_seen_;
        return;
      }
      replay_mark();
    }
    add_text(c);
  }

  // The bytes of a mark begun but not finished belong to the text.
  void replay_mark() {
    const size_t seen = mark_seen_;
    mark_seen_ = byte_order_mark.size();
    if (seen < byte_order_mark.size()) {
      for (size_t k = 0; k < seen; ++k) add_text(byte_order_mark[k]);
    }
  }

  void add_text(char c) {
    if (c == '\0') fail("NUL byte (not a text file)");
    if (c == '\n') {
      end_line();
      ++line_;
      return;
    }
    if (in_comment_) return;
    if (c == '#') {
      in_comment_ = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Blanks and CRs before the entry are dropped at once; after it, they
      // are kept until the line shows whether they are inside it.
      if (entry_.empty()) return;
      if (entry_.size() + blanks_.size() < max_entry_length) {
        blanks_ += c;
      } else {
        blanks_overflowed_ = true;
      }
    } else {
      if (blanks_overflowed_ || entry_.size() + blanks_.size() >= max_entry_length) {
        fail("entry longer than " + std::to_string(max_entry_length) + " characters");
      }
      entry_ += blanks_;
      blanks_.clear();
      entry_ += c;
    }
  }

  void end_line() {
    if (!entry_.empty()) {
      any_entry_ = true;
      try {
        take_(entry_);
      } catch (const usage_error& error) {
        fail(error.what());
      }
    }
    entry_.clear();
    blanks_.clear();
    blanks_overflowed_ = false;
    in_comment_ = false;
  }

  [[noreturn]] void fail(const std::string& problem) const {
    throw usage_error(shown_name_ + ":" + std::to_string(line_) + ": " + problem);
  }

  const std::string& shown_name_;
  const std::function<void(const std::string& entry)>& take_;
  static constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  size_t mark_seen_ = 0;  // bytes of the mark at the start so far; its size once decided
  uint64_t line_ = 1;
  std::string entry_;   // the line's entry so far, ending in neither blank nor CR
  std::string blanks_;  // blanks and CRs after it
  bool blanks_overflowed_ = false;
  bool in_comment_ = false;
  bool any_entry_ = false;
};

}  // namespace

void read_entries_file(const std::string& path,
                       const std::function<void(const std::string& entry)>& take) {
  const bool standard_input = path == "-";
  const std::string shown_name = standard_input ? "standard input" : path;
  const std::string quoted_name = standard_input ? shown_name : "\"" + path + "\"";
  entry_lines lines(shown_name, take);
  const int error = read_file(path, standard_input, nullptr, [&lines](std::string_view block) {
    lines.add(block.data(), block.size());
  });
  if (error != 0) cannot_read(quoted_name, error);
  lines.finish();
  if (!lines.any_entry()) throw usage_error(quoted_name + " holds no entries");
}

}  // namespace dilemma
