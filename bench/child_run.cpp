/*
 * Runs a program as a child process and measures that one run, with helpers to read a benchmark's
 * settings, read the clock and take a median. A benchmark reads its settings once, calls run for
 * each repetition and hands the collected figures to median. Failures end the process instead of
 * returning, so a returned measure comes from a run that exited with the expected status.
 */
#include "bench/child_run.h"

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

namespace bench {

program_bench_settings read_program_bench_settings(int argc, char** argv,
                                                   const char* bench_name,
                                                   const std::string& program_option) {
  program_bench_settings settings;
  // Arguments go in name and value pairs; a last name without a value is ignored.
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string name = argv[k];
    if (name == program_option) settings.program = argv[k + 1];
    if (name == "--work") settings.work = argv[k + 1];
    // atoi gives 0 for text that is not a number, so "abc" becomes 1 run.
    if (name == "--runs") settings.runs = std::max(1, std::atoi(argv[k + 1]));
  }
  if (settings.program.empty() || settings.work.empty()) {
    std::fprintf(stderr, "usage: %s %s PATH --work DIR [--runs N]\n", bench_name,
                 program_option.c_str());
    std::exit(2);
  }
  return settings;
}

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

measure run(const char* bench_name, const std::vector<std::string>& argv,
            const std::string& out, int expected_status, const std::string& err) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const double start = now_ms();
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::fprintf(stderr, "%s: fork: %s\n", bench_name, std::strerror(errno));
    std::exit(1);
  }
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips flushing the stdio buffers inherited from the parent, which would print their
    // text twice.
    if (fd < 0) _exit(127);
    ::dup2(fd, 1);
    if (!err.empty()) {
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err_fd < 0) _exit(127);
      ::dup2(err_fd, 2);
    }
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) < 0) {
    std::fprintf(stderr, "%s: wait4: %s\n", bench_name, std::strerror(errno));
    std::exit(1);
  }
  // A child killed by a signal fails here whatever status was expected.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected_status) {
    std::fprintf(stderr, "%s: %s failed\n", bench_name, argv[0].c_str());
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
  // For 4, 1, 3, 2 the sorted middle pair gives (2 + 3) / 2 = 2.5.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
