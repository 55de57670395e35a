#include "console/record_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/string_sink.h"

namespace dilemma {
namespace {

using test_support::string_sink;

// One item of a record: a character item, an integer item, or a character
// array of `count` elements of `element_length` bytes stored in `text`.
struct item {
  enum kind_t { character, integer, array } kind;
  std::string text;
  int32_t value = 0;
  int32_t count = 0;
  int32_t element_length = 0;
};

item chr(std::string text) { return {item::character, std::move(text)}; }
item num(int32_t value) { return {item::integer, {}, value}; }
item arr(std::vector<std::string> elements, int32_t element_length) {
  std::string stored;
  for (const std::string& element : elements) stored += element;
  return {item::array, stored, 0, static_cast<int32_t>(elements.size()), element_length};
}

void write_items(record_writer& writer, const std::vector<item>& items) {
  writer.init_write();
  for (const item& it : items) {
    switch (it.kind) {
      case item::character:
        writer.transfer_character(it.text);
        break;
      case item::integer:
        writer.transfer_integer(it.value);
        break;
      case item::array:
        writer.transfer_character_array(it.text.data(), it.count, it.element_length);
        break;
    }
  }
  writer.write_record();
}

struct record_case {
  const char* name;
  std::vector<item> items;
  std::string line;  // the bytes written, terminator included
};

std::vector<record_case> record_cases() {
  const std::string cooperate = "Cooperate";
  const std::string defect = std::string("Defect") + "   ";
  const std::string cooperate_slot = cooperate + std::string(11, ' ');
  const std::string defect_slot = "Defect" + std::string(14, ' ');

  std::vector<std::string> full_history;
  std::string full_listing = " ";
  for (int k = 0; k < 10000; ++k) {
    full_history.push_back(k % 3 == 0 ? defect_slot : cooperate_slot);
    full_listing += full_history.back();
  }
  // 1 + 20 * 10000 characters, no line break inside.

  return {
      // Round lines, totals, counts and menu lines of the game.
      {"round line",
       {chr("Player1 score="), num(3), chr("( "), chr(cooperate), chr("),"),
        chr(" player2 score="), num(3), chr("( "), chr(cooperate), chr(")"), chr(",i="), num(1)},
       " Player1 score= 3 ( Cooperate), player2 score= 3 ( Cooperate),i= 1\r\n"},
      {"round line with defect",
       {chr("Player1 score="), num(5), chr("( "), chr(defect), chr("),"),
        chr(" player2 score="), num(0), chr("( "), chr(cooperate), chr(")"), chr(",i="),
        num(10)},
       " Player1 score= 5 ( Defect   ), player2 score= 0 ( Cooperate),i= 10\r\n"},
      {"player1 total", {chr(">>>Player1 Total Score= "), num(30)},
       " >>>Player1 Total Score=  30\r\n"},
      {"player2 total", {chr(">>>Player2 Total Score= "), num(0)},
       " >>>Player2 Total Score=  0\r\n"},
      {"sum of totals", {chr(">>>Sum of Player1 and Player2 Total Score= "), num(60)},
       " >>>Sum of Player1 and Player2 Total Score=  60\r\n"},
      {"counts line", {chr("Your opponent has Defected: "), num(4), chr("  Cooperated: "), num(6)},
       " Your opponent has Defected:  4   Cooperated:  6\r\n"},
      {"menu line", {chr("(1) ALLD(ALL DEFECT)")}, " (1) ALLD(ALL DEFECT)\r\n"},
      {"menu line with apostrophes",
       {chr("(4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' ")},
       " (4) Pavlov(CHANGE AFTER A 'Loss',Stick After A 'Win' \r\n"},
      {"separator", {chr(std::string(32, '-'))}, " " + std::string(32, '-') + "\r\n"},
      {"long name", {chr("ALLD(always defect)" + std::string(61, ' '))},
       " ALLD(always defect)" + std::string(61, ' ') + "\r\n"},

      // Empty records: the terminator alone, without the opening blank.
      {"no items", {}, "\r\n"},
      {"array of zero slots", {arr({}, 20)}, "\r\n"},
      {"empty character item", {chr("")}, " \r\n"},

      // Integers in their shortest form.
      {"zero", {num(0)}, " 0\r\n"},
      {"minus five", {num(-5)}, " -5\r\n"},
      {"ten thousand", {num(10000)}, " 10000\r\n"},
      {"largest integer", {num(2147483647)}, " 2147483647\r\n"},
      {"smallest integer", {num(-2147483647 - 1)}, " -2147483648\r\n"},

      // Separators: none between character items, one blank otherwise.
      {"character then character", {chr("( "), chr(cooperate)}, " ( Cooperate\r\n"},
      {"character then integer", {chr(",i="), num(7)}, " ,i= 7\r\n"},
      {"integer then character", {num(7), chr("( ")}, " 7 ( \r\n"},
      {"integer then integer", {num(7), num(-8)}, " 7 -8\r\n"},
      {"trailing blanks kept", {chr(defect), chr(")")}, " Defect   )\r\n"},
      {"single character", {chr(")")}, " )\r\n"},

      // Character arrays: elements back to back, separated from neighbours
      // like character items; an empty array changes nothing.
      {"three slots", {arr({cooperate_slot, defect_slot, cooperate_slot}, 20)},
       " " + cooperate_slot + defect_slot + cooperate_slot + "\r\n"},
      {"array after character", {chr("a"), arr({"bc", "de"}, 2)}, " abcde\r\n"},
      {"array after integer", {num(7), arr({"ab", "cd"}, 2)}, " 7 abcd\r\n"},
      {"integer after array", {arr({"ab", "cd"}, 2), num(7)}, " abcd 7\r\n"},
      {"empty array between integer and character", {num(7), arr({}, 20), chr("x")},
       " 7 x\r\n"},
      {"empty array between character and integer", {chr("x"), arr({}, 20), num(7)},
       " x 7\r\n"},
      {"empty array between characters", {chr("x"), arr({}, 20), chr("y")}, " xy\r\n"},
      {"full history listing", {arr(full_history, 20)}, full_listing + "\r\n"},

      // Bytes are written as they stand.
      {"tab and bell", {chr("\t\a")}, " \t\a\r\n"},
      {"nul and high bytes", {chr(std::string("a\0b\xff\x80", 5))},
       std::string(" a\0b\xff\x80\r\n", 8)},
  };
}

TEST(RecordWriterTest, LaysOutRecords) {
  string_sink sink;
  output_unit out(sink);
  record_writer writer(out);
  // One writer for all cases: a long record must not leave anything behind
  // for the shorter ones after it.
  for (const record_case& c : record_cases()) {
    sink.written.clear();
    write_items(writer, c.items);
    EXPECT_EQ(c.line, sink.written) << c.name;
  }
}

TEST(RecordWriterTest, RecordIsOneWriteOfTextAndOneOfTerminator) {
  string_sink sink;
  output_unit out(sink);
  record_writer writer(out);

  writer.init_write();
  writer.transfer_character("Player1 score=");
  writer.transfer_integer(3);
  EXPECT_TRUE(sink.offers.empty()) << "bytes written before the record was complete";
  writer.write_record();
  EXPECT_EQ((std::vector<std::string>{" Player1 score= 3", "\r\n"}), sink.offers);

  sink.offers.clear();
  write_empty_record(writer);
  EXPECT_EQ(std::vector<std::string>{"\r\n"}, sink.offers);

  sink.offers.clear();
  write_text_record(writer, "Input y to run again");
  EXPECT_EQ((std::vector<std::string>{" Input y to run again", "\r\n"}), sink.offers);
}

// A record whose text is already laid out goes out as it stands: the same
// two writes as a record built item by item, or the terminator alone.
TEST(RecordWriterTest, LaidOutTextIsWrittenAsItStands) {
  string_sink sink;
  output_unit out(sink);
  record_writer writer(out);

  writer.write_record_text(" Defect              Cooperate           ");
  EXPECT_EQ((std::vector<std::string>{" Defect              Cooperate           ", "\r\n"}),
            sink.offers);

  sink.offers.clear();
  writer.write_record_text("");
  EXPECT_EQ(std::vector<std::string>{"\r\n"}, sink.offers);

  // The writer's own record starts afresh after it.
  sink.offers.clear();
  write_text_record(writer, "Player2 All the previous Moves");
  EXPECT_EQ((std::vector<std::string>{" Player2 All the previous Moves", "\r\n"}), sink.offers);
}

}  // namespace
}  // namespace dilemma
