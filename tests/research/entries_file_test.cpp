// Tests for research/entries_file: the lines of an --entries file, its
// comments, blanks and line ends, and every refusal with its file and line.

#include "research/setup/entries_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"
#include "tests/support/temporary_file.h"

namespace dilemma {
namespace {

using test_support::temporary_file;

const std::string known_names =
    " (known: alld, allc, tft, pavlov, tf2t, spiteful, random, stochastic, tft-forgive, "
    "memone, gtft, extort2, firm-but-fair, zdgtft2, 2tft, hard-tft, forgiving-tf2t, gradual, prober, alternator, soft-majority, hard-majority, handshake, anti-tft, bully, fortress3, fortress4, fsm, lookup, cycler, wsls, grudger, grim)";

// The entries of the file at `path`, each checked as a strategy when
// `parse` is set; the refusal's message in `refusal`, empty when none.
std::vector<std::string> read(const std::string& path, std::string& refusal,
                              bool parse = false) {
  std::vector<std::string> entries;
  refusal.clear();
  try {
    read_entries_file(path, [&](const std::string& entry) {
      if (parse) parse_strategy_spec(entry);
      entries.push_back(entry);
    });
  } catch (const usage_error& error) {
    refusal = error.what();
  }
  return entries;
}

using entry_list = std::vector<std::string>;

TEST(EntriesFileTest, LinesCommentsAndBlanks) {
  const std::string long_comment(3 * max_entry_length, 'x');
  const std::string many_blanks(3 * 16384, ' ');
  // "alld" straddles the end of the first 16384-byte block.
  const std::string straddling = "#" + std::string(16380, '-') + "\nalld\n";
  const std::string longest(max_entry_length, 'a');
  const struct {
    std::string text;
    entry_list entries;
  } cases[] = {
      // Line ends
      {"tft\nalld\n", {"tft", "alld"}},
      {"tft\nalld", {"tft", "alld"}},
      {"tft\r\nalld\r\n", {"tft", "alld"}},
      {"tft\r\nalld", {"tft", "alld"}},
      {"tft\r", {"tft"}},
      // Blank lines and blanks at either end
      {"\n\ntft\n\n\nalld\n\n", {"tft", "alld"}},
      {"  tft\t\n\t alld  \r\n \t \r\n", {"tft", "alld"}},
      {"\r\r tft\r\r\n", {"tft"}},
      {many_blanks + "tft" + many_blanks + "\n", {"tft"}},
      // Comments, whole lines or after an entry
      {"# reciprocity\ntft\n#alld\n", {"tft"}},
      {"tft # copies\nalld#defects\r\n", {"tft", "alld"}},
      {"   # indented\r\ntft\n", {"tft"}},
      {"tft #" + long_comment + "\nalld\n", {"tft", "alld"}},
      {"#" + long_comment, {}},
      {"tft\n#", {"tft"}},
      // The text between is handed on as it is, to be judged as an entry.
      {"stochastic:y=0.5,p=1/3,q=0\n", {"stochastic:y=0.5,p=1/3,q=0"}},
      {"tft alld\n", {"tft alld"}},
      {"t\rft\n", {"t\rft"}},
      {"tft*9\n", {"tft*9"}},
      {"--rounds 5\n", {"--rounds 5"}},
      {"\xc3\xa9\n", {"\xc3\xa9"}},
      {straddling, {"alld"}},
      // A UTF-8 byte-order mark first is skipped; anywhere else, or cut
      // short, its bytes are text.
      {"\xEF\xBB\xBFtft\nalld\n", {"tft", "alld"}},
      {"\xEF\xBB\xBF# list\r\ntft", {"tft"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFtft\n", {"\xEF\xBB\xBFtft"}},
      {"tft\n\xEF\xBB\xBF" "alld\n", {"tft", "\xEF\xBB\xBF" "alld"}},
      {"\xEF\xBBtft\n", {"\xEF\xBBtft"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {longest + "\n", {longest}},
      {" " + longest + " \r\n", {longest}},
  };
  const temporary_file file;
  for (const auto& c : cases) {
    const std::string tag = c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text;
    file.put(c.text);
    std::string refusal;
    const entry_list entries = read(file.path(), refusal);
    if (c.entries.empty()) {
      EXPECT_EQ("\"" + file.path() + "\" holds no entries", refusal) << tag;
    } else {
      EXPECT_EQ("", refusal) << tag;
    }
    EXPECT_EQ(c.entries, entries) << tag;
  }
}

TEST(EntriesFileTest, RefusalsNameTheFileAndLine) {
  const std::string longest(max_entry_length, 'a');
  const temporary_file file;
  const std::string& p = file.path();
  const struct {
    std::string text;
    std::string message;
    bool parse;
  } cases[] = {
      // What the entry's reader refuses, at its line.
      {"tft\n\nbogus\n", p + ":3: unknown strategy \"bogus\"" + known_names, true},
      {"tft\r\nbogus\r\n", p + ":2: unknown strategy \"bogus\"" + known_names, true},
      {"# one\n# two\ntft:open=X # three\n",
       p + ":3: bad value \"X\" for open in \"tft:open=X\": C, D or random is expected", true},
      {"tft alld\n", p + ":1: unknown strategy \"tft alld\"" + known_names, true},
      {"al\x1bld\n", p + ":1: unknown strategy \"al\\x1bld\"" + known_names, true},
      {"t\rft\n", p + ":1: unknown strategy \"t\\x0dft\"" + known_names, true},
      // Not a text file
      {std::string("tft\n\0\n", 6), p + ":2: NUL byte (not a text file)", false},
      {std::string("tft # \0\n", 8), p + ":1: NUL byte (not a text file)", false},
      {std::string("\0", 1), p + ":1: NUL byte (not a text file)", false},
      // Entries of unbounded length
      {"tft\n" + longest + "a\n",
       p + ":2: entry longer than " + std::to_string(max_entry_length) + " characters", false},
      {"tft" + std::string(max_entry_length, ' ') + "x\n",
       p + ":1: entry longer than " + std::to_string(max_entry_length) + " characters", false},
      // No entry at all
      {"", "\"" + p + "\" holds no entries", false},
      {"\n \n\t\r\n# nothing\n", "\"" + p + "\" holds no entries", false},
  };
  for (const auto& c : cases) {
    file.put(c.text);
    std::string refusal;
    read(p, refusal, c.parse);
    EXPECT_EQ(c.message, refusal) << c.text.substr(0, 60);
  }
}

// Every entry that the command line takes fits a line, the longest of the
// families included: a lookup table over 12 moves (4096 of them) with its
// whole opening and a label of 64 characters.
TEST(EntriesFileTest, LongestFamilyEntryFits) {
  const std::string longest = "lookup:a=12,b=0,c=0,table=" + std::string(4096, 'D') +
                              ",open=" + std::string(12, 'C') + ",name=" + std::string(64, 'x');
  const temporary_file file("tft\n" + longest + "  # the longest\nalld\n");
  std::string refusal;
  const entry_list entries = read(file.path(), refusal, true);
  EXPECT_EQ("", refusal);
  // Compared whole, not printed: 4200 characters would bury the failure.
  EXPECT_TRUE((entry_list{"tft", longest, "alld"}) == entries) << entries.size() << " entries";
}

TEST(EntriesFileTest, UnreadableFiles) {
  const temporary_file file;
  const std::string& directory = file.directory();
  std::string refusal;
  read(directory + "/missing", refusal);
  EXPECT_EQ("cannot read \"" + directory + "/missing\": No such file or directory", refusal);
  read(directory, refusal);
  EXPECT_EQ("cannot read \"" + directory + "\": Is a directory", refusal);
  read(file.path() + "/x", refusal);
  EXPECT_EQ("cannot read \"" + file.path() + "/x\": Not a directory", refusal);
  read(directory + "/missing/entries", refusal);
  EXPECT_EQ("cannot read \"" + directory + "/missing/entries\": No such file or directory", refusal);
  // The name is quoted with its control characters escaped.
  read(directory + "/a\nb", refusal);
  EXPECT_EQ("cannot read \"" + directory + "/a\\nb\": No such file or directory", refusal);
  read("", refusal);
  EXPECT_EQ("cannot read \"\": No such file or directory", refusal);
}

// "-" is standard input, named so in the messages.
TEST(EntriesFileTest, StandardInput) {
  const temporary_file file("tft\n# comment\npavlov\nbogus\n");
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_LE(0, saved);
  const int fd = ::open(file.path().c_str(), O_RDONLY);
  ASSERT_LE(0, fd);
  ASSERT_EQ(STDIN_FILENO, ::dup2(fd, STDIN_FILENO));
  ::close(fd);
  std::string refusal;
  const entry_list entries = read("-", refusal, true);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ((entry_list{"tft", "pavlov"}), entries);
  EXPECT_EQ("standard input:4: unknown strategy \"bogus\"" + known_names, refusal);
}

}  // namespace
}  // namespace dilemma
