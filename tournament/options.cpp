#include "tournament/options.h"

#include <charconv>

#include "tournament/strategy_spec.h"

namespace dilemma {

namespace {

constexpr uint64_t max_rounds = 100000;
constexpr uint64_t max_repetitions = 100000000;
constexpr uint64_t max_jobs = 256;

uint64_t parse_count(const std::string& option, const std::string& value, uint64_t low,
                     uint64_t high) {
  uint64_t result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      result < low || result > high) {
    throw usage_error("bad value \"" + value + "\" for " + option + ": a whole number from " +
                      std::to_string(low) + " to " + std::to_string(high) + " is expected");
  }
  return result;
}

}  // namespace

tournament_options parse_options(const std::vector<std::string>& arguments,
                                 unsigned default_jobs) {
  tournament_options options;
  options.setup.jobs = default_jobs == 0 ? 1 : default_jobs;
  bool options_ended = false;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (options_ended || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      options.setup.entries.push_back(parse_strategy_spec(argument));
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
    if (name == "--help" || name == "--version") {
      if (has_value) throw usage_error("option " + name + " takes no value");
      (name == "--help" ? options.show_help : options.show_version) = true;
      continue;
    }
    if (name != "--rounds" && name != "--repetitions" && name != "--seed" && name != "--jobs" &&
        name != "--csv" && name != "--svg") {
      throw usage_error("unknown option \"" + name + "\" (try --help)");
    }
    if (!has_value) {
      if (k + 1 == arguments.size()) throw usage_error("option " + name + " needs a value");
      value = arguments[++k];
    }
    if (name == "--rounds") {
      options.setup.rounds = static_cast<int32_t>(parse_count(name, value, 1, max_rounds));
    } else if (name == "--repetitions") {
      options.setup.repetitions = parse_count(name, value, 1, max_repetitions);
    } else if (name == "--seed") {
      options.setup.seed = parse_count(name, value, 0, UINT64_MAX);
      options.seed_given = true;
    } else if (name == "--jobs") {
      options.setup.jobs = static_cast<unsigned>(parse_count(name, value, 1, max_jobs));
    } else if (name == "--csv" || name == "--svg") {
      if (value.empty()) throw usage_error("option " + name + " needs a file name");
      (name == "--csv" ? options.csv_path : options.svg_path) = value;
    }
  }
  const std::vector<strategy_spec>& entries = options.setup.entries;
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
  if (options.setup.entries.empty()) {
    for (int k = 0; k < strategy_name_count; ++k) {
      options.setup.entries.push_back(parse_strategy_spec(strategy_short_names()[k]));
    }
  }
  return options;
}

std::string help_text() {
  return R"(Usage: dilemma-tournament [options] [strategy ...]

Plays every pair of the named strategies, each also against itself, in
repeated games of the iterated Prisoner's Dilemma (payoffs: 3 each for
mutual cooperation, 1 each for mutual defection, 5 against 0 when one
defects on a cooperator), with the move rules of the dilemma game. Prints a
ranking (mean payoff per round over all its games, total payoff, and wins,
draws and losses against the other entries) and the matrix of mean payoffs
per round, row against column.

Strategies (all nine when none are named; the same one may appear twice
with different parameters, e.g. "tft tft:open=D", but not twice alike):
  alld                  always defect
  allc                  always cooperate
  tft[:open=C|D|random] tit for tat; opening move, default C
  pavlov[:open=C|D|random]
                        win-stay, lose-shift; opening move, default C
  tf2t                  tit for two tats
  spiteful              cooperates until the opponent defects, then defects
  random                cooperates or defects with probability 1/2 each
  stochastic[:y=Y,p=P,q=Q]
                        cooperates in round 1 with probability Y, after the
                        opponent's cooperation with P, after its defection
                        with Q; defaults y=0.9,p=0.9,q=0.2
  tft-forgive[:forgive=F]
                        tit for tat that forgives a defection with
                        probability F; default forgive=0.05
Probabilities are fractions from 0 to 1.

Options:
  --rounds N        rounds per game (default 10, 1 to 100000)
  --repetitions N   games per pair (default 100, 1 to 100000000)
  --seed S          seed of the random moves (0 to 2^64-1); the same seed
                    gives the same output whatever --jobs; without it a
                    seed is drawn from the clock and printed
  --jobs J          threads (default: the number of cores, 1 to 256)
  --csv FILE        also write one CSV row per pair: both mean payoffs per
                    round and the win and draw counts
  --svg FILE        also write the payoff matrix as an SVG heatmap
  --help            show this text
  --version         show the version

Result files are replaced whole or not at all: each is written to a
temporary file beside it and renamed over it only when complete, so a run
that is refused, fails or is interrupted leaves existing files as they were.

Exit status: 0 when the tournament ran and every result was written; 1 when
writing standard output failed (the result files are still written), when
a result file could not be written (then none is replaced) or when memory
ran out; 2 for a bad option or strategy, the same
entry twice, or a result file that cannot be created (nothing is played);
128 + N when ended by signal N (SIGINT, SIGTERM, SIGHUP).
)";
}

}  // namespace dilemma
