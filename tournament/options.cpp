#include "tournament/options.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "research/probability_text.h"
#include "research/strategy_spec.h"

namespace dilemma {

namespace {

constexpr uint64_t max_rounds = 100000;
constexpr uint64_t max_repetitions = 100000000;
constexpr uint64_t max_jobs = 256;
constexpr double max_payoff = 1000000;

[[noreturn]] void bad_value(const std::string& option, const std::string& value,
                            const std::string& expected) {
  throw usage_error("bad value \"" + value + "\" for " + option + ": " + expected +
                    " is expected");
}

uint64_t parse_count(const std::string& option, const std::string& value, uint64_t low,
                     uint64_t high) {
  uint64_t result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      result < low || result > high) {
    bad_value(option, value,
              "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return result;
}

// Four numbers R,S,T,P, each a decimal within +-max_payoff.
payoff_values parse_payoffs(const std::string& option, const std::string& value) {
  double numbers[4];
  size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const size_t comma = value.find(',', start);
    if ((k < 3) != (comma != std::string::npos)) break;
    const char* first = value.data() + start;
    const char* last = comma == std::string::npos ? value.data() + value.size()
                                                  : value.data() + comma;
    const auto [end, error] = std::from_chars(first, last, numbers[k]);
    if (first == last || error != std::errc() || end != last || !std::isfinite(numbers[k]) ||
        std::fabs(numbers[k]) > max_payoff) {
      break;
    }
    if (k == 3) return {numbers[0], numbers[1], numbers[2], numbers[3]};
    start = comma + 1;
  }
  bad_value(option, value, "R,S,T,P, four numbers from -1000000 to 1000000,");
}

// The options that take no value.
bool is_flag(const std::string& name) {
  return name == "--help" || name == "--version" || name == "--no-self-play";
}

bool takes_value(const std::string& name) {
  static const char* const names[] = {"--rounds", "--continuation", "--repetitions",
                                      "--noise",  "--payoffs",      "--seed",
                                      "--jobs",   "--csv",          "--svg",
                                      "--boxplot", "--json"};
  for (const char* known : names) {
    if (name == known) return true;
  }
  return false;
}

void refuse_repeated_entries(const std::vector<strategy_spec>& entries) {
  for (size_t k = 0; k < entries.size(); ++k) {
    for (size_t j = 0; j < k; ++j) {
      if (!same_entry(entries[j], entries[k])) continue;
      if (entries[j].name == entries[k].name) {
        throw usage_error("entry \"" + entries[k].name + "\" given twice");
      }
      throw usage_error("entries \"" + entries[j].name + "\" and \"" + entries[k].name +
                        "\" are the same strategy");
    }
  }
}

}  // namespace

tournament_options parse_options(const std::vector<std::string>& arguments,
                                 unsigned default_jobs) {
  tournament_options options;
  tournament_setup& setup = options.setup;
  setup.jobs = default_jobs == 0 ? 1 : default_jobs;
  bool options_ended = false;
  bool rounds_given = false;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (options_ended || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      setup.entries.push_back(parse_strategy_spec(argument));
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    bool has_value = false;
    const size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      has_value = true;
    }
    if (is_flag(name)) {
      if (has_value) throw usage_error("option " + name + " takes no value");
      if (name == "--help") options.show_help = true;
      if (name == "--version") options.show_version = true;
      if (name == "--no-self-play") setup.self_play = false;
      continue;
    }
    if (!takes_value(name)) throw usage_error("unknown option \"" + name + "\" (try --help)");
    if (!has_value) {
      if (k + 1 == arguments.size()) throw usage_error("option " + name + " needs a value");
      value = arguments[++k];
    }
    if (name == "--rounds") {
      setup.rounds = static_cast<int32_t>(parse_count(name, value, 1, max_rounds));
      rounds_given = true;
    } else if (name == "--continuation") {
      const std::optional<double> chance = probability_as_double(value, true);
      if (!chance) bad_value(name, value, "a probability from 0 to below 1");
      setup.continuation = *chance;
      setup.random_length = true;
    } else if (name == "--repetitions") {
      setup.repetitions = parse_count(name, value, 1, max_repetitions);
    } else if (name == "--noise") {
      const std::optional<double> chance = probability_as_double(value);
      if (!chance) bad_value(name, value, "a probability from 0 to 1");
      setup.noise = *chance;
    } else if (name == "--payoffs") {
      setup.payoffs = parse_payoffs(name, value);
    } else if (name == "--seed") {
      setup.seed = parse_count(name, value, 0, UINT64_MAX);
      options.seed_given = true;
    } else if (name == "--jobs") {
      setup.jobs = static_cast<unsigned>(parse_count(name, value, 1, max_jobs));
    } else {
      if (value.empty()) throw usage_error("option " + name + " needs a file name");
      (name == "--csv"       ? options.csv_path
       : name == "--svg"     ? options.svg_path
       : name == "--boxplot" ? options.boxplot_path
                             : options.json_path) = value;
    }
  }
  if (rounds_given && setup.random_length) {
    throw usage_error("options --rounds and --continuation exclude each other");
  }
  refuse_repeated_entries(setup.entries);
  if (setup.entries.empty()) {
    for (const std::string& name : default_field()) {
      setup.entries.push_back(parse_strategy_spec(name));
    }
  }
  return options;
}

bool is_prisoners_dilemma(const payoff_values& payoffs) {
  const double r = payoffs.reward, s = payoffs.sucker, t = payoffs.temptation,
               p = payoffs.punishment;
  return t > r && r > p && p > s && 2 * r > t + s;
}

std::string help_text() {
  return R"(Usage: dilemma-tournament [options] [strategy ...]

Plays every pair of the named strategies, each also against itself, in
repeated games of the iterated Prisoner's Dilemma (payoffs: 3 each for
mutual cooperation, 1 each for mutual defection, 5 against 0 when one
defects on a cooperator), with the move rules of the dilemma game. Prints a
ranking (the mean of each strategy's row of the matrix, its 95% confidence
interval, its cooperation rate, and wins, draws and losses against the
other entries) and the matrix of mean payoffs per round, row against column.

Strategies (the first nine when none are named; the same one may appear
twice with different parameters, e.g. "tft tft:open=D", but not twice
alike):
)" + strategies_help() +
         R"(Probabilities are decimals or fractions from 0 to 1 (0.25, 5e-2, 1/3).

Options:
  --rounds N        rounds per game (default 10, 1 to 100000)
  --continuation W  instead of --rounds: after each round another follows
                    with probability W (0 to below 1), mean length
                    1/(1-W), at most 100000; repetition k of every pair
                    has the same length
  --noise E         each chosen move is flipped with probability E
                    (default 0)
  --payoffs R,S,T,P payoffs of mutual cooperation, of cooperating against
                    a defector, of that defector, of mutual defection
                    (default 3,0,5,1); a note on standard error says when
                    they do not make a Prisoner's Dilemma
  --no-self-play    leave out each strategy's games against itself
  --repetitions N   games per pair (default 100, 1 to 100000000)
  --seed S          seed of the random moves (0 to 2^64-1); the same seed
                    gives the same output whatever --jobs; without it a
                    seed is drawn from the clock and printed
  --jobs J          threads (default: the number of cores, 1 to 256)
  --csv FILE        also write one CSV row per pair: both mean payoffs per
                    round, the win and draw counts and the frequencies of
                    CC, CD, DC and DD
  --json FILE       also write every setting and result as one JSON
                    document; "-" writes it to standard output instead of
                    the report
  --svg FILE        also write the payoff matrix as an SVG heatmap
  --boxplot FILE    also write the distribution of each strategy's mean
                    payoff per repetition as an SVG box plot
  --help            show this text
  --version         show the version

Result files are replaced whole or not at all: each is written to a
temporary file beside it and renamed over it only when complete, so a run
that is refused, fails or is interrupted leaves existing files as they were.

Exit status: 0 when the tournament ran and every result was written; 1 when
writing standard output failed (the result files are still written), when
a result file could not be written (then none is replaced) or when memory
ran out; 2 for a bad option or strategy, the same entry twice, or a result
file that cannot be created (nothing is played); 128 + N when ended by
signal N (SIGINT, SIGTERM, SIGHUP).
)";
}

}  // namespace dilemma
