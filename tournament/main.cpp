// dilemma-tournament: which strategy of the dilemma game wins a round robin?

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/random_draws.h"
#include "tournament/options.h"
#include "tournament/report.h"
#include "tournament/round_robin.h"
#include "tournament/strategy_spec.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-tournament";

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

void complain(const std::string& problem) {
  write_all(STDERR_FILENO, std::string(program) + ": " + problem + "\n");
}

// Creates a result file before any work starts, so that a bad path costs
// nothing. Returns -1 after complaining.
int create_result_file(const std::string& path) {
  if (path.empty()) return -1;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) complain("cannot create \"" + path + "\": " + std::strerror(errno));
  return fd;
}

// Plays the tournament; on a terminal, a progress bar appears on standard
// error once the run has taken more than about a second.
round_robin_results play_with_progress(const tournament_setup& setup) {
  if (!::isatty(STDERR_FILENO)) return play_round_robin(setup);
  std::atomic<uint64_t> done{0};
  std::atomic<bool> finished{false};
  round_robin_results results(0);
  std::thread runner([&] {
    results = play_round_robin(setup, &done);
    finished = true;
  });
  const uint64_t total = match_count(setup);
  const auto start = std::chrono::steady_clock::now();
  bool shown = false;
  while (!finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (finished || std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) continue;
    const uint64_t percent = total == 0 ? 100 : done * 100 / total;
    const size_t filled = static_cast<size_t>(percent * 40 / 100);
    write_all(STDERR_FILENO, "\r[" + std::string(filled, '#') + std::string(40 - filled, '.') +
                                 "] " + std::to_string(percent) + "% ");
    shown = true;
  }
  runner.join();
  if (shown) write_all(STDERR_FILENO, "\r" + std::string(48, ' ') + "\r");
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tournament_options options;
  try {
    options = parse_options(arguments, std::thread::hardware_concurrency());
  } catch (const usage_error& error) {
    complain(error.what());
    return 2;
  }
  if (options.show_help) return write_all(STDOUT_FILENO, help_text()) ? 0 : 1;
  if (options.show_version) {
    return write_all(STDOUT_FILENO, std::string(program) + " 1.0.0\n") ? 0 : 1;
  }

  const int csv = create_result_file(options.csv_path);
  if (!options.csv_path.empty() && csv < 0) return 2;
  const int svg = create_result_file(options.svg_path);
  if (!options.svg_path.empty() && svg < 0) {
    if (csv >= 0) ::unlink(options.csv_path.c_str());
    return 2;
  }

  tournament_setup& setup = options.setup;
  if (!options.seed_given) {
    setup.seed = (static_cast<uint64_t>(monotonic_clock_low_bits()) << 32) ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  const round_robin_results results = play_with_progress(setup);

  std::string text = std::to_string(setup.entries.size()) + " strategies, " +
                     std::to_string(setup.rounds) + " rounds, " +
                     std::to_string(setup.repetitions) + " repetitions, seed " +
                     std::to_string(setup.seed) + "\n\n" + format_report(setup, results);
  bool written = write_all(STDOUT_FILENO, text);
  if (!written) complain(std::string("cannot write the results: ") + std::strerror(errno));
  if (csv >= 0 && !(write_all(csv, format_csv(setup, results)) && ::close(csv) == 0)) {
    complain("cannot write \"" + options.csv_path + "\": " + std::strerror(errno));
    written = false;
  }
  if (svg >= 0 && !(write_all(svg, format_svg(setup, results)) && ::close(svg) == 0)) {
    complain("cannot write \"" + options.svg_path + "\": " + std::strerror(errno));
    written = false;
  }
  return written ? 0 : 1;
}
