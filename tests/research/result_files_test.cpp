// Tests for research/result_files: the result files are replaced all or
// none, their paths are checked before anything is created, and no two
// options may name the same file, nor a result an input.

#include "research/cli/result_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "research/setup/usage_error.h"
#include "tests/support/scratch_directory_test.h"

namespace dilemma {
namespace {

// Runs result_files on real files in a scratch directory and judges it by what is left on disk. A
// test seeds files with put(), constructs result_files from pairs of option and path, hands over
// text with write(), which picks a request by its position in the list, and finishes with
// commit(). Both calls return an error text, empty on success, while the constructor refuses bad
// requests by throwing usage_error. The inner braces in the tests end the object's life, so the
// checks after them also cover what its destructor cleans up. Tests of the constructor's verdict
// alone go through refusal().
class ResultFilesTest : public test_support::scratch_directory_test {
 protected:
  // The usage error a set of requests is refused with; empty if accepted.
  static std::string refusal(const std::vector<result_request>& requests,
                             const std::vector<input_file>& inputs = {}) {
    try {
      // Construction alone makes the checks. The object dies at the end of the try block without a
      // commit, so even an accepted set must leave the directory unchanged, which callers check
      // with entries().
      result_files files(requests, inputs);
    } catch (const usage_error& error) {
      return error.what();
    }
    return "";
  }

};

TEST_F(ResultFilesTest, CommitReplacesWholeFilesAndKeepsTheirMode) {
  put("old.csv", "precious\n");
  ::chmod(path("old.csv").c_str(), 0640);
  {
    result_files files({{"--csv", path("old.csv")}, {"--svg", path("new.svg")}});
    EXPECT_EQ("", files.write(0, "row,"));
    // A second write to the same request appends: "row," and "column\n" end up as one line.
    EXPECT_EQ("", files.write(0, "column\n"));
    EXPECT_EQ("", files.write(1, "<svg/>\n"));
    // Nothing reaches the targets before the commit.
    EXPECT_EQ("precious\n", contents("old.csv"));
    // One old file plus two temporaries make 3; new.svg itself does not exist yet.
    EXPECT_EQ(3u, entries().size()) << "old.csv and a temporary file beside each target";
    EXPECT_EQ("", files.commit(0));
  }
  EXPECT_EQ("row,column\n", contents("old.csv"));
  EXPECT_EQ("<svg/>\n", contents("new.svg"));
  EXPECT_EQ((std::set<std::string>{"old.csv", "new.svg"}), entries());
  struct stat status;
  ASSERT_EQ(0, ::stat(path("old.csv").c_str(), &status));
  // The mask drops the file type bits. 0640 is neither the 0600 of mkstemp() nor the 0644 usual
  // for new files, so a mode that was not carried over shows.
  EXPECT_EQ(0640u, status.st_mode & 07777);
}

TEST_F(ResultFilesTest, WithoutCommitNothingChangesAndNothingStays) {
  put("old.csv", "precious\n");
  {
    result_files files({{"--csv", path("old.csv")}, {"--svg", path("new.svg")}});
    // Request 1 gets no text at all, yet its temporary file has to go as well when the scope ends
    // without a commit.
    EXPECT_EQ("", files.write(0, "half a"));
  }
  EXPECT_EQ("precious\n", contents("old.csv"));
  EXPECT_EQ(std::set<std::string>{"old.csv"}, entries());
}

TEST_F(ResultFilesTest, RefusedPathsLeaveEverythingAsItWas) {
  put("old.csv", "precious\n");
  ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
  const std::string missing = path("missing/x.svg");
  static const struct {
    const char* second;  // beside --csv old.csv
    // @ stands for the scratch directory and its slash, which are known only at run time.
    const char* message;
  } cases[] = {
      {"missing/x.svg", "cannot create \"@missing/x.svg\": No such file or directory"},
      {"old.csv/x.svg", "cannot create \"@old.csv/x.svg\": Not a directory"},
      {"sub", "cannot create \"@sub\": Is a directory"},
      {"sub/", "cannot create \"@sub/\": Is a directory"},
      {"old.csv", "--csv \"@old.csv\" and --svg \"@old.csv\" name the same file"},
      {"./old.csv", "--csv \"@old.csv\" and --svg \"@./old.csv\" name the same file"},
      {"sub/../old.csv", "--csv \"@old.csv\" and --svg \"@sub/../old.csv\" name the same file"},
  };
  for (const auto& c : cases) {
    std::string expected = c.message;
    // Messages may hold two @, so the loop runs until none is left. It searches from the front
    // each time and so needs a dir_ without an @.
    for (size_t at; (at = expected.find('@')) != std::string::npos;) {
      expected.replace(at, 1, dir_ + "/");
    }
    EXPECT_EQ(expected, refusal({{"--csv", path("old.csv")}, {"--svg", path(c.second)}}))
        << c.second;
    EXPECT_EQ("precious\n", contents("old.csv")) << c.second;
    // The cases share one directory, so a leftover of one case would also disturb those after it.
    EXPECT_EQ((std::set<std::string>{"old.csv", "sub"}), entries()) << c.second;
  }
}

TEST_F(ResultFilesTest, SameFileByLinkOrNotYetExisting) {
  put("old.csv", "precious\n");
  // The link's text is relative to the directory it lies in, not to the working directory.
  ASSERT_EQ(0, ::symlink("old.csv", path("soft").c_str()));
  // A hard link has a path of its own with nothing in it to resolve, so only the identity of the
  // file shows that both names are one.
  ASSERT_EQ(0, ::link(path("old.csv").c_str(), path("hard").c_str()));
  ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
  EXPECT_NE("", refusal({{"--csv", path("old.csv")}, {"--svg", path("soft")}}));
  EXPECT_NE("", refusal({{"--csv", path("hard")}, {"--svg", path("old.csv")}}));
  // Neither path exists, so there is no file to compare; the match has to come from the directory,
  // as sub/.. leads back to it, and the last name.
  EXPECT_EQ("--csv \"" + path("new") + "\" and --svg \"" + path("sub/../new") +
                "\" name the same file",
            refusal({{"--csv", path("new")}, {"--svg", path("sub/../new")}}));
  // The same last name in two directories makes two files.
  EXPECT_EQ("", refusal({{"--csv", path("new")}, {"--svg", path("sub/new")}}));
  EXPECT_EQ((std::set<std::string>{"old.csv", "soft", "hard", "sub"}), entries());
}

TEST_F(ResultFilesTest, ALinkKeepsPointingAtTheReplacedFile) {
  put("old.csv", "precious\n");
  ASSERT_EQ(0, ::symlink("old.csv", path("link.csv").c_str()));
  {
    result_files files(std::vector<result_request>{{"--csv", path("link.csv")}});
    EXPECT_EQ("", files.write(0, "new\n"));
    EXPECT_EQ("", files.commit(0));
  }
  struct stat status;
  // lstat() looks at the link itself; stat() would follow it and report the regular file behind
  // it.
  ASSERT_EQ(0, ::lstat(path("link.csv").c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ("new\n", contents("old.csv"));
  EXPECT_EQ((std::set<std::string>{"old.csv", "link.csv"}), entries());
}

TEST_F(ResultFilesTest, ADeviceIsWrittenNotReplaced) {
  {
    result_files files(std::vector<result_request>{{"--csv", "/dev/null"}});
    EXPECT_EQ("", files.write(0, "discarded\n"));
    EXPECT_EQ("", files.commit(0));
  }
  struct stat status;
  ASSERT_EQ(0, ::stat("/dev/null", &status));
  // A rename onto the path would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // A device that refuses the text: nothing else is replaced either.
  put("old.csv", "precious\n");
  {
    result_files files({{"--csv", path("old.csv")}, {"--svg", "/dev/full"}});
    EXPECT_EQ("", files.write(0, "new\n"));
    // The text is accepted here although /dev/full refuses all writes with ENOSPC; the refusal
    // surfaces at commit().
    EXPECT_EQ("", files.write(1, "<svg/>\n"));
    EXPECT_EQ("cannot write \"/dev/full\": No space left on device", files.commit(0));
  }
  EXPECT_EQ("precious\n", contents("old.csv"));
  EXPECT_EQ(std::set<std::string>{"old.csv"}, entries());
}

TEST_F(ResultFilesTest, ANameOfAnInputIsRefused) {
  put("list", "tft\n");
  put("a.json", "{}\n");
  ASSERT_EQ(0, ::symlink("list", path("soft").c_str()));
  ASSERT_EQ(0, ::link(path("a.json").c_str(), path("hard").c_str()));
  const std::vector<input_file> inputs = {{"entries file", path("list")},
                                          {"shard file", path("a.json")},
                                          {"entries file", path("missing")},
                                          {"shard file", "/dev/null"}};
  static const struct {
    const char* result;
    const char* message;  // @ for the directory
  } cases[] = {
      {"list", "--csv \"@list\" would overwrite the entries file \"@list\""},
      {"soft", "--csv \"@soft\" would overwrite the entries file \"@list\""},
      {"hard", "--csv \"@hard\" would overwrite the shard file \"@a.json\""},
      {"./a.json", "--csv \"@./a.json\" would overwrite the shard file \"@a.json\""},
      // An input that is missing or no regular file holds nothing to lose.
      {"missing", ""},
  };
  for (const auto& c : cases) {
    std::string expected = c.message;
    for (size_t at; (at = expected.find('@')) != std::string::npos;) {
      expected.replace(at, 1, dir_ + "/");
    }
    // The message names the input by the path it was given, not by the result's spelling: "soft"
    // is reported as overwriting "list".
    EXPECT_EQ(expected, refusal({{"--csv", path(c.result)}}, inputs)) << c.result;
    EXPECT_EQ("tft\n", contents("list")) << c.result;
    EXPECT_EQ((std::set<std::string>{"list", "a.json", "soft", "hard"}), entries()) << c.result;
  }
  // /dev/null is among the inputs too, but as a device it may be both read and written.
  EXPECT_EQ("", refusal({{"--csv", "/dev/null"}}, inputs));
}

TEST_F(ResultFilesTest, NamesOfStandardOutput) {
  EXPECT_TRUE(names_standard_output("-"));
  EXPECT_TRUE(names_standard_output("/dev/stdout"));
  EXPECT_TRUE(names_standard_output("/proc/self/fd/1"));
  put("file", "");
  EXPECT_FALSE(names_standard_output(path("file")));
  // A path that does not exist gives a plain false, not an error.
  EXPECT_FALSE(names_standard_output(path("missing")));
  EXPECT_FALSE(names_standard_output(""));
}

TEST_F(ResultFilesTest, ADanglingLinkGetsTheFileItNames) {
  // named.csv does not exist yet, so the result has to be created under that name, with the link
  // left in place.
  ASSERT_EQ(0, ::symlink("named.csv", path("link.csv").c_str()));
  {
    result_files files(std::vector<result_request>{{"--csv", path("link.csv")}});
    EXPECT_EQ("", files.write(0, "new\n"));
    EXPECT_EQ("", files.commit(0));
  }
  struct stat status;
  ASSERT_EQ(0, ::lstat(path("link.csv").c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ("new\n", contents("named.csv"));
  EXPECT_EQ((std::set<std::string>{"named.csv", "link.csv"}), entries());
}

// A rename that fails after another succeeded: the replaced file is put
// back, the new one removed, and no temporary or backup file stays.
TEST_F(ResultFilesTest, AFailedRenamePutsBackWhatWasReplaced) {
  put("old.csv", "precious\n");
  {
    result_files files({{"--csv", path("old.csv")},
                        {"--json", path("new.json")},
                        {"--svg", path("new.svg")}});
    EXPECT_EQ("", files.write(0, "new\n"));
    EXPECT_EQ("", files.write(1, "{}\n"));
    EXPECT_EQ("", files.write(2, "<svg/>\n"));
    for (const std::string& name : entries()) {
      // Temporary files are named after their target, with a dot before and after it; rfind() at
      // position 0 tests for that prefix. Removing this one makes only the last request's rename
      // fail, after its text was written without error.
      if (name.rfind(".new.svg.", 0) == 0) ::unlink(path(name).c_str());
    }
    EXPECT_EQ("cannot replace \"" + path("new.svg") + "\": No such file or directory",
              files.commit(0));
  }
  EXPECT_EQ("precious\n", contents("old.csv"));
  // new.json is absent too: it had no earlier version to put back, so undoing it means removing
  // it.
  EXPECT_EQ(std::set<std::string>{"old.csv"}, entries());
}

TEST_F(ResultFilesTest, ATargetWhoseDirectoryMovedReplacesNothing) {
  put("old.csv", "precious\n");
  ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
  put("sub/old.svg", "<svg>precious</svg>\n");
  {
    result_files files({{"--csv", path("old.csv")}, {"--svg", path("sub/old.svg")}});
    EXPECT_EQ("", files.write(0, "new\n"));
    EXPECT_EQ("", files.write(1, "<svg/>\n"));
    ASSERT_EQ(0, ::rename(path("sub").c_str(), path("moved").c_str()));
    // With a new directory under the old name the path resolves again, so finding a directory
    // there is not enough: it has to be the one that was there at construction.
    ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
    EXPECT_EQ("cannot replace \"" + path("sub/old.svg") + "\": its directory was moved or removed",
              files.commit(0));
  }
  EXPECT_EQ("precious\n", contents("old.csv"));
  EXPECT_EQ("<svg>precious</svg>\n", contents("moved/old.svg"));
  EXPECT_EQ((std::set<std::string>{"old.csv", "sub", "moved"}), entries());
  // The temporary file made beside old.svg moved along with the directory, and must be removed
  // there although its old path no longer leads to it.
  EXPECT_EQ(std::set<std::string>{"old.svg"}, entries("moved"));
  EXPECT_EQ(std::set<std::string>{}, entries("sub"));
}

}  // namespace
}  // namespace dilemma
