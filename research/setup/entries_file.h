#ifndef DILEMMA_RESEARCH_SETUP_ENTRIES_FILE_H_
#define DILEMMA_RESEARCH_SETUP_ENTRIES_FILE_H_

// The entries of an --entries file: one entry per line, spelt as on the
// command line. Blank lines are skipped, and so is everything from a "#" to
// the end of its line (no entry's spelling holds one); blanks and CRs at
// either end of an entry are dropped, so that CR LF line ends do, and so is
// a UTF-8 byte-order mark at the start of the file. The file is read in
// blocks: a comment or a line of blanks costs no memory however long it is.

#include <cstddef>
#include <functional>
#include <string>

namespace dilemma {

// The longest entry a line may hold: room for the largest machine (256
// states, 512 transitions) and the largest lookup table (4096 moves).
constexpr size_t max_entry_length = 8192;

// Reads the file at `path` ("-": standard input) and hands its entries to
// `take` one by one, in order. Throws usage_error:
//   cannot read "PATH": REASON      the system's reason, a directory too
//   PATH:LINE: PROBLEM              a NUL byte, an entry longer than
//                                   max_entry_length, or the message of a
//                                   usage_error thrown by `take`
//   "PATH" holds no entries         nothing but blanks and comments
// Standard input is named "standard input" in place of PATH.
void read_entries_file(const std::string& path,
                       const std::function<void(const std::string& entry)>& take);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SETUP_ENTRIES_FILE_H_
