// Times a memory-one grid tournament (every memone:cc=A,cd=B,dc=C,dd=D with each
// chance in 0, 1/4, 1/2, 3/4, 1: 625 entries, 195625 pairs; 10 rounds, 10
// repetitions) played in one run and in 4 shards merged afterwards, each
// process on one thread as one machine would be, and checks that the merge
// writes the single run's report and JSON byte for byte.
//
//   shard_bench --tournament PATH --work DIR [--runs N]
//
// Prints the medians of N runs (default 3): wall time, CPU time and peak
// resident memory of the single run, of each shard (the slowest and the
// largest), and of the merge; the shards' time is what four machines
// working at once take, the slowest shard's. The single run and the merge
// write a JSON document of about 64 MB, flushed to disk before it replaces
// its target, so their wall time depends much on the disk. Exits with status 3 when the merge's
// output differs from the single run's.
//
// Then, in this process, the cost of checking one shard file of a grid too
// large to play whole (step 1/20: 194481 entries, 18.9 billion pairs, 1
// repetition) in 1000000 shards: the first shard's and the last's, each
// read back from the text the shard writes and checked as a merge checks
// it, the fastest of 5 (the least disturbed by other processes). Finding a
// shard's pairs must not walk the pairs before it: the last may take at
// most twice the first's time (status 4 otherwise).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/child_run.h"

#include "research/setup/memory_one_grid.h"
#include "research/simulation/round_robin.h"
#include "research/cli/shard_file.h"
#include "tournament/shard_document.h"

namespace {

using bench::measure;
using bench::median;
using bench::now_ms;

constexpr int shards = 4;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> grid_entries() {
  const char* const chances[] = {"0", "0.25", "0.5", "0.75", "1"};
  std::vector<std::string> entries;
  for (const char* cc : chances) {
    for (const char* cd : chances) {
      for (const char* dc : chances) {
        for (const char* dd : chances) {
          entries.push_back(std::string("memone:cc=") + cc + ",cd=" + cd + ",dc=" + dc + ",dd=" + dd);
        }
      }
    }
  }
  return entries;
}

// The fastest of 5 checks of shard `position` of `setup`, read from the
// text it writes; the part is played once beforehand.
double check_ms(const dilemma::run_setup& setup, dilemma::shard_position position) {
  using namespace dilemma;
  const round_robin_part part = play_round_robin_part(setup, position);
  const shard_document document = parse_shard_document(
      tournament_shards().file_text(setup, position, part, "bench"), "dilemma-tournament", "bench");
  std::vector<double> times;
  for (int k = 0; k < 5; ++k) {
    const double start = now_ms();
    const round_robin_part checked = tournament_shards().part_of(setup, document);
    times.push_back(now_ms() - start);
    if (checked.pairs.size() != part.pairs.size()) {
      std::fprintf(stderr, "shard_bench: shard %llu read back wrong\n",
                   static_cast<unsigned long long>(position.index + 1));
      std::exit(1);
    }
  }
  return *std::min_element(times.begin(), times.end());
}

// Prints the cost of checking the first and the last shard; whether the
// last is within twice the first.
bool check_costs() {
  using namespace dilemma;
  run_setup setup;
  memory_one_grid grid;
  grid.steps = max_grid_steps;
  append_grid_members(grid, setup.entries);
  setup.rounds = 10;
  setup.repetitions = 1;
  setup.seed = 2026;
  setup.jobs = 1;
  constexpr uint64_t count = max_shards;
  const double first = check_ms(setup, {0, count});
  const double last = check_ms(setup, {count - 1, count});
  std::printf("\nChecking one shard file of the memory-one grid with step 1/20 (%zu entries, "
              "%llu pairs) in %llu shards (the fastest of 5)\n",
              setup.entries.size(), static_cast<unsigned long long>(pair_count(setup)),
              static_cast<unsigned long long>(count));
  std::printf("  %-34s %7.1f ms\n", "shard 1", first);
  std::printf("  %-34s %7.1f ms\n", "shard 1000000", last);
  const bool within = last <= 2 * first;
  std::printf("  last / first: %.2f (target: at most 2): %s\n", last / first,
              within ? "met" : "MISSED");
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::program_bench_settings bench_settings =
      bench::read_program_bench_settings(argc, argv, "shard_bench", "--tournament");
  const std::string& tournament = bench_settings.program;
  const std::string& work = bench_settings.work;
  const int runs = bench_settings.runs;
  const std::vector<std::string> settings = {tournament, "--seed",  "2026", "--rounds", "10",
                                             "--repetitions", "10", "--jobs", "1"};
  const std::vector<std::string> entries = grid_entries();

  std::vector<double> single_wall, single_cpu, single_peak, shard_wall, shard_cpu, shard_peak,
      merge_wall, merge_cpu, merge_peak;
  bool identical = true;
  for (int r = 0; r < runs; ++r) {
    std::vector<std::string> single = settings;
    single.push_back("--json");
    single.push_back(work + "/single.json");
    single.insert(single.end(), entries.begin(), entries.end());
    const measure one = bench::run("shard_bench", single, work + "/single.txt");
    single_wall.push_back(one.wall_ms);
    single_cpu.push_back(one.cpu_ms);
    single_peak.push_back(static_cast<double>(one.peak_rss_kb));

    double slowest = 0, busiest = 0, largest = 0;
    std::vector<std::string> merge = {tournament, "--merge", "--json", work + "/merged.json"};
    for (int k = 1; k <= shards; ++k) {
      const std::string file = work + "/shard" + std::to_string(k) + ".json";
      std::vector<std::string> shard = settings;
      shard.insert(shard.end(), {"--shard", std::to_string(k) + "/" + std::to_string(shards),
                                 "--json", file});
      shard.insert(shard.end(), entries.begin(), entries.end());
      const measure part = bench::run("shard_bench", shard, "/dev/null");
      slowest = std::max(slowest, part.wall_ms);
      busiest = std::max(busiest, part.cpu_ms);
      largest = std::max(largest, static_cast<double>(part.peak_rss_kb));
      merge.push_back(file);
    }
    shard_wall.push_back(slowest);
    shard_cpu.push_back(busiest);
    shard_peak.push_back(largest);
    const measure merged = bench::run("shard_bench", merge, work + "/merged.txt");
    merge_wall.push_back(merged.wall_ms);
    merge_cpu.push_back(merged.cpu_ms);
    merge_peak.push_back(static_cast<double>(merged.peak_rss_kb));
    identical = identical && contents(work + "/single.txt") == contents(work + "/merged.txt") &&
                contents(work + "/single.json") == contents(work + "/merged.json");
  }

  std::printf("\nMemory-one grid: 625 entries, 195625 pairs, 10 rounds, 10 repetitions, one "
              "thread per process (medians of %d)\n", runs);
  std::printf("  %-34s %10s %10s %12s\n", "", "wall", "CPU", "peak memory");
  auto row = [](const char* what, double wall, double cpu, double peak_kb) {
    std::printf("  %-34s %7.0f ms %7.0f ms %8.1f MiB\n", what, wall, cpu, peak_kb / 1024);
  };
  row("single run", median(single_wall), median(single_cpu), median(single_peak));
  row("4 shards (the slowest, the largest)", median(shard_wall), median(shard_cpu),
      median(shard_peak));
  row("merge of the 4 files", median(merge_wall), median(merge_cpu), median(merge_peak));
  row("4 machines, end to end", median(shard_wall) + median(merge_wall),
      median(shard_cpu) + median(merge_cpu), std::max(median(shard_peak), median(merge_peak)));
  std::printf("  merged output identical to the single run: %s\n", identical ? "yes" : "NO");
  const bool checked_in_time = check_costs();
  return !identical ? 3 : !checked_in_time ? 4 : 0;
}
