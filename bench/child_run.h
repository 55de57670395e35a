#ifndef DILEMMA_BENCH_CHILD_RUN_H_
#define DILEMMA_BENCH_CHILD_RUN_H_

// What the benchmarks that run a built program measure of one run of it:
// wall time, CPU time and peak resident memory, from wait4(2).

#include <string>
#include <vector>

namespace bench {

struct measure {
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system
  long peak_rss_kb = 0;
};

// Milliseconds on the monotonic clock.
double now_ms();

// Runs argv (argv[0] a path) with standard output to the file `out` (and
// standard error to the file `err`, when given); ends the benchmark with
// status 1, naming `bench_name`, unless it exits with `expected_status`.
measure run(const char* bench_name, const std::vector<std::string>& argv,
            const std::string& out, int expected_status = 0, const std::string& err = "");

// What a benchmark that runs one program is told:
// `<program_option> PATH --work DIR [--runs N]`.
struct program_bench_settings {
  std::string program;
  std::string work;
  int runs = 3;
};

// Reads those settings from the command line; ends the benchmark with its
// usage line and status 2 when the program or the work folder is missing.
program_bench_settings read_program_bench_settings(int argc, char** argv,
                                                   const char* bench_name,
                                                   const std::string& program_option);

// The median of `values`. REQUIRES: values not empty.
double median(std::vector<double> values);

}  // namespace bench

#endif  // DILEMMA_BENCH_CHILD_RUN_H_
