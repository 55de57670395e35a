// Runs the benchmarks and prints one table: the micro-benchmarks of the
// readers, the record writer and the history listing, then whole-process
// scenarios of dilemma, each timed against its strict floor (strict_floor)
// in the same run.
//
//   scenario_bench --dilemma PATH --floor PATH --micro PATH --work DIR [--runs N]
//                  [--listing-micro PATH] [--tournament PATH --tournament-micro PATH]
//                  [--evolve-micro PATH] [--spatial-micro PATH]
//
// For every scenario the session's input is generated into DIR, dilemma runs
// once to record its standard output and once under strace to list its read
// and write calls; the list is the floor's plan, and the writes are checked
// against the records of the output. Then the floor and dilemma run
// alternately N times with standard output on /dev/null, and the medians of
// wall time, CPU time (user + system, from wait4) and peak resident memory
// are shown, with the median of the CPU-time ratios of the pairs.
// With --tournament, the eight-strategy tournament of dilemma-tournament
// (10 rounds, 1000 repetitions, one thread) is timed N times as well, and
// its micro-benchmarks join the table; so do dilemma-evolve's with
// --evolve-micro and those of the spatial model's kernel with
// --spatial-micro.
//
// This process keeps its own memory small and streams every file in small
// pieces: a forked child starts with the parent's resident pages counted in
// its peak, so a large parent would hide the children's figures.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct options {
  std::string dilemma, floor, micro, listing_micro, work;
  std::string tournament, tournament_micro, evolve_micro, spatial_micro;
  int runs = 15;
};

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "scenario_bench: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// --- inputs ------------------------------------------------------------

class file_writer {
 public:
  explicit file_writer(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd_ < 0) die(path);
  }
  ~file_writer() {
    flush();
    ::close(fd_);
  }
  void put(const std::string& text) {
    buffer_ += text;
    if (buffer_.size() >= 65536) flush();
  }
  void put_raw(const char* data, size_t size) {
    flush();
    if (::write(fd_, data, size) != static_cast<ssize_t>(size)) die(path_);
  }

 private:
  void flush() {
    if (!buffer_.empty() && ::write(fd_, buffer_.data(), buffer_.size()) !=
                                static_cast<ssize_t>(buffer_.size())) {
      die(path_);
    }
    buffer_.clear();
  }
  std::string path_;
  int fd_;
  std::string buffer_;
};

// 1000 games; `game` is the input of one game without its run-again answer.
void write_games(const std::string& path, const std::string& game) {
  file_writer out(path);
  for (int g = 1; g <= 1000; ++g) out.put(game + (g < 1000 ? "y\n" : "n\n"));
}

std::string mega_game(const std::string& before) {
  std::string game = before + "9\n9\n";
  for (int answer = 0; answer < 20; ++answer) game += "3\n";
  return game;
}

constexpr int64_t long_line_blanks = int64_t{512} << 20;

// One line of 512 MiB of blanks ending in "3" (TitforTat for player 1), then
// the opening move, ALLC for player 2 and the answer "n".
void write_long_line(const std::string& path) {
  const std::string tail = "3\n0\n2\nn\n";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size == long_line_blanks + int64_t(tail.size())) {
    return;  // kept from an earlier run
  }
  file_writer out(path);
  std::string blanks(1 << 20, ' ');
  for (int64_t k = 0; k < long_line_blanks >> 20; ++k) out.put_raw(blanks.data(), blanks.size());
  out.put(tail);
}

// --- running a process -------------------------------------------------

struct run_result {
  int status = -1;  // exit status, or -1 if killed
  double wall_ms = 0, cpu_ms = 0;
  long peak_rss_kb = 0;
};

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

run_result run(const std::vector<std::string>& argv, const std::string& in,
               const std::string& out, const std::string& err = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const double start = now_ms();
  pid_t pid = ::fork();
  if (pid < 0) die("fork");
  if (pid == 0) {
    int fd_in = ::open(in.c_str(), O_RDONLY);
    int fd_out = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fd_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(127);
    ::dup2(fd_in, 0);
    ::dup2(fd_out, 1);
    ::dup2(fd_err, 2);
    ::execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) < 0) die("wait4");
  run_result result;
  result.wall_ms = now_ms() - start;
  auto ms = [](const timeval& tv) { return tv.tv_sec * 1e3 + tv.tv_usec / 1e3; };
  result.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  result.peak_rss_kb = usage.ru_maxrss;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// --- the records: what the output calls for -----------------------------

// Splits the recorded output at CR LF: a record with text costs one write of
// the text and one of the terminator, an empty record one write. Returns the
// lengths of those writes.
std::vector<uint64_t> record_writes(const std::string& output_path, bool& well_formed) {
  std::vector<uint64_t> lengths;
  int fd = ::open(output_path.c_str(), O_RDONLY);
  if (fd < 0) die(output_path);
  std::vector<char> chunk(1 << 16);
  uint64_t text = 0;  // bytes of the current record's text so far
  bool after_cr = false;
  well_formed = true;
  for (;;) {
    ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0) die(output_path);
    if (got == 0) break;
    for (ssize_t k = 0; k < got; ++k) {
      char c = chunk[static_cast<size_t>(k)];
      if (c == '\n' && after_cr) {
        if (text > 0) lengths.push_back(text);
        lengths.push_back(2);
        text = 0;
        after_cr = false;
        continue;
      }
      if (after_cr) ++text;
      after_cr = c == '\r';
      if (!after_cr) ++text;
    }
  }
  ::close(fd);
  if (text > 0 || after_cr) well_formed = false;  // output not ending in CR LF
  return lengths;
}

// --- dilemma's calls under strace: the floor's plan ---------------------

struct call_counts {
  long reads = 0, writes = 0;
  long largest_read = 0;
  bool writes_match_records = false;  // the same lengths, in the same order
};

// Runs dilemma under strace and writes the floor's plan (see strict_floor.c:
// the longest write, then each call on standard input or output in order, a
// write as its length, a read as minus the size asked for). Parses lines like
// `read(0, ""..., 16384) = 16384` and `write(1, ""..., 66) = 66`.
call_counts trace_calls(const options& opt, const std::string& input,
                        const std::vector<uint64_t>& records, const std::string& plan_path) {
  call_counts counts;
  const std::string trace = opt.work + "/trace.txt";
  run_result r = run({"/usr/bin/strace", "-qq", "-s", "0", "-e", "trace=read,write", "-o", trace,
                      opt.dilemma},
                     input, "/dev/null");
  FILE* f = std::fopen(trace.c_str(), "r");
  if (r.status < 0 || f == nullptr) {
    std::fprintf(stderr, "scenario_bench: strace could not run dilemma: the strict floor replays "
                         "its calls\n");
    std::exit(1);
  }
  std::vector<int64_t> plan = {0};
  size_t next = 0;
  bool match = true;
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    int fd = -1;
    long size = 0;
    if (std::sscanf(line, "read(%d, %*[^,], %ld)", &fd, &size) == 2 && fd == 0) {
      ++counts.reads;
      counts.largest_read = std::max(counts.largest_read, size);
      plan.push_back(-int64_t{size});
    } else if (std::sscanf(line, "write(%d, %*[^,], %ld)", &fd, &size) == 2 && fd == 1) {
      ++counts.writes;
      if (next >= records.size() || records[next] != static_cast<uint64_t>(size)) match = false;
      ++next;
      plan.push_back(size);
      plan[0] = std::max(plan[0], int64_t{size});
    }
  }
  std::fclose(f);
  ::unlink(trace.c_str());
  counts.writes_match_records = match && next == records.size();
  file_writer out(plan_path);
  out.put_raw(reinterpret_cast<const char*>(plan.data()), plan.size() * sizeof(int64_t));
  return counts;
}

// --- scenarios ---------------------------------------------------------

struct scenario {
  const char* key;
  const char* title;
  std::string input;
  int expected_status;
  int runs;
};

struct scenario_figures {
  double wall = 0, floor_wall = 0, cpu = 0, floor_cpu = 0;
  // Medians of the ratios of runs made back to back, which share the load
  // that other processes put on the machine at the time.
  double wall_ratio = 0, cpu_ratio = 0;
  double cpu_extra = 0;    // median of dilemma's CPU time less the floor's, ms
  double wall_spread = 0;  // (max - min) / median of dilemma's wall times
  long rss_kb = 0, floor_rss_kb = 0;
  int status = 0;
  size_t planned_writes = 0;
  bool well_formed = true;
  call_counts calls;
};

scenario_figures measure(const options& opt, const scenario& s) {
  scenario_figures fig;
  const std::string recorded = opt.work + "/" + s.key + ".out";
  const std::string plan_path = opt.work + "/" + s.key + ".plan";
  fig.status = run({opt.dilemma}, s.input, recorded).status;
  std::vector<uint64_t> records = record_writes(recorded, fig.well_formed);
  ::unlink(recorded.c_str());
  fig.planned_writes = records.size();
  fig.calls = trace_calls(opt, s.input, records, plan_path);
  records.clear();
  records.shrink_to_fit();

  std::vector<double> wall, floor_wall, cpu, floor_cpu, rss, floor_rss, wall_ratio, cpu_ratio,
      cpu_extra;
  for (int k = 0; k < s.runs; ++k) {
    run_result f = run({opt.floor, plan_path}, s.input, "/dev/null");
    run_result d = run({opt.dilemma}, s.input, "/dev/null");
    if (f.status != 0) {
      std::fprintf(stderr, "scenario_bench: strict_floor failed on %s\n", s.key);
      std::exit(1);
    }
    floor_wall.push_back(f.wall_ms);
    floor_cpu.push_back(f.cpu_ms);
    floor_rss.push_back(static_cast<double>(f.peak_rss_kb));
    wall.push_back(d.wall_ms);
    cpu.push_back(d.cpu_ms);
    rss.push_back(static_cast<double>(d.peak_rss_kb));
    wall_ratio.push_back(d.wall_ms / f.wall_ms);
    cpu_ratio.push_back(d.cpu_ms / std::max(f.cpu_ms, 0.001));
    cpu_extra.push_back(d.cpu_ms - f.cpu_ms);
  }
  fig.cpu_extra = median(cpu_extra);
  fig.wall_ratio = median(wall_ratio);
  fig.cpu_ratio = median(cpu_ratio);
  fig.wall = median(wall);
  fig.floor_wall = median(floor_wall);
  fig.cpu = median(cpu);
  fig.floor_cpu = median(floor_cpu);
  fig.wall_spread = (*std::max_element(wall.begin(), wall.end()) -
                     *std::min_element(wall.begin(), wall.end())) / fig.wall;
  fig.rss_kb = static_cast<long>(median(rss));
  fig.floor_rss_kb = static_cast<long>(median(floor_rss));
  ::unlink(plan_path.c_str());
  return fig;
}

// --- micro-benchmarks --------------------------------------------------

struct micro_row {
  std::string name;
  double ns = 0, items_per_second = 0, bytes_per_second = 0;
  double real_ns = 0;  // wall time, for benchmarks that run threads
};

std::vector<std::string> split_csv(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\n') {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,
// bytes_per_second,items_per_second,...
std::vector<micro_row> run_micro(const std::string& path) {
  std::vector<micro_row> rows;
  std::string command = path + " --benchmark_format=csv 2>/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) die("popen");
  char line[1024];
  bool header_seen = false;
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::vector<std::string> f = split_csv(line);
    if (!header_seen) {
      header_seen = f.size() > 0 && f[0] == "name";
      continue;
    }
    if (f.size() < 7) continue;
    micro_row row;
    row.name = f[0];
    row.ns = std::atof(f[3].c_str());
    row.real_ns = std::atof(f[2].c_str());
    const double unit = f[4] == "us" ? 1e3 : f[4] == "ms" ? 1e6 : 1;
    row.ns *= unit;
    row.real_ns *= unit;
    row.bytes_per_second = std::atof(f[5].c_str());
    row.items_per_second = std::atof(f[6].c_str());
    rows.push_back(row);
  }
  ::pclose(p);
  return rows;
}

// --- the table ---------------------------------------------------------

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string per_second(double value) {
  if (value >= 1e9) return fixed(value / 1e9, 2) + " G";
  if (value >= 1e6) return fixed(value / 1e6, 2) + " M";
  if (value >= 1e3) return fixed(value / 1e3, 2) + " k";
  return fixed(value, 0) + " ";
}

std::string mib(long kb) { return fixed(kb / 1024.0, 1) + " MiB"; }

void rule() {
  std::printf("%s\n", std::string(128, '-').c_str());
}

}  // namespace

int main(int argc, char** argv) {
  options opt;
  for (int k = 1; k + 1 < argc; k += 2) {
    std::string flag = argv[k], value = argv[k + 1];
    if (flag == "--dilemma") opt.dilemma = value;
    if (flag == "--floor") opt.floor = value;
    if (flag == "--micro") opt.micro = value;
    if (flag == "--listing-micro") opt.listing_micro = value;
    if (flag == "--work") opt.work = value;
    if (flag == "--tournament") opt.tournament = value;
    if (flag == "--tournament-micro") opt.tournament_micro = value;
    if (flag == "--evolve-micro") opt.evolve_micro = value;
    if (flag == "--spatial-micro") opt.spatial_micro = value;
    if (flag == "--runs") opt.runs = std::max(1, std::atoi(value.c_str()));
  }
  if (opt.dilemma.empty() || opt.floor.empty() || opt.work.empty()) {
    std::fprintf(stderr,
                 "usage: scenario_bench --dilemma PATH --floor PATH [--micro PATH] --work DIR "
                 "[--runs N]\n");
    return 64;
  }
  ::mkdir(opt.work.c_str(), 0755);

  std::vector<micro_row> micro;
  if (!opt.micro.empty()) micro = run_micro(opt.micro);
  if (!opt.listing_micro.empty()) {
    for (const micro_row& row : run_micro(opt.listing_micro)) micro.push_back(row);
  }
  if (!opt.tournament_micro.empty()) {
    for (const micro_row& row : run_micro(opt.tournament_micro)) micro.push_back(row);
  }
  if (!opt.evolve_micro.empty()) {
    for (const micro_row& row : run_micro(opt.evolve_micro)) micro.push_back(row);
  }
  if (!opt.spatial_micro.empty()) {
    for (const micro_row& row : run_micro(opt.spatial_micro)) micro.push_back(row);
  }

  const std::string w = opt.work + "/";
  write_games(w + "a.in", "1\n2\n");
  write_games(w + "b.in", mega_game(""));
  write_games(w + "c.in", mega_game("10\n"));
  write_long_line(w + "d.in");
  {
    file_writer e(w + "e.in");
    e.put("1\n2\nn\n");
  }
  const int long_runs = std::max(3, opt.runs / 2 | 1);
  const std::vector<scenario> scenarios = {
      {"a", "(a) 1000 games ALLD vs ALLC", w + "a.in", 0, opt.runs},
      {"b", "(b) 1000 games Mega Memory, both", w + "b.in", 0, opt.runs},
      {"c", "(c) as (b), code 10 listing first", w + "c.in", 0, opt.runs},
      {"d", "(d) 512 MiB line of blanks, \"3\"", w + "d.in", 0, long_runs},
      {"e", "(e) one short game (start-up)", w + "e.in", 0, opt.runs * 3},
  };
  std::vector<scenario_figures> figures;
  for (const scenario& s : scenarios) figures.push_back(measure(opt, s));

  // (f): the whole tournament as a user runs it, output on /dev/null.
  run_result tournament_run;
  if (!opt.tournament.empty()) {
    std::vector<double> wall, cpu, rss;
    for (int k = 0; k < opt.runs; ++k) {
      tournament_run = run({opt.tournament, "--jobs", "1", "--seed", "1", "--rounds", "10",
                            "--repetitions", "1000", "alld", "allc", "tft", "tft:open=D",
                            "pavlov", "spiteful", "tf2t", "random"},
                           "/dev/null", "/dev/null");
      wall.push_back(tournament_run.wall_ms);
      cpu.push_back(tournament_run.cpu_ms);
      rss.push_back(static_cast<double>(tournament_run.peak_rss_kb));
      if (tournament_run.status != 0) break;
    }
    tournament_run.wall_ms = median(wall);
    tournament_run.cpu_ms = median(cpu);
    tournament_run.peak_rss_kb = static_cast<long>(median(rss));
  }

  rule();
  std::printf("%-42s %s\n", "micro-benchmark (in memory)", "per value / record");
  rule();
  for (const micro_row& m : micro) {
    std::printf("%-42s %10s ns  %12s/s  %13s\n", m.name.c_str(), fixed(m.ns, 1).c_str(),
                per_second(m.items_per_second).c_str(),
                m.bytes_per_second > 0 ? (per_second(m.bytes_per_second) + "B/s").c_str() : "-");
  }
  rule();
  std::printf("%-36s %4s %9s %9s %6s %9s %9s %6s %8s %6s %9s %9s %15s %7s %6s\n", "scenario",
              "runs", "wall ms", "floor ms", "ratio", "CPU ms", "floor ms", "ratio", "extra us",
              "spread", "peak RSS", "floor RSS", "writes/records", "reads", "max rd");
  rule();
  for (size_t k = 0; k < scenarios.size(); ++k) {
    const scenario& s = scenarios[k];
    const scenario_figures& f = figures[k];
    std::string writes = std::to_string(f.calls.writes) + "/" + std::to_string(f.planned_writes) +
                         (f.calls.writes_match_records ? "" : "!");
    std::printf("%-36s %4d %9s %9s %6s %9s %9s %6s %8s %5s%% %9s %9s %15s %7ld %6ld\n", s.title,
                s.runs, fixed(f.wall, 1).c_str(), fixed(f.floor_wall, 1).c_str(),
                fixed(f.wall_ratio, 2).c_str(), fixed(f.cpu, 1).c_str(),
                fixed(f.floor_cpu, 1).c_str(), fixed(f.cpu_ratio, 2).c_str(),
                fixed(1000 * f.cpu_extra, 0).c_str(), fixed(100 * f.wall_spread, 0).c_str(),
                mib(f.rss_kb).c_str(), mib(f.floor_rss_kb).c_str(), writes.c_str(),
                f.calls.reads, f.calls.largest_read);
  }
  if (!opt.tournament.empty()) {
    std::printf("%-36s %4d %9s %9s %6s %9s %9s %6s %6s %9s\n",
                "(f) tournament 8 x 1000, --jobs 1", opt.runs,
                fixed(tournament_run.wall_ms, 1).c_str(), "-", "-",
                fixed(tournament_run.cpu_ms, 1).c_str(), "-", "-", "-",
                mib(tournament_run.peak_rss_kb).c_str());
  }
  rule();

  // Targets. The ratio of (b) to (a) compares their overheads over their
  // floors: (b) makes several times the write calls of (a).
  int missed = 0;
  auto target = [&](bool met, const std::string& what) {
    std::printf("  %-6s %s\n", met ? "met" : "MISSED", what.c_str());
    if (!met) ++missed;
  };
  const double ratio_a = figures[0].cpu_ratio;
  for (size_t k = 0; k < 3; ++k) {
    double ratio = figures[k].cpu_ratio;
    target(ratio <= 1.2, std::string(scenarios[k].key) +
                             ": CPU time within 1.2x its strict floor (" + fixed(ratio, 2) + "x)");
  }
  const double ratio_b = figures[1].cpu_ratio;
  target(ratio_b <= 1.1 * ratio_a,
         "b: overhead within 1.1x that of a (" + fixed(ratio_b / ratio_a, 2) + "x)");
  const double ratio_d = figures[3].cpu_ratio;
  target(ratio_d <= 1.5, "d: CPU time within 1.5x its strict floor (" + fixed(ratio_d, 2) + "x)");
  const long line_kb = static_cast<long>((long_line_blanks + 1) / 1024);
  target(figures[3].rss_kb <= 2 * line_kb,
         "d: peak RSS at most twice the line (" + mib(figures[3].rss_kb) + ")");
  for (size_t k = 0; k < 3; ++k) {
    target(figures[k].rss_kb < 8 * 1024,
           std::string(scenarios[k].key) + ": peak RSS under 8 MiB (" + mib(figures[k].rss_kb) +
               ")");
  }
  for (size_t k = 0; k < scenarios.size(); ++k) {
    const scenario_figures& f = figures[k];
    const std::string key = scenarios[k].key;
    target(f.status == scenarios[k].expected_status,
           key + ": exit status " + std::to_string(f.status));
    target(f.well_formed, key + ": output is whole records ending in CR LF");
    target(f.calls.writes_match_records,
           key + ": write calls are the records' texts and terminators, in order");
    target(f.calls.largest_read <= 16384,
           key + ": no read larger than 16384 bytes (largest " +
               std::to_string(f.calls.largest_read) + ")");
  }
  const scenario_figures& startup = figures[4];
  std::printf("  %-6s e: start-up, %s us of CPU beyond the strict floor's %s us (%sx)\n", "info",
              fixed(1000 * startup.cpu_extra, 0).c_str(),
              fixed(1000 * startup.floor_cpu, 0).c_str(), fixed(startup.cpu_ratio, 2).c_str());
  if (!opt.tournament.empty()) {
    target(tournament_run.status == 0,
           "f: exit status " + std::to_string(tournament_run.status));
    target(tournament_run.wall_ms < 200,
           "f: under 200 ms wall (" + fixed(tournament_run.wall_ms, 1) + " ms)");
  }
  const micro_row* listing_one = nullptr;
  const micro_row* listing_thousand = nullptr;
  for (const micro_row& m : micro) {
    if (m.name == "history_listing/1") listing_one = &m;
    if (m.name == "history_listing/1000") listing_thousand = &m;
  }
  if (listing_one != nullptr && listing_thousand != nullptr) {
    target(listing_thousand->ns <= 1.5 * listing_one->ns,
           "history listing: after 1000 games within 1.5x its cost after 1 (" +
               fixed(listing_thousand->ns, 0) + " ns / " + fixed(listing_one->ns, 0) + " ns)");
  }
  const micro_row* cached = nullptr;
  const micro_row* uncached = nullptr;
  for (const micro_row& m : micro) {
    if (m.name == "BM_eight_strategy_tournament") cached = &m;
    if (m.name == "BM_eight_strategy_tournament_uncached") uncached = &m;
    if (m.name.find("BM_noisy_nine_strategies_200_rounds") == 0) {
      target(m.items_per_second >= 40e6, "noise 0.05, nine strategies, 200 rounds: at least 40 M "
                                         "rounds/s on one thread (" +
                                             per_second(m.items_per_second) + "/s)");
    }
    if (m.name.find("BM_moran_fixation_jobs_2") == 0) {
      target(m.real_ns < 2e9, "Moran, N = 25 of five strategies, 10,000 runs to fixation, jobs 2: "
                              "under 2 s wall (" + fixed(m.real_ns / 1e6, 1) + " ms)");
    }
    if (m.name.find("BM_ecology_9x1000") == 0) {
      target(m.real_ns < 1e8, "ecology, nine strategies x 1000 repetitions, 1000 generations: "
                              "under 0.1 s (" + fixed(m.real_ns / 1e6, 1) + " ms)");
    }
    if (m.name.find("BM_grid_command_line") == 0) {
      target(m.real_ns < 1e9, "memone-grid:step=0.05, 194481 entries made and checked for "
                              "repeats: under 1 s (" + fixed(m.real_ns / 1e6, 1) + " ms)");
    }
    if (m.name.find("BM_spatial_best_moore_periodic") == 0) {
      target(m.items_per_second >= 1e8, "spatial best, 1000 x 1000, Moore, self, periodic: at "
                                        "least 100 M cell-generations/s (" +
                                            per_second(m.items_per_second) + "/s)");
    }
    if (m.name.find("BM_spatial_fermi_von_neumann") == 0) {
      target(m.items_per_second >= 2e7, "spatial fermi, 1000 x 1000, von Neumann: at least "
                                        "20 M updates/s (" +
                                            per_second(m.items_per_second) + "/s)");
    }
    if (m.name.find("BM_deterministic_pairs") != 0) continue;
    target(m.items_per_second >= 1e6, "deterministic pairs: at least 1 M ten-round matches/s (" +
                                          per_second(m.items_per_second) + "/s)");
  }
  if (cached != nullptr && uncached != nullptr) {
    target(cached->ns < 0.5 * uncached->ns,
           "8 x 1000 tournament: cached under half the CPU time of uncached (" +
               fixed(cached->ns / 1e6, 2) + " ms / " + fixed(uncached->ns / 1e6, 2) + " ms = " +
               fixed(100 * cached->ns / uncached->ns, 0) + "%)");
  }
  rule();
  std::printf("ratio: median over the runs of dilemma's time / the floor's time in the run made "
              "just before it;\n"
              "extra: the median of dilemma's CPU time less the floor's; the targets use the "
              "CPU-time ratio;\n"
              "spread: (max - min) / median of dilemma's wall times\n");
  return missed == 0 ? 0 : 3;
}
