// Tests for research/shard_file: the envelope of a shard file, its
// checksum, and the refusals of a merge's collection of shards.

#include "research/cli/shard_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dilemma {
namespace {

// Writes small shards with format_shard_document, reads them back with parse_shard_document, and
// expects altered, foreign or too deeply nested text to end in a shard_error with one exact
// message. document_of supplies the shards; the tests then edit the formatted text or admit the
// shards to a shard_collection. The message_of helpers turn a thrown shard_error into its text and
// acceptance into an empty string, so one table can hold both outcomes. Messages are compared word
// for word, so rewording one in the reader means changing the tables here. The last test reads
// real paths through read_whole_file.
constexpr const char* program = "dilemma-tournament";
constexpr const char* version = "1.0.0";

using shard_json = nlohmann::ordered_json;

// Shards made with the same seed carry the same run text, so they count as parts of one run;
// another seed makes another run. The data is the same for all of them.
shard_document document_of(uint64_t shard, uint64_t shards, uint64_t seed = 7) {
  shard_document document;
  document.shard = shard;
  document.shards = shards;
  // ordered_json keeps the members in the order given and dump() writes no blanks, so the text
  // holds exactly "seed":7, which later tests search for and replace.
  document.run = shard_json{{"entries", {"tft", "alld"}}, {"seed", seed}, {"noise", 0.1}}.dump();
  document.data = shard_json{{"numbers", {1, 2, 3}}, {"mean", 2.0 / 3.0}}.dump();
  return document;
}

// Catches shard_error alone: an exception of the JSON library that escaped the parser would fail
// the test instead of passing for a refusal.
std::string message_of_parse(const std::string& text) {
  try {
    parse_shard_document(text, program, version);
  } catch (const shard_error& error) {
    return error.what();
  }
  return "";
}

TEST(ShardFileTest, ADocumentReadsBackAsWritten) {
  const shard_document written = document_of(3, 4);
  const std::string text = format_shard_document(program, version, written);
  EXPECT_EQ('\n', text.back());
  const shard_document read = parse_shard_document(text, program, version);
  EXPECT_EQ(3u, read.shard);
  EXPECT_EQ(4u, read.shards);
  // Compared as text, not as JSON values: run and data must return with the same order of members
  // and the same spelling of numbers.
  EXPECT_EQ(written.run, read.run);
  EXPECT_EQ(written.data, read.data);
  // A double comes back bit for bit.
  EXPECT_EQ(2.0 / 3.0, shard_json::parse(read.data)["mean"].get<double>());
}

// Each damage or mismatch is refused with a message saying what it is.
TEST(ShardFileTest, DamagedOrForeignDocumentsAreRefused) {
  const std::string good = format_shard_document(program, version, document_of(2, 4));
  // Edits the finished text and so leaves the old checksum in place. A search text that is not
  // found is reported here, since an unchanged document would otherwise be tested in place of the
  // damaged one.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  shard_document listed = document_of(2, 4);
  listed.data = "[1,2,3]";
  // Goes through the formatter instead of an edit of the text, so the checksum is made for the
  // list and the refusal is about the kind of data, not about a mismatch.
  const std::string list_data = format_shard_document(program, version, listed);
  struct refusal {
    const char* what;
    std::string text;
    const char* message;
  };
  // Several edits break the checksum as well, yet expect a more telling message: the program,
  // layout, version and shard range must be judged before the checksum. With "shard":5 of 4, the
  // range is named and not the mismatch. The searched "shard":2 includes the closing quote and so
  // cannot match inside "shards":4.
  const std::vector<refusal> cases = {
      {"empty", "", "damaged shard file: not JSON"},
      {"truncated", good.substr(0, good.size() / 2), "damaged shard file: not JSON"},
      {"a list", "[1,2]", "damaged shard file: not a JSON object"},
      {"another program", replaced("dilemma-tournament", "dilemma-evolve"),
       "not a shard file of dilemma-tournament"},
      {"a report", R"({"program":"dilemma-tournament","version":"1.0.0"})",
       "not a shard file of dilemma-tournament"},
      {"another layout", replaced("\"shard_format\":1", "\"shard_format\":2"),
       "a shard file of another layout than this dilemma-tournament reads"},
      {"another version", replaced("\"1.0.0\"", "\"0.9.0\""),
       "written by dilemma-tournament 0.9.0, this is 1.0.0"},
      {"shard 0", replaced("\"shard\":2", "\"shard\":0"),
       "damaged shard file: \"shard\" is not a whole number from 1 to 4"},
      {"shard beyond the count", replaced("\"shard\":2", "\"shard\":5"),
       "damaged shard file: \"shard\" is not a whole number from 1 to 4"},
      {"no shards", replaced("\"shards\":4", "\"shards\":0"),
       "damaged shard file: \"shards\" is not a whole number from 1 to 1000000"},
      {"negative shard", replaced("\"shard\":2", "\"shard\":-2"),
       "damaged shard file: \"shard\" is not a whole number from 1 to 4"},
      {"a changed number", replaced("[1,2,3]", "[1,2,4]"),
       "damaged shard file: the checksum does not match its content"},
      {"a changed setting", replaced("\"seed\":7", "\"seed\":8"),
       "damaged shard file: the checksum does not match its content"},
      {"no checksum", replaced("\"checksum\"", "\"checksun\""),
       "damaged shard file: no \"checksum\""},
      {"data not an object", list_data, "damaged shard file: \"data\" is not an object"},
  };
  // message is a char pointer but the other side is a std::string, so EXPECT_EQ compares the
  // characters and not addresses.
  for (const refusal& c : cases) EXPECT_EQ(c.message, message_of_parse(c.text)) << c.what;
}

// Lists and objects deeper than a shard file nests them are refused
// before anything recurses over them, however deep.
TEST(ShardFileTest, NestingDeeperThanTheLayoutIsRefused) {
  // 70000 opening brackets and as many closing ones: valid JSON, but a parser or destructor that
  // called itself once per level could run out of stack.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  const std::string good = format_shard_document(program, version, document_of(2, 4));
  // Formats the document anew, so the checksum fits the data and nesting is left as the reason to
  // refuse. It suits shallow data; the 70000 levels are spliced into finished text by replaced
  // instead.
  auto with_data = [](const shard_json& data) {
    shard_document document = document_of(2, 4);
    document.data = data.dump();
    return format_shard_document(program, version, document);
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    // If the searched text is missing, find gives npos and replace throws std::out_of_range, which
    // fails the test.
    return text.replace(text.find(from), from.size(), to);
  };
  const std::string too_deep = "damaged shard file: nested deeper than a shard file";
  // Inside the data object, lists may nest two deep: [[1,2],[3,4]] passes, [[[1],2]] does not. An
  // object below data is refused at any place tried here, both as a member and within a list. For
  // a report, being foreign is named before its depth; brackets that never close are not JSON at
  // all.
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"lists of lists in data", with_data({{"pairs", {{1, 2}, {3, 4}}}}), ""},
      {"lists three deep in data", with_data({{"pairs", {{{1}, 2}}}}), too_deep},
      {"an object in data", with_data({{"inner", {{"a", 1}}}}), too_deep},
      {"an object in a list", with_data({{"pairs", {{{"a", 1}}}}}), too_deep},
      {"70000 lists in data", replaced("[1,2,3]", deep), too_deep},
      {"70000 lists in run", replaced("\"seed\":7", "\"seed\":" + deep), too_deep},
      {"70000 lists in a report", R"({"program":"a report","x":)" + deep + "}",
       "not a shard file of dilemma-tournament"},
      {"70000 lists, not JSON", deep.substr(0, 70000), "damaged shard file: not JSON"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message, message_of_parse(c.text)) << c.what;
    try {
      // The header reader must give the same verdict as the full one, even where the nesting lies
      // in data, which it does not return.
      parse_shard_header(c.text, program, version);
      // Reached when nothing was thrown, which is right just for the case whose expected message
      // is empty.
      EXPECT_TRUE(c.message.empty()) << c.what << ": the header was taken";
    } catch (const shard_error& error) {
      EXPECT_EQ(c.message, error.what()) << c.what;
    }
  }
}

// The header is read without "data", wherever it stands; the whole
// document reads the same whatever the order of its members.
TEST(ShardFileTest, TheHeaderIsReadWithoutTheData) {
  const shard_document written = document_of(1, 2);
  const std::string text = format_shard_document(program, version, written);
  const size_t data_at = text.find(",\"data\":");
  const size_t checksum_at = text.find(",\"checksum\":");
  // Moves data to the front by cutting at the two commas. From {"a":1,"data":{},"checksum":"c"} it
  // makes {"data":{},"a":1,"checksum":"c"}. The checksum is carried over unchanged, so it must not
  // depend on where data stands.
  const std::string data_first = "{" + text.substr(data_at + 1, checksum_at - data_at - 1) + "," +
                                 text.substr(1, data_at - 1) + text.substr(checksum_at);
  for (const std::string& shown : {text, data_first}) {
    const shard_document header = parse_shard_header(shown, program, version);
    EXPECT_EQ(written.run, header.run);
    // The header leaves data empty although the text has it, in both orders.
    EXPECT_TRUE(header.data.empty());
    EXPECT_EQ(2u, header.shards);
    EXPECT_EQ(written.data, parse_shard_document(shown, program, version).data);
  }
}

TEST(ShardFileTest, TheLimitIsTwiceTheLargestFileAndRoomForBlanks) {
  shard_document header = document_of(1, 1);
  header.run = R"({"seed":7})";  // 10 bytes
  // Traced: 256 + 10 + 1000 = 1266, doubled 2532, plus 65536 gives 68068. The length of run
  // counts, so a longer run raises the limit.
  EXPECT_EQ(2 * (256 + 10 + 1000) + 65536u, shard_file_limit(header, 1000));
  EXPECT_EQ(2 * (256 + 10) + 65536u, shard_file_limit(header, 0));
  // Half the maximum, doubled, already reaches it, and the other terms push the sum beyond: the
  // result is capped at max_shard_file_bytes.
  EXPECT_EQ(max_shard_file_bytes, shard_file_limit(header, max_shard_file_bytes / 2));
  // Adding to or doubling UINT64_MAX would wrap round to a small number, so the cap has to be
  // decided without that overflow.
  EXPECT_EQ(max_shard_file_bytes, shard_file_limit(header, UINT64_MAX));
}

// Admits the files in the order given and stops at the first refusal. The order matters for the
// expected text, since a message about two files names the earlier one as well as the later.
std::string message_of_admitting(const std::vector<std::pair<std::string, shard_document>>& files,
                                 bool check_complete) {
  shard_collection collection;
  try {
    for (const auto& [path, document] : files) collection.admit(path, document);
    if (check_complete) collection.check_complete();
  } catch (const shard_error& error) {
    return error.what();
  }
  return "";
}

TEST(ShardFileTest, TheCollectionRefusesWhatIsNotOneWholeRun) {
  // The same settings in other words: JSON's 7.0 is its 7.
  shard_document spelt_otherwise = document_of(2, 2);
  const std::string seven = "\"seed\":7";
  // The run now says "seed":7.0. Comparing the runs as text would call this another run; they have
  // to be compared as JSON values.
  spelt_otherwise.run.replace(spelt_otherwise.run.find(seven), seven.size(), seven + ".0");
  struct collection_case {
    const char* what;
    std::vector<std::pair<std::string, shard_document>> files;
    const char* message;
  };
  // With shards 1 and 3 of 4, both 2 and 4 are missing and the lowest is named. A clash is found
  // while admitting, before completeness is asked: the two files that are both shard 1 of 2 are
  // reported as such, not as lacking shard 2. Paths are quoted with a line break escaped, which
  // keeps the message on one line.
  const std::vector<collection_case> cases = {
      {"complete, in any order",
       {{"c", document_of(3, 3)}, {"a", document_of(1, 3)}, {"b", document_of(2, 3)}},
       ""},
      {"one shard of one", {{"a", document_of(1, 1)}}, ""},
      {"the first missing",
       {{"a", document_of(1, 4)}, {"c", document_of(3, 4)}},
       "shard 2 of 4 is missing"},
      {"the last missing",
       {{"a", document_of(1, 3)}, {"b", document_of(2, 3)}},
       "shard 3 of 3 is missing"},
      {"twice",
       {{"a", document_of(1, 2)}, {"b", document_of(2, 2)}, {"b2", document_of(2, 2)}},
       "\"b\" and \"b2\" are both shard 2 of 2"},
      {"the same settings spelt otherwise",
       {{"a", document_of(1, 2)}, {"b", spelt_otherwise}},
       ""},
      {"another seed",
       {{"a", document_of(1, 2)}, {"b", document_of(2, 2, 8)}},
       "\"b\" is a shard of another run than \"a\": \"seed\" differs"},
      {"another count",
       {{"a", document_of(1, 2)}, {"b", document_of(2, 3)}},
       "\"b\" is shard 2 of 3, \"a\" one of 2: not the same run"},
      {"a path with a line break",
       {{"a\nb", document_of(1, 2)}, {"c", document_of(1, 2)}},
       "\"a\\nb\" and \"c\" are both shard 1 of 2"},
  };
  for (const collection_case& c : cases) {
    EXPECT_EQ(c.message, message_of_admitting(c.files, true)) << c.what;
  }
}

TEST(ShardFileTest, UnreadableFilesSayWhy) {
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"/nonexistent/shard.json", "cannot be read: No such file or directory"},
      {"/", "cannot be read: Is a directory"},
  };
  // The reason after the colon is the system's text for the error. A directory can be opened for
  // reading on Linux, so for "/" the failure may come as late as the first read.
  for (const auto& c : cases) {
    try {
      read_whole_file(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const shard_error& error) {
      // Both sides are char pointers here, so EXPECT_STREQ is needed to compare their characters.
      EXPECT_STREQ(c.message, error.what()) << c.path;
    }
  }
  // A writable array, because mkstemp puts the name it chose in place of the six X.
  char path[] = "/tmp/shard_file_test.XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string text(200000, 'x');  // more than one read
  ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
  close(fd);
  EXPECT_EQ(text, read_whole_file(path));
  // The limit is inclusive: a file of exactly that many bytes is read, and one byte less in the
  // limit, as in the table below, refuses it.
  EXPECT_EQ(text, read_whole_file(path, text.size()));
  const struct {
    const char* path;
    uint64_t limit;
  } too_large[] = {
      {path, text.size() - 1},   // known from its size before it is read
      {"/dev/zero", 1000000},    // endless: stops at the limit
  };
  for (const auto& c : too_large) {
    try {
      read_whole_file(c.path, c.limit);
      ADD_FAILURE() << c.path << " was read";
    } catch (const shard_error& error) {
      EXPECT_EQ("larger than the " + std::to_string(c.limit) + " bytes a shard file may have",
                error.what())
          << c.path;
    }
  }
  std::remove(path);
}

}  // namespace
}  // namespace dilemma
