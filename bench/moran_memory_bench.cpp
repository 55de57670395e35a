// The peak memory of a long Moran run with mutation: 10^7 steps of a
// population of 15 (tft*5, alld*5, pavlov*5), mutation 0.01, one thread,
// with the report, CSV, JSON and SVG written, as dilemma-evolve runs it.
//
//   moran_memory_bench --evolve PATH --work DIR [--runs N]
//
// Prints the medians of N runs (default 3) of wall time, CPU time and peak
// resident memory (ru_maxrss from wait4), and the rows of the CSV
// trajectory. Target: under 50 MiB resident, whatever the run's length;
// exits with status 3 when it is missed.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double target_mib = 50;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "moran_memory_bench: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

struct measure {
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system
  long peak_rss_kb = 0;
};

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Runs argv with standard output to `out`; dies unless it succeeds.
measure run(const std::vector<std::string>& argv, const std::string& out) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const double start = now_ms();
  const pid_t pid = ::fork();
  if (pid < 0) die("fork");
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(127);
    ::dup2(fd, 1);
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) < 0) die("wait4");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "moran_memory_bench: %s failed\n", argv[0].c_str());
    std::exit(1);
  }
  auto ms = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) * 1e3 + static_cast<double>(tv.tv_usec) / 1e3;
  };
  return {now_ms() - start, ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

size_t lines_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>(), '\n'));
}

}  // namespace

int main(int argc, char** argv) {
  std::string evolve, work;
  int runs = 3;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string name = argv[k];
    if (name == "--evolve") evolve = argv[k + 1];
    if (name == "--work") work = argv[k + 1];
    if (name == "--runs") runs = std::max(1, std::atoi(argv[k + 1]));
  }
  if (evolve.empty() || work.empty()) {
    std::fprintf(stderr, "usage: moran_memory_bench --evolve PATH --work DIR [--runs N]\n");
    return 2;
  }
  const std::vector<std::string> command = {
      evolve,   "moran",          "--seed",           "2026",    "--mutation",
      "0.01",   "--generations",  "10000000",         "--jobs",  "1",
      "--csv",  work + "/moran.csv", "--json",        work + "/moran.json",
      "--svg",  work + "/moran.svg", "tft*5",         "alld*5",  "pavlov*5"};
  std::vector<double> wall, cpu, peak;
  for (int r = 0; r < runs; ++r) {
    const measure one = run(command, work + "/moran.txt");
    wall.push_back(one.wall_ms);
    cpu.push_back(one.cpu_ms);
    peak.push_back(static_cast<double>(one.peak_rss_kb));
  }
  const double peak_mib = median(peak) / 1024;
  std::printf("\nMoran run with mutation: 10^7 steps, population 15, one thread, every result "
              "file (medians of %d)\n", runs);
  std::printf("  wall %.0f ms, CPU %.0f ms, peak memory %.1f MiB (target: under %.0f MiB), "
              "%zu trajectory rows in the CSV\n",
              median(wall), median(cpu), peak_mib, target_mib, lines_of(work + "/moran.csv") - 1);
  return peak_mib < target_mib ? 0 : 3;
}
