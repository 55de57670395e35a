// Tests for research/staged_directory: a new result directory refuses any
// path that names something, fills a hidden staging directory beside its
// target and appears whole at commit, never over something that appeared
// meanwhile; with the result files, files and directories appear all or
// none; an interrupted run leaves no staging directory.

#include "research/cli/staged_directory.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "research/cli/interruption.h"
#include "research/cli/result_files.h"
#include "research/setup/usage_error.h"
#include "tests/support/scratch_directory_test.h"

namespace dilemma {
namespace {

// Drives staged_directory, alone and together with result_files, against a real scratch directory
// and checks both the returned messages and what is left on disk. A directory is filled through
// add and appears under its name at commit; tests put the objects in inner blocks so that their
// destructors have run before the leftovers are counted. Refusals by a constructor arrive as
// usage_error, which the two refusal helpers turn into text, while add, write and commit return
// their message, empty on success. The tables write @ for the scratch directory, since its path is
// known only at run time, and placed fills it in.
class StagedDirectoryTest : public test_support::scratch_directory_test {
 protected:
  // The usage error `path` is refused with; empty if accepted.
  static std::string refusal(const std::string& path) {
    try {
      // An accepted path gives an object that is destroyed at once without a commit, so asking
      // leaves nothing behind.
      staged_directory frames("--frames", path);
    } catch (const usage_error& error) {
      return error.what();
    }
    return "";
  }

  // The usage error result files beside new directories are refused with.
  static std::string refusal(const std::vector<result_request>& files,
                             const std::vector<result_request>& directories) {
    try {
      result_files checked(files, {}, directories);
    } catch (const usage_error& error) {
      return error.what();
    }
    return "";
  }

  // `message` with each @ replaced by the test's directory and a slash.
  std::string placed(std::string message) const {
    // Starts again from the front after each replacement, so dir_ must not contain an @ itself or
    // the loop would not end. With dir_ "/tmp/x", "@sub/../out" becomes "/tmp/x/sub/../out".
    for (size_t at; (at = message.find('@')) != std::string::npos;) {
      message.replace(at, 1, dir_ + "/");
    }
    return message;
  }

};

TEST_F(StagedDirectoryTest, PathsThatNameSomethingOrLeadNowhereAreRefused) {
  put("file", "precious\n");
  ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
  // The link's target does not exist. A check that follows links would find nothing there and take
  // the name as free, though the link itself occupies it.
  ASSERT_EQ(0, ::symlink("nowhere", path("dangling").c_str()));
  ASSERT_EQ(0, ::symlink("sub", path("to_sub").c_str()));
  // A trailing slash stays in the message as the user typed it. Where the parent is at fault, the
  // system's reason is shown: a file as parent gives "Not a directory", a dangling link as parent
  // "No such file or directory".
  static const struct {
    const char* path;  // @ for the test's directory
    const char* message;
  } cases[] = {
      {"@file", "--frames \"@file\" exists: give the name of a new directory"},
      {"@sub", "--frames \"@sub\" exists: give the name of a new directory"},
      {"@sub/", "--frames \"@sub/\" exists: give the name of a new directory"},
      {"@dangling", "--frames \"@dangling\" exists: give the name of a new directory"},
      {"@to_sub", "--frames \"@to_sub\" exists: give the name of a new directory"},
      {"@missing/out",
       "cannot create the directory \"@missing/out\" of --frames: No such file or directory"},
      {"@file/out", "cannot create the directory \"@file/out\" of --frames: Not a directory"},
      {"@dangling/out",
       "cannot create the directory \"@dangling/out\" of --frames: No such file or directory"},
      {"-", "--frames \"-\": a directory cannot go to standard output"},
      {"", "cannot create the directory \"\" of --frames: No such file or directory"},
  };
  // Taken once before the cases: a refusal must neither leave a staging directory nor touch what
  // was there, and sub and file are looked into as well.
  const std::set<std::string> before = entries();
  for (const auto& c : cases) {
    EXPECT_EQ(placed(c.message), refusal(placed(c.path))) << c.path;
    EXPECT_EQ(before, entries()) << c.path;
    EXPECT_EQ(std::set<std::string>{}, entries("sub")) << c.path;
    EXPECT_EQ("precious\n", contents("file")) << c.path;
  }
}

TEST_F(StagedDirectoryTest, ADirectoryThatCannotBeWrittenInIsRefused) {
  // Root is not bound by permission bits, so the directory below would be writable and the
  // expected refusal would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in any directory";
  // Mode 0555 lets the directory be listed and entered but not written in, so creating anything
  // beside the target fails.
  ASSERT_EQ(0, ::mkdir(path("locked").c_str(), 0555));
  EXPECT_EQ("cannot create the directory \"" + path("locked/out") +
                "\" of --frames: Permission denied",
            refusal(path("locked/out")));
  EXPECT_EQ(std::set<std::string>{}, entries("locked"));
}

TEST_F(StagedDirectoryTest, CommitMakesTheDirectoryWithExactlyItsFiles) {
  // The length is given because the text holds NUL bytes: without it the string would end before
  // the ninth byte. The comparison further down then shows that add writes all 16.
  const std::string image("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // 3 MiB, so that the content is unlikely to pass in a single small write.
  const std::string large(3 << 20, 'x');
  // Set before the object is made, so it covers both the making of the directory and the commit;
  // the old mask is put back after the block for the tests that follow.
  const mode_t mask = ::umask(027);
  {
    // The trailing slash must not become part of the name: the staging directory is still .frames.
    // with a suffix, and the result is frames.
    staged_directory frames("--frames", path("frames/"));
    EXPECT_EQ("", frames.add("generation-000000.png", image));
    EXPECT_EQ("", frames.add("generation-000010.png", large));
    EXPECT_EQ("", frames.add("empty", ""));
    // Meanwhile only a hidden staging directory is beside the target.
    const std::set<std::string> staging = entries();
    // An ASSERT, since the next line dereferences begin(), which an empty set does not allow.
    ASSERT_EQ(1u, staging.size());
    EXPECT_EQ(".frames.", staging.begin()->substr(0, 8));
    // The object is destroyed right after this, and the checks below show that its destructor
    // leaves a committed directory alone.
    EXPECT_EQ("", frames.commit());
  }
  ::umask(mask);
  EXPECT_EQ(std::set<std::string>{"frames"}, entries());
  EXPECT_EQ((std::set<std::string>{"generation-000000.png", "generation-000010.png", "empty"}),
            entries("frames"));
  EXPECT_EQ(image, contents("frames/generation-000000.png"));
  EXPECT_EQ(large, contents("frames/generation-000010.png"));
  EXPECT_EQ("", contents("frames/empty"));
  struct stat status;
  // lstat does not follow links, so a link to a directory would not pass for the directory itself.
  ASSERT_EQ(0, ::lstat(path("frames").c_str(), &status));
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // 0777 without the bits of 027 is 0750. The mask 07777 also takes in the set-id and sticky bits,
  // which must be clear.
  EXPECT_EQ(0750u, status.st_mode & 07777) << "the permissions of mkdir under the umask";
}

TEST_F(StagedDirectoryTest, WithoutCommitNothingStays) {
  {
    // No commit is called: leaving the block has to remove the staging directory together with the
    // two files in it.
    staged_directory frames("--frames", path("frames"));
    EXPECT_EQ("", frames.add("generation-000000.png", "image"));
    EXPECT_EQ("", frames.add("generation-000001.png", "image"));
  }
  EXPECT_EQ(std::set<std::string>{}, entries());
}

TEST_F(StagedDirectoryTest, NamesThatAreNotOneNewFileAreRefused) {
  ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
  staged_directory frames("--frames", path("frames"));
  ASSERT_EQ("", frames.add("a.png", "first"));
  // From inside the staging directory, "../escaped" would land in the scratch directory, so a name
  // with a slash is refused before anything is opened. "a.png" is a proper name but already taken,
  // hence the other reason.
  static const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"a.png", "File exists"},
      {"", "Invalid argument"},
      {".", "Invalid argument"},
      {"..", "Invalid argument"},
      {"../escaped", "Invalid argument"},
      {"sub/b.png", "Invalid argument"},
  };
  for (const auto& c : cases) {
    // The message names the target's path, which the user knows, and not the staging directory the
    // file really goes to.
    EXPECT_EQ("cannot write \"" + path("frames") + "/" + c.name + "\": " + c.reason,
              frames.add(c.name, "second"))
        << c.name;
  }
  // Refused names do not spoil the rest: the commit succeeds, and a.png keeps its first content.
  EXPECT_EQ("", frames.commit());
  EXPECT_EQ(std::set<std::string>{"a.png"}, entries("frames"));
  EXPECT_EQ("first", contents("frames/a.png"));
  EXPECT_EQ((std::set<std::string>{"frames", "sub"}), entries());
  EXPECT_EQ(std::set<std::string>{}, entries("sub"));
}

// Whatever takes the target's name before the commit stays as it was: the
// commit fails and the staging directory goes.
TEST_F(StagedDirectoryTest, SomethingThatAppearedAtTheTargetIsNeverReplaced) {
  // The empty directory is the hard case: a plain rename of a directory replaces an empty one
  // without an error, so the commit needs a way that fails if the name exists.
  static const struct {
    const char* kind;
    void (*make)(const std::string& target);
  } cases[] = {
      {"file", [](const std::string& target) { std::ofstream(target) << "theirs\n"; }},
      {"empty directory", [](const std::string& target) { ::mkdir(target.c_str(), 0755); }},
      {"link", [](const std::string& target) { ::symlink("nowhere", target.c_str()); }},
  };
  for (const auto& c : cases) {
    {
      staged_directory frames("--frames", path("frames"));
      EXPECT_EQ("", frames.add("generation-000000.png", "image"));
      // Done after the constructor has accepted the path, so it falls to the commit to notice.
      c.make(path("frames"));
      EXPECT_EQ("cannot create the directory \"" + path("frames") +
                    "\" of --frames: File exists",
                frames.commit())
          << c.kind;
    }
    // One entry is left, the one made by the case: the staging directory has gone with the object.
    EXPECT_EQ(std::set<std::string>{"frames"}, entries()) << c.kind;
    struct stat status;
    ASSERT_EQ(0, ::lstat(path("frames").c_str(), &status)) << c.kind;
    // Tells the kinds apart by lstat, so the link is seen as a link. The directory must still be
    // empty, without the image that was to be committed.
    if (S_ISREG(status.st_mode)) {
      EXPECT_EQ("theirs\n", contents("frames")) << c.kind;
    } else if (S_ISDIR(status.st_mode)) {
      EXPECT_EQ(std::set<std::string>{}, entries("frames")) << c.kind;
    } else {
      EXPECT_TRUE(S_ISLNK(status.st_mode)) << c.kind;
    }
    std::error_code ignored;
    // Frees the name for the next case, whose constructor would otherwise refuse it. A link is
    // removed itself, not followed.
    std::filesystem::remove_all(path("frames"), ignored);
  }
}

TEST_F(StagedDirectoryTest, FilesAndDirectoriesAppearTogether) {
  put("old.csv", "precious\n");
  {
    // Requests are later addressed by their position: write(0, ...) belongs to --csv, the first in
    // this list.
    result_files files({{"--csv", path("old.csv")}});
    staged_directory frames("--frames", path("frames"));
    staged_directory maps("--maps", path("maps"));
    EXPECT_EQ("", frames.add("generation-000000.png", "frame"));
    EXPECT_EQ("", maps.add("map.png", "map"));
    EXPECT_EQ("", files.write(0, "new\n"));
    // One call commits the file and both directories, given as pointers, so none of them calls
    // commit itself and they must live until it returns.
    EXPECT_EQ("", files.commit(0, {&frames, &maps}));
  }
  EXPECT_EQ((std::set<std::string>{"old.csv", "frames", "maps"}), entries());
  EXPECT_EQ("new\n", contents("old.csv"));
  EXPECT_EQ("frame", contents("frames/generation-000000.png"));
  EXPECT_EQ("map", contents("maps/map.png"));
}

// Each way the joint commit can fail: the files stay as they were and no
// directory, staging directory or temporary file is left.
TEST_F(StagedDirectoryTest, AFailedCommitLeavesNoDirectoryAndNoReplacedFile) {
  // In each case arrange runs after everything is staged and before the commit, so the failure
  // strikes inside the commit. left is what the scratch directory must hold afterwards: old.csv,
  // and maps where the case itself made it.
  static const struct {
    const char* failure;
    const char* svg;  // @ for the test's directory
    void (*arrange)(const std::string& dir);
    const char* message;
    std::set<std::string> left;
  } cases[] = {
      // A file's rename fails after the directories were placed.
      {"file rename", "@new.svg",
       [](const std::string& dir) {
         for (const auto& entry : std::filesystem::directory_iterator(dir)) {
           // rfind with position 0 tests for a prefix. Removing the hidden temporary file of
           // new.svg leaves its rename without a source, which gives "No such file or directory".
           if (entry.path().filename().string().rfind(".new.svg.", 0) == 0) {
             std::filesystem::remove(entry.path());
           }
         }
       },
       "cannot replace \"@new.svg\": No such file or directory", {"old.csv"}},
      // The second directory's name was taken after the first was placed.
      {"second directory", "@new.svg",
       [](const std::string& dir) { ::mkdir((dir + "/maps").c_str(), 0755); },
       "cannot create the directory \"@maps\" of --maps: File exists", {"old.csv", "maps"}},
      // A device that refuses its text fails the commit before any rename.
      {"device", "/dev/full", [](const std::string&) {},
       "cannot write \"/dev/full\": No space left on device", {"old.csv"}},
  };
  for (const auto& c : cases) {
    // Written anew for each case, so that one case's outcome cannot pass into the next.
    put("old.csv", "precious\n");
    {
      // placed leaves "/dev/full" as it is, since it has no @.
      result_files files({{"--csv", path("old.csv")}, {"--svg", placed(c.svg)}});
      staged_directory frames("--frames", path("frames"));
      staged_directory maps("--maps", path("maps"));
      EXPECT_EQ("", frames.add("generation-000000.png", "frame"));
      EXPECT_EQ("", maps.add("map.png", "map"));
      EXPECT_EQ("", files.write(0, "new\n"));
      EXPECT_EQ("", files.write(1, "<svg/>\n"));
      c.arrange(dir_);
      EXPECT_EQ(placed(c.message), files.commit(0, {&frames, &maps})) << c.failure;
    }
    // Checked after the block, when the destructors have run too: the new text for old.csv was
    // written successfully but must not have reached it.
    EXPECT_EQ("precious\n", contents("old.csv")) << c.failure;
    EXPECT_EQ(c.left, entries()) << c.failure;
    // Where the case made maps, it must still be empty, without map.png. In the other cases maps
    // does not exist, and entries gives an empty set for that as well.
    EXPECT_EQ(std::set<std::string>{}, entries("maps")) << c.failure;
    std::error_code ignored;
    std::filesystem::remove_all(path("maps"), ignored);
  }
}

TEST_F(StagedDirectoryTest, AFileOrDirectoryOnTheNewDirectorysPathIsRefused) {
  ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
  // A dangling link to out in the same directory: a file written through it would take the very
  // name asked for as the new directory.
  ASSERT_EQ(0, ::symlink("out", path("link").c_str()));
  // Paths are compared by the place they lead to, not by spelling: "sub/../out" and "out/" both
  // mean "out". The message still quotes them as given. The last case shows that a shared
  // beginning, out.csv beside out, or the same name in another directory is no clash.
  static const struct {
    std::vector<result_request> files;
    std::vector<result_request> directories;
    const char* message;  // @ for the test's directory
  } cases[] = {
      {{{"--csv", "@out"}}, {{"--frames", "@out"}},
       "--csv \"@out\" and --frames \"@out\" name the same path"},
      {{{"--csv", "@sub/../out"}}, {{"--frames", "@out/"}},
       "--csv \"@sub/../out\" and --frames \"@out/\" name the same path"},
      // A dangling link's file is created where the link points.
      {{{"--csv", "@link"}}, {{"--frames", "@out"}},
       "--csv \"@link\" and --frames \"@out\" name the same path"},
      {{}, {{"--frames", "@out"}, {"--maps", "@sub/../out"}},
       "--frames \"@out\" and --maps \"@sub/../out\" name the same path"},
      {{{"--csv", "@out.csv"}}, {{"--frames", "@out"}, {"--maps", "@sub/out"}}, ""},
  };
  for (const auto& c : cases) {
    // The table is const and shared, so the paths are filled in on copies.
    std::vector<result_request> files = c.files;
    std::vector<result_request> directories = c.directories;
    for (result_request& request : files) request.path = placed(request.path);
    for (result_request& request : directories) request.path = placed(request.path);
    EXPECT_EQ(placed(c.message), refusal(files, directories)) << c.message;
    // Holds for the accepted case too: result_files made and dropped without a commit leaves no
    // temporary file.
    EXPECT_EQ((std::set<std::string>{"sub", "link"}), entries()) << c.message;
  }
}

// The run of tests/research/staging_child.cpp, filling a staging
// directory and holding a temporary result file, stopped by SIGINT: it
// ends with status 128 + 2 and leaves neither.
TEST_F(StagedDirectoryTest, AnInterruptedRunLeavesNoStagingDirectory) {
  // The child's standard output goes into this pipe, and its word "ready" tells the parent that
  // the files are in place.
  int ready[2];
  ASSERT_EQ(0, ::pipe(ready));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(ready[1], STDOUT_FILENO);
    ::close(ready[0]);
    ::close(ready[1]);
    ::execl(DILEMMA_STAGING_CHILD, DILEMMA_STAGING_CHILD, dir_.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(ready[1]);
  char word[5] = {};
  // Waits until the child has written. If it cannot be started, it exits with 127, its end of the
  // pipe closes and read returns 0, so the test fails instead of hanging; that is why the parent
  // closes its own writing end first.
  const ssize_t got = ::read(ready[0], word, sizeof word);
  ::close(ready[0]);
  // word has no room for a closing NUL, so the length comes from read; an error, -1, counts as no
  // characters.
  EXPECT_EQ("ready", std::string(word, got > 0 ? static_cast<size_t>(got) : 0));
  // The hidden temporary file and staging directory exist while it runs.
  EXPECT_EQ(2u, entries().size());
  // Sent after "ready" and not before: an earlier signal could end the child while there was
  // nothing yet to clean up, and the test would prove nothing.
  ASSERT_EQ(0, ::kill(child, SIGINT));
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  // The child has to end by an exit of its own. Killed by the signal's default action it would
  // have had no chance to clean up, and WIFEXITED would be false.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(128 + SIGINT, WEXITSTATUS(status));
  // Looked at after waitpid, so the child has ended and can no longer change the directory.
  EXPECT_EQ(std::set<std::string>{}, entries());
}

}  // namespace
}  // namespace dilemma
