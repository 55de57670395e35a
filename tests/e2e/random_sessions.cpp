// Whole-process random test: plays a few hundred random byte scripts through
// the built program, one process each, and checks how every run ends: exit
// status 0, 1, 2 or 4 within the time bound, only complete records (CR LF at
// the end) on standard output, nothing on standard error after a normal end,
// and otherwise a well-formed report. The scripts mix the answers the
// dialogue expects with arbitrary bytes, from a fixed seed, so a failure
// replays; the failing script is printed in hex.
//
//   random_sessions DILEMMA [SCRIPTS] [SEED]

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto time_bound = std::chrono::seconds(20);

// xorshift64*: small, explicitly seeded, the same sequence everywhere.
class random_bits {
 public:
  explicit random_bits(uint64_t seed) : state_(seed == 0 ? 1 : seed) {}
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
  }
  // 0 <= result < bound
  size_t below(size_t bound) { return static_cast<size_t>(next() >> 11) % bound; }

 private:
  uint64_t state_;
};

// Answers that move the dialogue along, and near misses of them.
const char* const tokens[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "0", "12", "-1",
    "y", "y", "y", "n", "Y", "yes", "'y'", "\"y\"", "'y", "2*y", "0*y", "''",
    "8888", "9999", "0.5", ".05", "5-2", "1e39", "-Infinity", "nan(7fF)", "nan(7",
    "in", "no", "5%", "3*", "2*4", "0*3", ",", "/", "2147483647", "2147483648",
    "-2147483648", "99999999999", "200000001*1", "+", "-", ".", "3;", "1/20", "0,05",
};

// Answers a patient user would type.
const char* const plain_tokens[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "y", "y", "y", "n",
    "0", "1", "0", "1", "8888", "9999", "3", "4", "0.5", "0.25", ".9", "1",
};

std::string make_script(random_bits& bits) {
  std::string script;
  // Half of the scripts mostly play along, so that runs get deep into games.
  const bool plain = bits.below(2) == 0;
  const size_t lines = bits.below(plain ? 400 : 120);
  for (size_t k = 0; k < lines; ++k) {
    if (plain && bits.below(30) != 0) {
      script += plain_tokens[bits.below(std::size(plain_tokens))];
      script += '\n';
      continue;
    }
    switch (bits.below(10)) {
      case 0:
      case 1: {  // arbitrary bytes, line ends included
        size_t count = bits.below(24);
        for (size_t b = 0; b < count; ++b) script.push_back(static_cast<char>(bits.below(256)));
        break;
      }
      case 2:  // blanks and tabs, or nothing
        script.append(bits.below(6), bits.below(2) == 0 ? ' ' : '\t');
        break;
      default: {
        script.append(bits.below(4) == 0 ? bits.below(3) : 0, ' ');
        script += tokens[bits.below(std::size(tokens))];
        if (bits.below(8) == 0) script += bits.below(2) == 0 ? " junk" : ",7";
      }
    }
    script += bits.below(6) == 0 ? "\r\n" : "\n";
  }
  if (bits.below(8) == 0 && !script.empty()) script.pop_back();  // no final LF
  return script;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct outcome {
  bool finished = false;
  int status = -1;  // exit status, or -signal
  std::string out, err;
};

outcome run_program(const char* program, const std::string& script, const std::string& dir) {
  const std::string in_path = dir + "/stdin", out_path = dir + "/stdout", err_path = dir + "/stderr";
  std::ofstream(in_path, std::ios::binary) << script;
  pid_t child = fork();
  if (child == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(126);
  }
  outcome result;
  const auto deadline = std::chrono::steady_clock::now() + time_bound;
  int wait_status = 0;
  for (;;) {
    pid_t done = waitpid(child, &wait_status, WNOHANG);
    if (done == child) {
      result.finished = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &wait_status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -WTERMSIG(wait_status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line + "<no line feed>");
  return lines;
}

// Empty when the report fits the status; otherwise what is wrong with it.
std::string check_report(int status, const std::string& err) {
  static const std::regex locus(R"(At line [1-9][0-9]* of file [^/ ][^ ]* \(Unit [56]\))");
  static const std::regex message(
      "Dilemma runtime error: (End of file|Bad integer for item 1 in list input|"
      "Integer overflow while reading item 1|Zero repeat count in item 1 of list input|"
      "Repeat count overflow in item 1 of list input|Bad real number in item 1 of list input|"
      "Bad infinity in item 1 of list input|Bad not-a-number in item 1 of list input)");
  std::vector<std::string> lines = split_lines(err);
  size_t k = 0;
  if (k < lines.size() && std::regex_match(lines[k], locus)) ++k;
  if (k >= lines.size() || lines[k].rfind("Traceback: not available, ", 0) != 0) {
    return status == 4 && k == lines.size() ? "" : "no traceback line";
  }
  ++k;
  if (status == 4) return k == lines.size() ? "" : "lines after a nested error";
  if (status == 2) {
    if (k + 1 != lines.size() || !std::regex_match(lines[k], message)) return "bad message line";
    return "";
  }
  if (k + 2 != lines.size() || lines[k].rfind("Operating system error: ", 0) != 0 ||
      lines[k + 1] != "Memory allocation failed") {
    return "bad operating-system error lines";
  }
  return "";
}

std::string hex(const std::string& bytes) {
  std::ostringstream text;
  for (unsigned char c : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", c);
    text << pair;
  }
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DILEMMA [SCRIPTS] [SEED]\n", argv[0]);
    return 2;
  }
  const char* program = argv[1];
  const size_t scripts = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 300;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20260101;
  char dir_template[] = "/tmp/random_sessions.XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (dir == nullptr) return 2;

  random_bits bits(seed);
  size_t failures = 0, by_status[5] = {};
  for (size_t n = 0; n < scripts; ++n) {
    std::string script = make_script(bits);
    outcome run = run_program(program, script, dir);
    std::string problem;
    if (!run.finished) {
      problem = "did not end within the time bound";
    } else if (run.status != 0 && run.status != 1 && run.status != 2 && run.status != 4) {
      problem = "exit status " + std::to_string(run.status);
    } else if (!run.out.empty() && !run.out.ends_with("\r\n")) {
      problem = "standard output ends inside a record";
    } else if (run.status == 0 && !run.err.empty()) {
      problem = "standard error not empty after a normal end";
    } else if (run.status != 0) {
      problem = check_report(run.status, run.err);
    }
    if (run.finished && run.status >= 0 && run.status <= 4) ++by_status[run.status];
    if (!problem.empty()) {
      ++failures;
      std::printf("script %zu: %s\n  stdin (hex): %s\n  stderr:\n%s\n", n, problem.c_str(),
                  hex(script).c_str(), run.err.c_str());
    }
  }
  std::string rm = std::string("rm -rf ") + dir;
  if (std::system(rm.c_str()) != 0) std::printf("could not remove %s\n", dir);
  std::printf("%zu scripts, seed %llu: %zu ended with 0, %zu with 1, %zu with 2, %zu with 4\n",
              scripts, static_cast<unsigned long long>(seed), by_status[0], by_status[1],
              by_status[2], by_status[4]);
  std::printf("%zu passed, %zu failed\n", scripts - failures, failures);
  return failures == 0 ? 0 : 1;
}
