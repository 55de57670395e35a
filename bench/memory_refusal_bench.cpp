// How soon and how cheaply a run that cannot fit is refused: dilemma-evolve
// moran with a million distinct entries of one individual each (gtft with
// g over the millionths, from an --entries file), whose table of the
// entries' matches would take 33 TB, from a fresh process each time. The
// entries themselves take about 140 MB: names of at most 15 characters are
// kept inside each entry (a longer spelling, memone:cc=0.000001,..., puts
// two copies of it on the heap, about 100 MB more).
//
//   memory_refusal_bench --evolve PATH --work DIR [--runs N]
//
// Prints the medians of N runs (default 3) of wall time, CPU time and peak
// resident memory (ru_maxrss from wait4) and the refusal. Targets: under
// 2 s and 200 MB (decimal); exits with status 3 when one is missed, 1 when
// the run is not refused with status 1 and "out of memory: ".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/child_run.h"

namespace {

constexpr double target_ms = 2000;
constexpr double target_mb = 200;

}  // namespace

int main(int argc, char** argv) {
  const bench::program_bench_settings settings =
      bench::read_program_bench_settings(argc, argv, "memory_refusal_bench", "--evolve");
  const std::string& evolve = settings.program;
  const std::string& work = settings.work;
  const int runs = settings.runs;
  const std::string entries = work + "/million.txt";
  {
    std::ofstream out(entries, std::ios::binary);
    char line[64];
    for (int k = 0; k < 1000000; ++k) {
      std::snprintf(line, sizeof line, "gtft:g=0.%06d\n", k);
      out << line;
    }
    if (!out) {
      std::fprintf(stderr, "memory_refusal_bench: cannot write %s\n", entries.c_str());
      return 1;
    }
  }
  const std::vector<std::string> command = {evolve,    "moran",   "--seed", "1",
                                            "--entries", entries, "--json", work + "/refused.json"};
  const std::string err = work + "/refusal.err";
  std::vector<double> wall, cpu, peak;
  for (int r = 0; r < runs; ++r) {
    const bench::measure one =
        bench::run("memory_refusal_bench", command, work + "/refusal.out", 1, err);
    wall.push_back(one.wall_ms);
    cpu.push_back(one.cpu_ms);
    peak.push_back(static_cast<double>(one.peak_rss_kb));
  }
  std::ifstream in(err, std::ios::binary);
  const std::string refusal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (refusal.find("out of memory: ") == std::string::npos) {
    std::fprintf(stderr, "memory_refusal_bench: not refused for memory: %s", refusal.c_str());
    return 1;
  }
  const double peak_mb = bench::median(peak) * 1024 / 1e6;
  const double wall_ms = bench::median(wall);
  std::printf("\nMoran run of 10^6 distinct entries refused for memory (medians of %d)\n", runs);
  std::printf("  wall %.0f ms (target: under %.0f), CPU %.0f ms, peak memory %.0f MB (target: "
              "under %.0f)\n  %s",
              wall_ms, target_ms, bench::median(cpu), peak_mb, target_mb, refusal.c_str());
  return wall_ms < target_ms && peak_mb < target_mb ? 0 : 3;
}
