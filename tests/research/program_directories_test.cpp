// Tests for the directories of a research program's run
// (research/cli/program_run.h): a program that declares a directory gets
// its staging directory before the play, and the directory appears with
// the result files at the end, or, when the run is refused or fails,
// neither does. Each run is a child process: research_main() installs the
// program's signal handlers and writes to the standard streams.

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "research/cli/program_run.h"
#include "research/cli/staged_directory.h"
#include "tests/support/scratch_directory_test.h"

namespace dilemma {
namespace {

// A program with a result file (--csv) and a result directory (--frames)
// whose play adds two frames; --fail makes the play fail after them.
class framing_program : public research_program {
 public:
  common_options& read_command_line(const std::vector<std::string>& arguments,
                                    unsigned) override {
    options_.seed_given = true;
    for (size_t k = 0; k < arguments.size(); ++k) {
      if (arguments[k] == "--fail") {
        fail_ = true;
      } else if (arguments[k] == "--csv" && k + 1 < arguments.size()) {
        options_.csv_path = arguments[++k];
      } else if (arguments[k] == "--frames" && k + 1 < arguments.size()) {
        frames_path_ = arguments[++k];
      } else {
        throw usage_error("unknown argument " + arguments[k]);
      }
    }
    return options_;
  }
  std::string help_text() const override { return "framing\n"; }
  uint64_t shard_work() const override { return 0; }
  void play_shard(work_progress*) override {}
  std::string shard_file_text() const override { return {}; }
  std::string shard_summary() const override { return {}; }
  std::vector<requested_output> outputs() override {
    return {{"--csv", options_.csv_path, [] { return std::string("generation,share\n"); }}};
  }
  std::vector<requested_directory> directories() override {
    return {{"--frames", frames_path_}};
  }
  void use_directories(const std::vector<staged_directory*>& staged) override {
    staged_ = staged;
  }
  std::string report() const override { return "report\n"; }
  bool merge(const std::vector<std::string>&) override { return false; }
  uint64_t work() const override { return 2; }
  void play(work_progress*) override {
    for (staged_directory* frames : staged_) {
      for (const char* name : {"generation-000000.png", "generation-000010.png"}) {
        const std::string problem = frames->add(name, name);
        if (!problem.empty()) throw run_error(problem, exit_failure);
      }
    }
    if (fail_) throw run_error("the play failed", exit_failure);
  }

 private:
  common_options options_;
  std::string frames_path_;
  std::vector<staged_directory*> staged_;
  bool fail_ = false;
};

class ProgramDirectoriesTest : public test_support::scratch_directory_test {
 protected:
  // The exit status of the program run in a child process on `arguments`
  // (@ for the test's directory), its standard streams on /dev/null.
  int run(std::vector<std::string> arguments) const {
    for (std::string& argument : arguments) {
      for (size_t at; (at = argument.find('@')) != std::string::npos;) {
        argument.replace(at, 1, dir_ + "/");
      }
    }
    const pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>("framing")};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      framing_program program;
      ::_exit(research_main("framing", static_cast<int>(argv.size() - 1), argv.data(), program));
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

};

TEST_F(ProgramDirectoriesTest, TheDirectoryAppearsWithTheResultFiles) {
  EXPECT_EQ(exit_success, run({"--csv", "@shares.csv", "--frames", "@frames"}));
  EXPECT_EQ((std::set<std::string>{"shares.csv", "frames"}), entries());
  EXPECT_EQ("generation,share\n", contents("shares.csv"));
  EXPECT_EQ((std::set<std::string>{"generation-000000.png", "generation-000010.png"}),
            entries("frames"));
  EXPECT_EQ("generation-000010.png", contents("frames/generation-000010.png"));
  // Not asked for: no directory, the run as before.
  EXPECT_EQ(exit_success, run({"--csv", "@other.csv"}));
  EXPECT_EQ((std::set<std::string>{"shares.csv", "frames", "other.csv"}), entries());
}

TEST_F(ProgramDirectoriesTest, ARefusedOrFailedRunLeavesNeither) {
  ASSERT_EQ(0, ::mkdir(path("taken").c_str(), 0755));
  static const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"--csv", "@shares.csv", "--frames", "@taken"}, exit_usage},
      {{"--csv", "@shares.csv", "--frames", "@missing/frames"}, exit_usage},
      {{"--csv", "@shares.csv", "--frames", "-"}, exit_usage},
      {{"--csv", "@frames", "--frames", "@frames"}, exit_usage},
      {{"--csv", "@shares.csv", "--frames", "@frames", "--fail"}, exit_failure},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.status, run(c.arguments)) << c.arguments.back();
    EXPECT_EQ(std::set<std::string>{"taken"}, entries()) << c.arguments.back();
    EXPECT_EQ(std::set<std::string>{}, entries("taken")) << c.arguments.back();
  }
}

}  // namespace
}  // namespace dilemma
