/*
 * Creates a uniquely named directory holding one file, and removes both on destruction.
 */
#include "tests/support/temporary_file.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace dilemma::test_support {

temporary_file::temporary_file(const std::string& text) {
  char name[] = "/tmp/dilemma_test.XXXXXX";
  if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = name;
  path_ = directory_ + "/entries";
  put(text);
}

// The file goes first because rmdir removes only an empty directory; another file left there would
// keep it.
temporary_file::~temporary_file() {
  ::unlink(path_.c_str());
  ::rmdir(directory_.c_str());
}

void temporary_file::put(const std::string& text) const {
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace dilemma::test_support
