/*
 * Feeds scripted input through string_source and input_unit into read_integer_value and
 * read_character_value, and checks three things: the value stored, where the following read
 * resumes, and how a run ends. The reads go inside harness.run, whose result is empty when the
 * body finishes and otherwise carries the exit status and report of the fatal end. Most tables
 * append a further line, so a reader that stops too early or swallows too much shows up in the
 * second read. Variables start with a recognisable filling, which tells a value that was stored
 * from one left alone.
 */
#include "console/input_values.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "tests/support/fatal_harness.h"
#include "tests/support/string_source.h"

namespace dilemma {
namespace {

using test_support::fatal_harness;
using test_support::report_message;
using test_support::string_source;

// No input in these tests yields -99, so a variable still holding it proves that the read stored
// nothing.
constexpr int32_t untouched = -99;

// Printable form of an input for failure messages.
std::string shown(const std::string& input) {
  std::string text;
  // The byte must be unsigned: where char is signed, 0xc8 would be negative, pass the c < 32 test
  // and then index the digit string below its start.
  for (unsigned char c : input) {
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c < 32 || c > 126) {
      // The high four bits pick the first digit and the low four the second: 0xc8 gives 12 and 8,
      // so it prints as \xc8. A zero byte prints as \x00 instead of vanishing from the message.
      text += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    } else {
      text += static_cast<char>(c);
    }
  }
  return "\"" + text + "\"";
}

// Integers. Every input is followed by a line "7", which the next read must
// get: the rest of the value's line is discarded, the line after it is not.
TEST(InputValuesTest, ReadsIntegers) {
  static const struct {
    std::string input;
    int32_t value;
  } cases[] = {
      // Value forms.
      {"3", 3},
      {"+3", 3},
      {"003", 3},
      {"-3", -3},
      {"0", 0},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"000000000002147483647", 2147483647},
      // Leading blanks, blank and empty lines.
      {"  3", 3},
      {"\t3", 3},
      {"\n\n3", 3},
      {"   \n\t \n  3", 3},
      // Terminators, and whatever follows them.
      {"3 4", 3},
      {"3,4", 3},
      {"3/", 3},
      {"3\t4", 3},
      {"3\r", 3},    // CR LF ends the line
      {"3\r\r", 3},  // one CR goes with the LF, the other ends the value
      {"3 'quoted", 3},
      {"3 abc;.", 3},
      // Repeat counts: only the value counts.
      {"2*3", 3},
      {"2*-3", -3},
      {"200000000*3", 3},
      {"0002*3", 3},
  };
  // One harness serves the whole table, since each call of run reports only on its own body.
  fatal_harness harness;
  for (const auto& c : cases) {
    // For "3 4" the source holds "3 4\n7\n". The first read takes 3 and drops " 4"; had the rest
    // of the line been kept, the second read would return 4 instead of 7.
    string_source source(c.input + "\n7\n");
    input_unit in(source);
    int32_t value = untouched;
    int32_t next = untouched;
    auto outcome = harness.run([&] {
      read_integer_value(in, value);
      read_integer_value(in, next);
    });
    // The streamed text is evaluated only when the expectation fails, which is when outcome holds
    // a report, so the dereference is never reached on an empty result.
    EXPECT_FALSE(outcome) << shown(c.input) << ": " << outcome->report;
    EXPECT_EQ(c.value, value) << shown(c.input);
    EXPECT_EQ(7, next) << shown(c.input);
  }
}

TEST(InputValuesTest, NullIntegerLeavesVariable) {
  // A separator met before any value makes the item null, and so does a repeat count with nothing
  // directly after its asterisk. In "3* 5" the blank ends the item, so 5 is dropped with the rest
  // of the line. A null item still uses up its line, which is why the next read gets 7.
  static const std::string cases[] = {",", "/", " ,5", "5*", "3* 5", "3*,", "3*/", "5*\t6"};
  fatal_harness harness;
  for (const std::string& input : cases) {
    string_source source(input + "\n7\n");
    input_unit in(source);
    int32_t value = untouched;
    int32_t next = untouched;
    auto outcome = harness.run([&] {
      read_integer_value(in, value);
      read_integer_value(in, next);
    });
    EXPECT_FALSE(outcome) << shown(input) << ": " << outcome->report;
    EXPECT_EQ(untouched, value) << shown(input);
    EXPECT_EQ(7, next) << shown(input);
  }
}

TEST(InputValuesTest, RejectsBadIntegers) {
  constexpr const char* bad_integer = "Bad integer for item 1 in list input";
  constexpr const char* overflow = "Integer overflow while reading item 1";
  constexpr const char* zero_repeat = "Zero repeat count in item 1 of list input";
  constexpr const char* repeat_overflow = "Repeat count overflow in item 1 of list input";
  static const struct {
    // A std::string carries its length, which the case "3\0" needs: through a plain character
    // pointer the zero byte would end the input early and leave a valid "3".
    std::string input;
    const char* message;
  } cases[] = {
      // Wrong forms.
      {"3.5", bad_integer},
      {"three", bad_integer},
      {"3;", bad_integer},
      {"3e2", bad_integer},
      {"3abc", bad_integer},
      {"-3;", bad_integer},
      {"- 3", bad_integer},
      {"+", bad_integer},
      {"+x", bad_integer},
      {"-,", bad_integer},
      {".", bad_integer},
      {";", bad_integer},
      {"'3'", bad_integer},
      {"*3", bad_integer},
      {"3+", bad_integer},
      {"-3*4", bad_integer},
      {"2*3*4", bad_integer},
      {"2*x", bad_integer},
      {"\xc8", bad_integer},
      {"3\xff", bad_integer},
      {std::string("3\0", 2), bad_integer},
      // Magnitudes above 2147483647, whatever the sign.
      {"2147483648", overflow},
      {"-2147483648", overflow},
      {"+2147483648", overflow},
      {"99999999999", overflow},
      {"99999999999999999999999999999", overflow},
      {"2*2147483648", overflow},
      // Repeat counts.
      {"0*3", zero_repeat},
      {"000*3", zero_repeat},
      {"200000001*3", repeat_overflow},
      {"99999999999999999999*3", repeat_overflow},
  };
  fatal_harness harness;
  for (const auto& c : cases) {
    string_source source(c.input + "\n7\n");
    input_unit in(source);
    int32_t value = untouched;
    auto ended = harness.run([&] { read_integer_value(in, value); });
    // This has to be an assertion that leaves the test, as the lines below dereference ended.
    ASSERT_TRUE(ended) << shown(c.input) << " was read as " << value;
    EXPECT_EQ(exit_status::runtime_error, ended->status) << shown(c.input);
    EXPECT_EQ(c.message, report_message(ended->report)) << shown(c.input);
    // A rejected item must not leave a partial result behind, such as the 3 of "3abc".
    EXPECT_EQ(untouched, value) << shown(c.input);
  }
}

TEST(InputValuesTest, TypedAheadLinesAreReadOnePerRead) {
  fatal_harness harness;
  // Delivered a few bytes at a time and all at once: lines are the same.
  for (size_t chunk : {size_t{1}, size_t{5}, input_unit::block_size}) {
    // The first read takes 1 and drops " 9", the second skips the empty line, takes 2 and drops
    // ",9" with the CR LF, the third skips two blanks to reach 3, and the fourth takes 4, which
    // only the end of input terminates.
    string_source source("1 9\n\n2,9\r\n  3\n4", chunk);
    input_unit in(source);
    int32_t values[4] = {0, 0, 0, 0};
    auto outcome = harness.run([&] {
      for (int32_t& value : values) read_integer_value(in, value);
    });
    EXPECT_FALSE(outcome) << "chunk " << chunk << ": " << outcome->report;
    EXPECT_EQ(1, values[0]) << "chunk " << chunk;
    EXPECT_EQ(2, values[1]) << "chunk " << chunk;
    EXPECT_EQ(3, values[2]) << "chunk " << chunk;
    EXPECT_EQ(4, values[3]) << "chunk " << chunk;
  }
}

TEST(InputValuesTest, LinesLongerThanOneBlock) {
  fatal_harness harness;
  // Both halves of the first line exceed a block: the blanks make the search for the value cross
  // block boundaries, and the x's do the same for discarding the rest. The blank after 5 matters,
  // because "5x" would be a bad integer.
  string_source source(std::string(40000, ' ') + "5 " + std::string(40000, 'x') + "\n6\n");
  input_unit in(source);
  int32_t first = untouched;
  int32_t second = untouched;
  auto outcome = harness.run([&] {
    read_integer_value(in, first);
    read_integer_value(in, second);
  });
  EXPECT_FALSE(outcome) << outcome->report;
  EXPECT_EQ(5, first);
  EXPECT_EQ(6, second);
}

// Blanks around a value and lines of blanks alone, of lengths on either
// side of the steps the reader takes (64 bytes) and of a block, delivered
// in small and whole pieces: the values are the same.
TEST(InputValuesTest, BlankPaddingOfAnyLength) {
  fatal_harness harness;
  for (size_t blanks : {size_t{1}, size_t{31}, size_t{63}, size_t{64}, size_t{65}, size_t{128},
                        size_t{16383}, size_t{16384}, size_t{16385}, size_t{40000}}) {
    const std::string pad(blanks, ' ');
    // The first read takes 5 and discards the padding up to CR LF. The second has to pass two
    // lines of blanks, one ended by LF and one by CR LF, before it finds 6.
    const std::string input = pad + "5" + pad + "\r\n" + pad + "\n" + pad + "\r\n6\n";
    for (size_t chunk : {size_t{1}, size_t{7}, input_unit::block_size}) {
      string_source source(input, chunk);
      input_unit in(source);
      int32_t first = untouched;
      int32_t second = untouched;
      auto outcome = harness.run([&] {
        read_integer_value(in, first);
        read_integer_value(in, second);
      });
      EXPECT_FALSE(outcome) << blanks << " blanks, chunk " << chunk << ": " << outcome->report;
      EXPECT_EQ(5, first) << blanks << " blanks, chunk " << chunk;
      EXPECT_EQ(6, second) << blanks << " blanks, chunk " << chunk;
    }
  }
}

// How many reads succeed before the input runs out.
TEST(InputValuesTest, EndOfInput) {
  static const struct {
    std::string input;
    int reads_before_end;
  } cases[] = {
      {"", 0},
      {"\n", 0},
      {"   \n\t\n  ", 0},
      {"1", 1},  // no line feed after the last value
      {"1\n", 1},
      {"1\n\n", 1},
      {"1 2 3", 1},
      {"1\n2", 2},
      {"1\n,\n3\n", 3},
  };
  fatal_harness harness;
  for (const auto& c : cases) {
    string_source source(c.input);
    input_unit in(source);
    int reads = 0;
    auto ended = harness.run([&] {
      // The loop has no exit of its own; the fatal end of a read leaves it. The count goes up only
      // after a read returns, so the failing read is not included. With "1\n,\n3\n" the null item
      // counts as a successful read, giving 3, whereas blank lines alone satisfy no read.
      for (;;) {
        int32_t value = untouched;
        read_integer_value(in, value);
        ++reads;
      }
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(c.reads_before_end, reads) << shown(c.input);
    EXPECT_EQ(exit_status::runtime_error, ended->status) << shown(c.input);
    EXPECT_EQ("End of file", report_message(ended->report)) << shown(c.input);
  }
}

TEST(InputValuesTest, LastValueWithoutLineFeedIsRead) {
  fatal_harness harness;
  // A single read must finish normally here: meeting the end of input after a digit completes the
  // value, and only a read that finds nothing more is fatal.
  string_source source("1");
  input_unit in(source);
  int32_t value = untouched;
  auto outcome = harness.run([&] { read_integer_value(in, value); });
  EXPECT_FALSE(outcome) << outcome->report;
  EXPECT_EQ(1, value);
}

TEST(InputValuesTest, RefusedReadEndsRun) {
  fatal_harness harness;
  string_source source("1\n");
  // The source does hold a valid line, so storing 1 or reporting "End of file" would mean that the
  // error was ignored or taken for the end of input.
  source.refuse_errno = EIO;
  input_unit in(source);
  int32_t value = untouched;
  auto ended = harness.run([&] { read_integer_value(in, value); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(exit_status::runtime_error, ended->status);
  EXPECT_EQ("Input/output error", report_message(ended->report));
  EXPECT_EQ(untouched, value);
}

// Character values into a 9-character variable, each followed by a line
// "next" that the following read must get.
TEST(InputValuesTest, ReadsCharacterValues) {
  // Expected values are always nine characters: shorter ones are padded with blanks and longer
  // ones cut, so "yesyesyesyes" becomes "yesyesyes". Leading digits form a repeat count only when
  // an asterisk follows them, hence "2*y" gives y but "12abc" is kept whole. A doubled quote
  // inside quotes stands for one.
  static const struct {
    std::string input;
    std::string value;
  } cases[] = {
      // Unquoted values end at a terminator.
      {"y", "y        "},
      {"   y", "y        "},
      {"\n \n y", "y        "},
      {"y ", "y        "},
      {"y,n", "y        "},
      {"y/", "y        "},
      {"y n", "y        "},
      {"y\tn", "y        "},
      {"y\r", "y        "},
      {"y\r\r", "y        "},
      {"Y", "Y        "},
      {"yes", "yes      "},
      {"y;", "y;       "},
      {"a'b\"c.+-", "a'b\"c.+- "},
      {"yesyesyesyes", "yesyesyes"},
      {"12abc", "12abc    "},
      {"12", "12       "},
      {"12 abc", "12       "},
      // Bytes are stored as typed.
      {std::string("a\0b", 3), std::string("a\0b      ", 9)},
      {"\xff", "\xff        "},
      {"\x80\xfe", "\x80\xfe       "},
      // Quoted values.
      {"'y'", "y        "},
      {"\"y\"", "y        "},
      {"'y'x", "y        "},
      {"''", "         "},
      {"'it''s'", "it's     "},
      {"\"it\"\"s\"", "it\"s     "},
      {"'a b,c/d;'", "a b,c/d; "},
      {"'say \"hi\"'", "say \"hi\" "},
      {"'abcdefghijkl'", "abcdefghi"},
      {"'y\n'", "y        "},  // the line end inside quotes is dropped
      {"'a\n\nb'", "ab       "},
      // Repeat counts.
      {"2*y", "y        "},
      {"2*'a b'", "a b      "},
      {"200000000*y", "y        "},
  };
  fatal_harness harness;
  for (const auto& c : cases) {
    string_source source(c.input + "\nnext\n");
    input_unit in(source);
    char value[9];
    char next[9];
    // The filling exposes any position the read fails to pad. copy adds no terminating zero, so it
    // fits the nine bytes exactly.
    std::string(9, '#').copy(value, 9);
    auto outcome = harness.run([&] {
      read_character_value(in, value, 9);
      read_character_value(in, next, 9);
    });
    EXPECT_FALSE(outcome) << shown(c.input) << ": " << outcome->report;
    // Both sides go through shown so that a mismatch in bytes such as 0x00 or 0xff is readable in
    // the failure message.
    EXPECT_EQ(shown(c.value), shown(std::string(value, 9))) << shown(c.input);
    EXPECT_EQ("next     ", std::string(next, 9)) << shown(c.input);
  }
}

TEST(InputValuesTest, NullCharacterValueLeavesVariable) {
  static const std::string cases[] = {",", "/", "  ,y", "3*", "3* y", "3*,"};
  fatal_harness harness;
  for (const std::string& input : cases) {
    // The leading "y" line gives the variable known contents through a real read; the null item
    // that follows must then keep them, padding included.
    string_source source("y\n" + input + "\nnext\n");
    input_unit in(source);
    char value[9];
    char next[9];
    auto outcome = harness.run([&] {
      read_character_value(in, value, 9);
      read_character_value(in, value, 9);
      read_character_value(in, next, 9);
    });
    EXPECT_FALSE(outcome) << shown(input) << ": " << outcome->report;
    EXPECT_EQ("y        ", std::string(value, 9)) << shown(input);
    EXPECT_EQ("next     ", std::string(next, 9)) << shown(input);
  }
}

TEST(InputValuesTest, RejectsBadRepeatCountsInCharacterValues) {
  static const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"0*y", "Zero repeat count in item 1 of list input"},
      {"0*'y'", "Zero repeat count in item 1 of list input"},
      {"200000001*y", "Repeat count overflow in item 1 of list input"},
  };
  fatal_harness harness;
  for (const auto& c : cases) {
    string_source source(c.input + "\n");
    input_unit in(source);
    char value[9];
    // The count must be checked before anything is stored, so all nine marks have to survive the
    // failed read, for quoted and unquoted values alike.
    std::string(9, '#').copy(value, 9);
    auto ended = harness.run([&] { read_character_value(in, value, 9); });
    ASSERT_TRUE(ended) << shown(c.input);
    EXPECT_EQ(exit_status::runtime_error, ended->status) << shown(c.input);
    EXPECT_EQ(c.message, report_message(ended->report)) << shown(c.input);
    EXPECT_EQ("#########", std::string(value, 9)) << shown(c.input);
  }
}

// A quoted value cut short by the end of input keeps what it has; only the
// next read fails.
TEST(InputValuesTest, EndOfInputInsideQuotes) {
  fatal_harness harness;
  // In "'y\n" the line end lies inside the quotes and is dropped, so all three inputs yield y and
  // leave nothing for a second read.
  for (const std::string input : {"'y", "'y\n", "y"}) {
    string_source source(input);
    input_unit in(source);
    char value[9];
    int reads = 0;
    auto ended = harness.run([&] {
      read_character_value(in, value, 9);
      ++reads;
      read_character_value(in, value, 9);
      ++reads;
    });
    ASSERT_TRUE(ended) << shown(input);
    EXPECT_EQ(1, reads) << shown(input);
    // This looks at the variable after the second read has failed, so it also shows that a read
    // ending the run leaves the earlier value in place.
    EXPECT_EQ("y        ", std::string(value, 9)) << shown(input);
    EXPECT_EQ("End of file", report_message(ended->report)) << shown(input);
  }
}

}  // namespace
}  // namespace dilemma
