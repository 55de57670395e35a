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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/child_run.h"

namespace {

using bench::measure;
using bench::median;
using bench::now_ms;

constexpr double target_mib = 50;

size_t lines_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>(), '\n'));
}

}  // namespace

int main(int argc, char** argv) {
  const bench::program_bench_settings settings =
      bench::read_program_bench_settings(argc, argv, "moran_memory_bench", "--evolve");
  const std::string& evolve = settings.program;
  const std::string& work = settings.work;
  const int runs = settings.runs;
  const std::vector<std::string> command = {
      evolve,   "moran",          "--seed",           "2026",    "--mutation",
      "0.01",   "--generations",  "10000000",         "--jobs",  "1",
      "--csv",  work + "/moran.csv", "--json",        work + "/moran.json",
      "--svg",  work + "/moran.svg", "tft*5",         "alld*5",  "pavlov*5"};
  std::vector<double> wall, cpu, peak;
  for (int r = 0; r < runs; ++r) {
    const measure one = bench::run("moran_memory_bench", command, work + "/moran.txt");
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
