#include "tournament/options.h"

#include <algorithm>
#include <utility>

#include "research/setup/memory_one_grid.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

namespace {

// The options that would change the tournament: the shards hold them.
bool sets_the_tournament(const std::string& name) {
  static const char* const names[] = {"--rounds", "--continuation", "--noise",
                                      "--payoffs", "--seed", "--repetitions",
                                      "--no-self-play", "--entries"};
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* known) { return name == known; });
}

// Checks how --shard and --merge go with the other options.
void check_shard_options(const common_options& common, const tournament_options& options) {
  if (options.sharded && options.merge) {
    throw usage_error("options --shard and --merge exclude each other");
  }
  if (options.sharded) {
    if (!common.seed_given) {
      throw usage_error("option --shard needs --seed, so that every shard plays the same tournament");
    }
    if (options.json_path.empty()) {
      throw usage_error("option --shard needs --json FILE for the shard's results");
    }
    for (const char* option : {"--csv", "--svg", "--boxplot"}) {
      if (std::find(common.given.begin(), common.given.end(), option) != common.given.end()) {
        throw usage_error(std::string("option ") + option +
                          " cannot be given with --shard: give it to --merge");
      }
    }
  }
  if (options.merge) {
    for (const std::string& name : common.given) {
      if (sets_the_tournament(name)) {
        throw usage_error("option " + name +
                          " cannot be given with --merge: the shard files hold the settings");
      }
    }
    if (options.shard_files.empty()) throw usage_error("option --merge needs the shard files");
  }
}

}  // namespace

tournament_options parse_options(const std::vector<std::string>& arguments,
                                 unsigned default_jobs) {
  common_options common;
  run_setup& setup = common.setup;
  std::string boxplot_path;
  own_options own;
  bool sharded = false, merge = false;
  shard_position shard;
  std::vector<std::string> shard_files;
  own.flags = {"--no-self-play", "--merge"};
  own.valued = {"--repetitions", "--boxplot", "--shard"};
  own.option = [&](const std::string& name, const std::string& value) {
    if (name == "--no-self-play") {
      setup.self_play = false;
    } else if (name == "--merge") {
      merge = true;
    } else if (name == "--shard") {
      shard = parse_shard(name, value);
      sharded = true;
    } else if (name == "--repetitions") {
      setup.repetitions = parse_count(name, value, 1, max_repetitions);
    } else {
      if (value.empty()) throw usage_error("option " + name + " needs a file name");
      boxplot_path = value;
    }
  };
  // With --merge the arguments are shard files.
  const bool merging = flag_given(arguments, "--merge", own.valued);
  own.entry = [&](const std::string& argument) {
    if (merging) {
      shard_files.push_back(argument);
    } else {
      append_entries(argument, setup.entries);
    }
  };
  parse_command_line(arguments, default_jobs, common, own);
  refuse_repeated_entries(setup.entries);
  if (setup.entries.empty() && !merge) {
    for (const std::string& name : default_field()) {
      setup.entries.push_back(parse_strategy_spec(name));
    }
  }
  tournament_options options;
  options.setup = std::move(common.setup);
  options.seed_given = common.seed_given;
  options.csv_path = std::move(common.csv_path);
  options.svg_path = std::move(common.svg_path);
  options.boxplot_path = std::move(boxplot_path);
  options.json_path = std::move(common.json_path);
  options.entries_files = std::move(common.entries_files);
  options.show_help = common.show_help;
  options.show_version = common.show_version;
  options.sharded = sharded;
  options.shard = shard;
  options.merge = merge;
  options.shard_files = std::move(shard_files);
  if (!options.show_help && !options.show_version) check_shard_options(common, options);
  return options;
}

std::string help_text() {
  return R"(Usage: dilemma-tournament [options] [strategy ...]
       dilemma-tournament --shard K/N --seed S --json FILE [options] [strategy ...]
       dilemma-tournament --merge [result options] FILE...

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
)" + strategies_help() + memory_one_grid_help() +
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
                    CC, CD, DC and DD; "-" writes it to standard output
                    instead of the report
  --json FILE       also write every setting and result as one JSON
                    document; "-" writes it to standard output instead of
                    the report
  --svg FILE        also write the payoff matrix as an SVG heatmap
  --boxplot FILE    also write the distribution of each strategy's mean
                    payoff per repetition as an SVG box plot
  --entries FILE    the strategies of FILE, one per line spelt as here,
                    take the option's place among the others; "#" starts
                    a comment; "-" reads standard input; at most 1000000
                    entries in all
  --shard K/N       play only shard K of N (a fixed share of the pairs,
                    balanced by work) and write its results to the file of
                    --json, for --merge; needs --seed
  --merge FILE...   read the shard files of all N shards of one run instead
                    of playing, and write exactly what that run writes in
                    one piece; takes --csv, --json, --svg, --boxplot, --jobs
  -h, --help        show this text
  -V, --version     show the version

Result files are replaced whole or not at all: each is written to a
temporary file beside it and renamed over it only when complete, so a run
that is refused, fails or is interrupted leaves existing files as they were.

Exit status: 0 when the tournament ran and every result was written; 1 when
writing standard output failed (the result files are still written), when
a result file could not be written (then none is replaced), when memory
ran out, or when a merge refused a shard file (damaged, of another run,
given twice) or missed one; 2 for a bad option or strategy, the same entry twice, or a result
file that cannot be created (nothing is played); 128 + N when ended by
signal N (SIGINT, SIGTERM, SIGHUP).
)";
}

}  // namespace dilemma
