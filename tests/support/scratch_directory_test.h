#ifndef DILEMMA_TESTS_SUPPORT_SCRATCH_DIRECTORY_TEST_H_
#define DILEMMA_TESTS_SUPPORT_SCRATCH_DIRECTORY_TEST_H_

// A test fixture with a fresh directory of its own under /tmp, removed
// with everything in it (unwritable subdirectories too) after each test:
// for the tests of files and directories that results become.

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace dilemma::test_support {

class scratch_directory_test : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/dilemma_scratch.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(name));
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
      if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0755);
    }
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }

  std::string contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Every name in the directory (or its subdirectory), hidden ones included.
  std::set<std::string> entries(const std::string& sub = "") const {
    std::set<std::string> names;
    if (DIR* d = ::opendir((sub.empty() ? dir_ : path(sub)).c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.insert(name);
      }
      ::closedir(d);
    }
    return names;
  }

  std::string dir_;
};

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_SCRATCH_DIRECTORY_TEST_H_
