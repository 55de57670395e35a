#ifndef DILEMMA_TESTS_SUPPORT_FAKE_CONSOLE_H_
#define DILEMMA_TESTS_SUPPORT_FAKE_CONSOLE_H_

// The console of the dialogues, the strategies and the game loop, in memory:
// typed lines come from a string and records go to a string.

#include <string>
#include <string_view>
#include <vector>

#include "console/console_io.h"
#include "console/input_unit.h"
#include "console/output_unit.h"
#include "console/record_writer.h"
#include "tests/support/string_sink.h"
#include "tests/support/string_source.h"

namespace dilemma::test_support {

// A console whose input is `typed` and whose output is kept in sink.written.
// The source watches the output, so source.output_at_reads tells what had
// been shown when each read began.
struct fake_console {
  explicit fake_console(std::string typed);

  // The records written so far, each without its CR LF; an unterminated
  // last record is marked "<unterminated>".
  std::vector<std::string> records() const;

  string_sink sink;
  output_unit output{sink};
  record_writer writer{output};
  string_source source;
  input_unit input{source};
  console_io io{writer, input};
};

// A record as it appears on the console: one blank, the text, CR LF.
std::string line(std::string_view text);

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_FAKE_CONSOLE_H_
