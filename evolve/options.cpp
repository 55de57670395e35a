#include "evolve/options.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "research/setup/memory_one_grid.h"
#include "research/setup/probability_text.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

namespace {

// "tft*9": the entry and its count; without "*", a count of 1. Strategy
// parameters never hold a '*', so the last one separates the count.
void add_entry(const std::string& argument, evolve_options& options) {
  const size_t star = argument.rfind('*');
  std::string spelling = argument;
  uint32_t count = 1;
  if (star != std::string::npos) {
    spelling = argument.substr(0, star);
    const std::string count_text = argument.substr(star + 1);
    try {
      count = static_cast<uint32_t>(parse_count("count", count_text, 1, max_count));
    } catch (const usage_error&) {
      throw usage_error("bad count \"" + count_text + "\" in \"" + argument +
                        "\": a whole number from 1 to " + std::to_string(max_count) +
                        " is expected");
    }
  }
  // A grid's count is each member's.
  append_entries(spelling, options.common.setup.entries);
  options.counts.resize(options.common.setup.entries.size(), count);
}

void refuse_negative_payoffs(const payoff_values& v) {
  if (v.reward >= 0 && v.sucker >= 0 && v.temptation >= 0 && v.punishment >= 0) return;
  throw usage_error(
      "payoffs must not be negative here: a strategy's payoff is its fitness, which cannot be "
      "negative");
}

bool given(const common_options& common, const char* option) {
  return std::find(common.given.begin(), common.given.end(), option) != common.given.end();
}

// The options that would change the runs: the shards hold them.
bool sets_the_runs(const std::string& name) {
  static const char* const names[] = {"--rounds", "--continuation", "--noise",
                                      "--payoffs", "--seed", "--generations",
                                      "--mutation", "--runs", "--repetitions"};
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* known) { return name == known; });
}

// Checks how --shard and --merge go with the other options.
void check_shard_options(const evolve_options& options) {
  const common_options& common = options.common;
  if (options.sharded && options.merge) {
    throw usage_error("options --shard and --merge exclude each other");
  }
  if (options.sharded) {
    if (!common.seed_given) {
      throw usage_error("option --shard needs --seed, so that every shard plays the same runs");
    }
    if (common.json_path.empty()) {
      throw usage_error("option --shard needs --json FILE for the shard's results");
    }
    for (const char* option : {"--csv", "--svg"}) {
      if (given(common, option)) {
        throw usage_error(std::string("option ") + option +
                          " cannot be given with --shard: give it to --merge");
      }
    }
  }
  if (options.merge) {
    for (const std::string& name : common.given) {
      if (sets_the_runs(name)) {
        throw usage_error("option " + name +
                          " cannot be given with --merge: the shard files hold the settings");
      }
    }
    if (options.shard_files.empty()) throw usage_error("option --merge needs the shard files");
  }
}

}  // namespace

evolve_options parse_evolve_options(const std::vector<std::string>& arguments,
                                    unsigned default_jobs) {
  evolve_options options;
  std::vector<std::string> rest = arguments;
  std::optional<evolve_model> model;
  if (!rest.empty() && (rest[0] == "ecology" || rest[0] == "moran")) {
    model = rest[0] == "ecology" ? evolve_model::ecology : evolve_model::moran;
    rest.erase(rest.begin());
  }
  bool repetitions_given = false, mutation_given = false, runs_given = false;
  own_options own;
  own.flags = {"--merge"};
  own.valued = {"--repetitions", "--generations", "--mutation", "--runs", "--shard"};
  own.option = [&](const std::string& name, const std::string& value) {
    if (name == "--merge") {
      options.merge = true;
    } else if (name == "--shard") {
      options.shard = parse_shard(name, value);
      options.sharded = true;
    } else if (name == "--repetitions") {
      options.common.setup.repetitions = parse_count(name, value, 1, max_repetitions);
      repetitions_given = true;
    } else if (name == "--generations") {
      options.generations = parse_count(name, value, 1, max_generations);
    } else if (name == "--runs") {
      options.runs = parse_count(name, value, 1, max_runs);
      runs_given = true;
    } else {
      const std::optional<double> chance = probability_as_double(value);
      if (!chance) bad_value(name, value, "a probability from 0 to 1");
      options.mutation = *chance;
      mutation_given = true;
    }
  };
  // With --merge the arguments are shard files.
  const bool merging = flag_given(rest, "--merge", own.valued);
  own.entry = [&](const std::string& argument) {
    if (merging) {
      options.shard_files.push_back(argument);
    } else {
      add_entry(argument, options);
    }
  };
  parse_command_line(rest, default_jobs, options.common, own);
  if (options.common.show_help || options.common.show_version) return options;
  // The shard files hold the model, which can only be moran.
  if (!model && options.merge) model = evolve_model::moran;
  if (!model) {
    throw usage_error(arguments.empty() ? "a model is expected: ecology or moran"
                                        : "unknown model \"" + arguments[0] +
                                              "\": ecology or moran is expected first");
  }
  options.model = *model;
  if (options.model == evolve_model::ecology) {
    if (options.sharded) throw usage_error("option --shard is for the moran model only");
    if (options.merge) throw usage_error("option --merge is for the moran model only");
  }
  check_shard_options(options);
  if (options.merge) return options;
  run_setup& setup = options.common.setup;
  refuse_repeated_entries(setup.entries);
  refuse_negative_payoffs(setup.payoffs);
  if (setup.entries.empty()) {
    for (const std::string& name : default_field()) {
      setup.entries.push_back(parse_strategy_spec(name));
      options.counts.push_back(1);
    }
  }
  if (options.model == evolve_model::ecology) {
    if (mutation_given) throw usage_error("option --mutation is for the moran model only");
    if (runs_given) throw usage_error("option --runs is for the moran model only");
    if (options.generations == 0) options.generations = default_ecology_generations;
    return options;
  }
  if (repetitions_given) throw usage_error("option --repetitions is for the ecology model only");
  uint64_t population = 0;
  for (const uint32_t count : options.counts) population += count;
  if (population < 2) {
    throw usage_error("a Moran population needs at least 2 individuals; the counts sum to " +
                      std::to_string(population));
  }
  if (population > max_population) {
    throw usage_error("a Moran population may have at most " + std::to_string(max_population) +
                      " individuals; the counts sum to " + std::to_string(population));
  }
  if (options.generations == 0) options.generations = default_moran_steps;
  if (options.runs == 0) options.runs = options.mutation > 0 ? 1 : 1000;
  return options;
}

std::string evolve_help_text() {
  return R"(Usage: dilemma-evolve ecology [options] [entry ...]
       dilemma-evolve moran [options] [entry ...]
       dilemma-evolve moran [options] --shard K/N --json FILE [entry ...]
       dilemma-evolve [moran] --merge [--json F] [--csv F] [--svg F] FILE ...

Which strategy of the dilemma game takes over a population? The matches
follow the rules of dilemma-tournament (payoffs 3 each for mutual
cooperation, 1 each for mutual defection, 5 against 0 when one defects on a
cooperator).

ecology: the shares of the strategies change generation by generation,
  each multiplied by the strategy's mean payoff per round against the
  current population (from --repetitions matches of every pair, self-play
  included) and renormalised, until --generations or until no share
  changes by more than 1e-12. Counts are the initial proportions.
moran: a population of the given counts; each step one individual,
  chosen in proportion to its fitness (its total payoff from one match
  against every other individual), has an offspring that replaces an
  individual chosen at random, until one strategy has taken over (fixed)
  or --generations steps have passed; --runs independent runs.

An entry is a strategy as dilemma-tournament spells it, with an optional
count of individuals from 1 to 1000000: tft*9 alld (one each when none is
given; the menu's nine when no entry is named; the same strategy not twice).
A grid's count is each member's: memone-grid:step=0.5*10.
Strategies:
)" + strategies_help() + memory_one_grid_help() +
         R"(Probabilities are decimals or fractions from 0 to 1 (0.25, 5e-2, 1/3).

Options of both models:
  --rounds N        rounds per match (default 10, 1 to 100000)
  --continuation W  instead of --rounds: after each round another follows
                    with probability W (0 to below 1)
  --noise E         each chosen move is flipped with probability E
                    (default 0)
  --payoffs R,S,T,P payoffs (default 3,0,5,1); none may be negative, since
                    payoffs are fitness
  --generations G   ecology: generations (default 1000, 1 to 1000000000);
                    moran: the most steps of a run (default 100000)
  --seed S          seed of the random draws (0 to 2^64-1); the same seed
                    gives the same output whatever --jobs; without it a
                    seed is drawn from the clock and printed
  --jobs J          threads (default: the number of cores, 1 to 256)
  --csv FILE        also write the trajectory: the generation, then each
                    strategy's share of the population; "-" writes it to
                    standard output instead of the report
  --json FILE       also write every setting and result as one JSON
                    document; "-" writes it to standard output instead of
                    the report
  --svg FILE        also write the trajectory as an SVG figure (with the
                    fixation probabilities for several Moran runs)
  --entries FILE    the entries of FILE, one per line spelt as here (tft*9),
                    take the option's place among the others; "#" starts
                    a comment; "-" reads standard input; at most 1000000
                    entries in all
  -h, --help        show this text
  -V, --version     show the version
Options of ecology:
  --repetitions N   matches per pair (default 100, 1 to 100000000)
Options of moran:
  --mutation U      an offspring plays a uniformly chosen other strategy
                    with probability U (default 0); runs then last
                    --generations steps and report time-averaged shares
  --runs R          independent runs (default 1000, or 1 with mutation;
                    1 to 10000000); the trajectory shown is run 1's
  --shard K/N       run only shard K of N of the runs (N up to 1000000)
                    and write its results to the --json file ("-":
                    standard output) for --merge; needs --seed
  --merge           the arguments are shard files, one of each shard of
                    one run; they make exactly the output of that run

Shards run the runs of one Moran process on many machines: start
"dilemma-evolve moran --shard K/N --seed S --json FILE ..." for K = 1 to N
with the same options, entries and seed, wherever they may run; each
writes FILE. "dilemma-evolve --merge FILE ..." then writes the report and
the --json, --csv and --svg files exactly, byte for byte, as one run with
that seed and those options would; the settings are the files'. It refuses
shards of different runs, a shard missing or given twice, and a damaged
file.

Result files are replaced whole or not at all, as by dilemma-tournament.

Exit status: 0 when the model ran and every result was written; 1 when
writing standard output or a result file failed, memory ran out, or a
merge refused its shard files; 2 for a bad command line (nothing is run);
128 + N when ended by signal N.
)";
}

}  // namespace dilemma
