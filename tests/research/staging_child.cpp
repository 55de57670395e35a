// A run that the interruption test stops with a signal: in the directory
// given, a temporary result file and a staging directory that fills with
// frames. It writes "ready" to standard output once the staging directory
// holds more files than one reading of it returns, goes on adding frames,
// then waits for the signal. Exit statuses other than the handler's:
// 3 a refused frame, 4 a failed write of "ready".

#include <unistd.h>

#include <string>

#include "research/cli/interruption.h"
#include "research/cli/result_files.h"
#include "research/cli/staged_directory.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string directory = argv[1];
  dilemma::install_interruption_handlers();
  dilemma::result_files files({{"--csv", directory + "/table.csv"}});
  dilemma::staged_directory frames("--frames", directory + "/frames");
  const std::string image(1024, 'x');
  for (unsigned k = 0; k < 20000; ++k) {
    if (!frames.add("generation-" + std::to_string(k) + ".png", image).empty()) return 3;
    if (k == 500 && ::write(STDOUT_FILENO, "ready", 5) != 5) return 4;
  }
  for (;;) ::pause();
}
