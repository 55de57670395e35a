#ifndef DILEMMA_TESTS_SUPPORT_TEMPORARY_FILE_H_
#define DILEMMA_TESTS_SUPPORT_TEMPORARY_FILE_H_

// A file for a test to read, alone in a fresh directory under /tmp; both go
// when it does.

#include <string>

namespace dilemma::test_support {

class temporary_file {
 public:
  explicit temporary_file(const std::string& text = "");
  ~temporary_file();
  temporary_file(const temporary_file&) = delete;
  temporary_file& operator=(const temporary_file&) = delete;

  // Replaces the file's bytes with `text`.
  void put(const std::string& text) const;

  const std::string& path() const { return path_; }
  const std::string& directory() const { return directory_; }

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_TEMPORARY_FILE_H_
