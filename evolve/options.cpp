/*
 * Turns the command line of the three population models into one evolve_options, and writes the
 * help text from the same declarations. declare_evolve_options() binds each option to a field,
 * parse_evolve_options() strips the model word, lets the parser fill the fields and feed entries
 * to add_entry(), then checks what no single option can check and fills in defaults last. The
 * entry list and the counts are parallel: index i of one belongs to index i of the other. The
 * flags in evolve_options_given record that an option was typed, so that a model can refuse it
 * whatever its value.
 */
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
    // The error from parse_count() would speak of the number alone. It is replaced by one that
    // quotes the whole argument too, so that the user can find the bad entry among many.
    try {
      count = static_cast<uint32_t>(parse_count("count", count_text, 1, max_count));
    } catch (const usage_error&) {
      throw usage_error("bad count " + quoted_value(count_text) + " in " +
                        quoted_value(argument) + ": a whole number from 1 to " +
                        std::to_string(max_count) +
                        " is expected");
    }
  }
  // A grid's count is each member's.
  append_entries(spelling, options.common.setup.entries);
  // resize() fills the new places and leaves the old ones alone: after "tft*9" the counts are {9},
  // and "alld" makes them {9, 1}. A grid that appends several entries gets its count in every new
  // place. This relies on both lists having had equal length before the call.
  options.counts.resize(options.common.setup.entries.size(), count);
}

// Whether `argument` reads as an entry ("tft", "tft*9").
bool is_entry(const std::string& argument) {
  // The trial goes into a throwaway object, so asking the question adds nothing to the real
  // entries. Exceptions other than usage_error pass through.
  evolve_options scratch;
  try {
    add_entry(argument, scratch);
  } catch (const usage_error&) {
    return false;
  }
  return true;
}

// The test asks for four payoffs that are >= 0 rather than looking for one below zero, so a NaN,
// for which the comparison is false, is refused as well. Zero is allowed.
void refuse_negative_payoffs(const payoff_values& v) {
  if (v.reward >= 0 && v.sucker >= 0 && v.temptation >= 0 && v.punishment >= 0) return;
  throw usage_error(
      "payoffs must not be negative here: a strategy's payoff is its fitness, which cannot be "
      "negative");
}

}  // namespace

// The handlers keep references to `options` and `given`, so both objects must outlive the parsing
// done with `line`. Handlers check one value at a time; rules that involve the model or two
// options wait until parsing is over, because options may come in any order.
void declare_evolve_options(command_line& line, evolve_options& options,
                            evolve_options_given& given) {
  common_options& common = options.common;
  line.begin_section("Options of both models");
  add_rounds_option(line, common, "rounds per match (default 10, 1 to 100000)");
  add_continuation_option(line, common,
                          "instead of --rounds: after each round another follows\n"
                          "with probability W (0 to below 1)");
  add_noise_option(line, common,
                   "each chosen move is flipped with probability E\n"
                   "(default 0)");
  add_payoffs_option(line, common,
                     "payoffs (default 3,0,5,1); none may be negative, since\n"
                     "payoffs are fitness");
  line.valued("--generations", "G", option_role::setting,
              "ecology, spatial: generations (default 1000, 1 to\n"
              "1000000000); moran: the most steps of a run (default\n"
              "100000)",
              [&options](const std::string& name, const std::string& value) {
                // The lower bound of 1 keeps 0 free to mean "not given", which is later replaced
                // by the chosen model's own default. The default cannot be set here, as it differs
                // between models.
                options.generations = parse_count(name, value, 1, max_generations);
              });
  add_seed_option(line, common,
                  "seed of the random draws (0 to 2^64-1); the same seed\n"
                  "gives the same output whatever --jobs; without it a\n"
                  "seed is drawn from the clock and printed");
  add_jobs_option(line, common, "threads (default: the number of cores, 1 to 256)");
  add_csv_option(line, common,
                 "also write the trajectory: the generation, then each\n"
                 "strategy's share of the population; \"-\" writes it to\n"
                 "standard output instead of the report");
  add_json_option(line, common,
                  "also write every setting and result as one JSON\n"
                  "document; \"-\" writes it to standard output instead of\n"
                  "the report");
  add_svg_option(line, common,
                 "also write the trajectory as an SVG figure (with the\n"
                 "fixation probabilities for several Moran runs, or the\n"
                 "time-averaged shares with mutation)");
  add_svg_size_option(line, common,
                      "the --svg figure's size in pixels, each side 200 to\n"
                      "16384 (default: its own); a figure too small for its\n"
                      "texts is scaled down into it whole");
  add_html_option(line, common,
                  "also write one page for a browser with the settings,\n"
                  "the model's table (sortable), the figure, the payoff\n"
                  "matrix of ecology (up to 50 strategies) and the\n"
                  "commands that run it again");
  // With --merge an entries file names shard files, as the arguments do.
  add_entries_option(line, common, option_role::other,
                     "the entries of FILE, one per line spelt as here (tft*9),\n"
                     "take the option's place among the others; \"#\" starts\n"
                     "a comment; \"-\" reads standard input; at most 1000000\n"
                     "entries in all");
  add_help_options(line, common);
  line.valued("--runs", "R", option_role::setting,
              "moran: independent runs (default 1000, or 1 with\n"
              "mutation); ecology, spatial: runs over R seeds, each\n"
              "with its own matches (default 1); 1 to 10000000; the\n"
              "trajectory shown is run 1's",
              [&options, &given](const std::string& name, const std::string& value) {
                options.runs = parse_count(name, value, 1, max_runs);
                given.runs = true;
              });
  add_result_file_option(line, "--summary-csv", option_role::merged_output,
                         options.summary_csv_path,
                         "moran: also write the fixation table as CSV, one row\n"
                         "per strategy: count, fixations, probability and its\n"
                         "interval, mean share, steps to fixation, settings;\n"
                         "spatial: each strategy's shares; \"-\" writes it to\n"
                         "standard output instead of the report");
  line.begin_section("Options of ecology and spatial");
  line.valued("--repetitions", "N", option_role::setting,
              "matches per pair (default 100, 1 to 100000000)",
              [&common, &given](const std::string& name, const std::string& value) {
                common.setup.repetitions = parse_count(name, value, 1, max_repetitions);
                // The number cannot tell a typed default from an absent option. The flag can, and
                // with it the moran model refuses --repetitions even when the value is the usual
                // 100.
                given.repetitions = true;
              });
  line.begin_section("Options of moran");
  line.valued("--mutation", "U", option_role::setting,
              "an offspring plays a uniformly chosen other strategy\n"
              "with probability U (default 0); runs then last\n"
              "--generations steps and report time-averaged shares",
              [&options, &given](const std::string& name, const std::string& value) {
                const std::optional<double> chance = probability_as_double(value);
                if (!chance) refuse_value(name, value, "a probability from 0 to 1");
                options.mutation = *chance;
                // Ecology and spatial test this flag and not the value, so they refuse "--mutation
                // 0" too, although it asks for no mutation.
                given.mutation = true;
              });
  add_shard_option(line, common,
                   "run only shard K of N of the runs (N up to 1000000)\n"
                   "and write its results to the --json file (\"-\":\n"
                   "standard output) for --merge; needs --seed");
  add_merge_option(line, common, "",
                   "the arguments are shard files, one of each shard of\n"
                   "one run; they make exactly the output of that run");
  declare_spatial_options(line, options.spatial, common.setup.payoffs, given.spatial);
}

namespace {

// The spatial model's own options, for the check that no other model gets one.
const char* const spatial_option_names[] = {
    "--size", "--boundary",   "--neighbourhood", "--self",  "--start",     "--update",
    "--k",    "--temptation", "--frames",        "--every", "--animation", "--cell-pixels"};

// Asks the command line which names were typed, so a spatial option set to its default is refused
// as well. The check knows the names in the list above and no others: a new spatial option has to
// be added there, or the other models would take it without a word.
void refuse_spatial_options(const command_line& line) {
  for (const char* name : spatial_option_names) {
    if (line.given(name)) {
      throw usage_error(std::string("option ") + name + " is for the spatial model only");
    }
  }
}

// The checks of the spatial model's settings that no single option can make.
void check_spatial_options(const command_line& line, evolve_options& options,
                           const evolve_options_given& given) {
  const spatial_settings& spatial = options.spatial;
  const size_t entries = options.common.setup.entries.size();
  if (given.mutation) throw usage_error("option --mutation is for the moran model only");
  // --temptation B stands for the whole payoff set 1,0,B,0, so together with --payoffs there would
  // be two sources for the same four values.
  if (given.spatial.temptation && line.given("--payoffs")) {
    throw usage_error("options --temptation and --payoffs exclude each other");
  }
  // Counts the entries after grids have been expanded, so one grid argument can exceed the limit
  // by itself.
  if (entries > max_spatial_entries) {
    throw usage_error("the spatial model takes at most " + std::to_string(max_spatial_entries) +
                      " strategies; " + std::to_string(entries) + " were given");
  }
  // The order of the two entries carries meaning in this start: the first fills the lattice and
  // the second is the centre.
  if (spatial.start == spatial_start::centre) {
    if (entries != 2) {
      throw usage_error("--start centre takes exactly two entries (the sea, then the centre); " +
                        std::to_string(entries) + (entries == 1 ? " was given" : " were given"));
    }
    for (const uint32_t count : options.counts) {
      // A typed "*1" passes, since add_entry() stores the same 1 for an entry without a count.
      if (count != 1) {
        throw usage_error("--start centre takes entries without counts: counts are the weights "
                          "of --start random");
      }
    }
  }
  if (given.spatial.k && spatial.update != spatial_update::fermi) {
    throw usage_error("option --k is for --update fermi only");
  }
  // Either kind of picture is enough to give --every and --cell-pixels a purpose; without one they
  // would have no effect, and an error says so.
  const bool pictures = !spatial.frames_path.empty() || !spatial.animation_path.empty();
  if (!pictures && given.spatial.every) {
    throw usage_error("option --every needs --frames or --animation");
  }
  if (!pictures && given.spatial.cell_pixels) {
    throw usage_error("option --cell-pixels needs --frames or --animation");
  }
  // The size is widened to 64 bits before the multiplication, so the product cannot wrap around to
  // a small number and slip under the limit. A lattice of 1000 cells a side at 20 pixels each
  // would be 20000 pixels wide. The width is checked here when --cell-pixels was typed.
  if (given.spatial.cell_pixels &&
      uint64_t{spatial.size} * spatial.cell_pixels > max_picture_pixels) {
    throw usage_error("--cell-pixels " + std::to_string(spatial.cell_pixels) + " makes pictures " +
                      std::to_string(uint64_t{spatial.size} * spatial.cell_pixels) +
                      " pixels wide; at most " + std::to_string(max_picture_pixels) +
                      " are drawn");
  }
  if (!spatial.animation_path.empty() && entries > max_animation_entries) {
    throw usage_error("--animation can show at most " + std::to_string(max_animation_entries) +
                      " strategies (a GIF has 256 colours); " + std::to_string(entries) +
                      " were given");
  }
  // Zero means that the option was absent, as the parser accepts nothing below 1.
  if (options.generations == 0) options.generations = default_spatial_generations;
  if (options.runs == 0) options.runs = 1;
}

}  // namespace

// Works in stages, and each early return skips the checks and defaults below it: help or version
// first, then a merge, then spatial, then ecology, with moran running to the end. A check meant
// for several models must therefore stand above the first return that would bypass it. A bad
// command line ends in usage_error.
evolve_options parse_evolve_options(const std::vector<std::string>& arguments,
                                    unsigned default_jobs) {
  evolve_options options;
  common_options& common = options.common;
  std::vector<std::string> rest = arguments;
  std::optional<evolve_model> model;
  if (!rest.empty()) {
    if (rest[0] == "ecology") model = evolve_model::ecology;
    if (rest[0] == "moran") model = evolve_model::moran;
    if (rest[0] == "spatial") model = evolve_model::spatial;
    // The model word counts in first place alone. It is removed so that the parser does not take
    // it for an entry; when nothing matched, rest[0] is still the first argument as typed, which
    // the error handling below relies on.
    if (model) rest.erase(rest.begin());
  }
  command_line line;
  evolve_options_given given;
  declare_evolve_options(line, options, given);
  try {
    // Entries arrive one by one through this callback, which keeps entries and counts in step as
    // the list grows.
    parse_command_line(line, rest, default_jobs, common,
                       [&](const std::string& entry) { add_entry(entry, options); });
  } catch (const usage_error&) {
    // A first word that is neither a model nor an entry was meant as the
    // model: say so rather than that it is no strategy.
    if (!model && !rest.empty() && !rest[0].empty() && rest[0][0] != '-' && !is_entry(rest[0])) {
      // For "morn tft" the parser fails on "morn" as a strategy, and this message names the models
      // instead. For "tft bad" the first word is a valid entry, so the parser's own complaint
      // about "bad" is passed on.
      throw usage_error("unknown model " + quoted_value(rest[0]) +
                        " (models: ecology, moran, spatial)");
    }
    throw;
  }
  // Returns before the model is asked for, so that help and version work without one.
  if (common.show_help || common.show_version) return options;
  // The shard files hold the model, which can only be moran.
  if (!model && common.merge) model = evolve_model::moran;
  // Reached when parsing succeeded but the first argument was no model: "tft alld" holds two good
  // entries and is turned away here, with "tft" quoted. The original arguments are used for the
  // message, and the empty case is split off because arguments[0] would not exist.
  if (!model) {
    throw usage_error(arguments.empty()
                          ? "a model is expected: ecology, moran or spatial"
                          : "unknown model \"" + arguments[0] +
                                "\": ecology, moran or spatial is expected first");
  }
  options.model = *model;
  if (options.model != evolve_model::moran) {
    if (common.sharded) throw usage_error("option --shard is for the moran model only");
    if (common.merge) throw usage_error("option --merge is for the moran model only");
  }
  // Stands before the return for a merge, so a merge refuses the spatial options too.
  if (options.model != evolve_model::spatial) refuse_spatial_options(line);
  check_shard_options(line, common, "runs");
  // The settings of a merge come from its shard files, so no default entries are filled in and the
  // zeros that mean "not given" may remain in generations and runs.
  if (common.merge) return options;
  run_setup& setup = common.setup;
  refuse_repeated_entries(setup.entries);
  // Applies to all three models, since it comes before they part ways.
  refuse_negative_payoffs(setup.payoffs);
  // The default field comes in when no entry was named. Each name gets a count of 1 alongside,
  // which keeps the two lists equally long and makes the population as large as the field.
  if (setup.entries.empty()) {
    for (const std::string& name : default_field()) {
      setup.entries.push_back(parse_strategy_spec(name));
      options.counts.push_back(1);
    }
  }
  // Returns before the population limits further down, which concern moran: here the counts are
  // weights for the random start, not numbers of individuals.
  if (options.model == evolve_model::spatial) {
    check_spatial_options(line, options, given);
    return options;
  }
  if (options.model == evolve_model::ecology) {
    // Ecology takes any counts, as they are initial proportions, but refuses what belongs to the
    // other models.
    if (given.mutation) throw usage_error("option --mutation is for the moran model only");
    if (!options.summary_csv_path.empty()) {
      throw usage_error("option --summary-csv is for the moran and spatial models only");
    }
    if (options.generations == 0) options.generations = default_ecology_generations;
    if (options.runs == 0) options.runs = 1;
    return options;
  }
  if (given.repetitions) {
    throw usage_error("option --repetitions is for the ecology and spatial models only");
  }
  // Summed in 64 bits because the total can pass 32: 10000 entries of 1000000 individuals make
  // 10^10. The limit below can then be compared with the true sum.
  uint64_t population = 0;
  for (const uint32_t count : options.counts) population += count;
  // A lone "tft" sums to 1 and is refused, as an individual needs an opponent; "tft*2" passes,
  // although it holds a single strategy.
  if (population < 2) {
    throw usage_error("a Moran population needs at least 2 individuals; the counts sum to " +
                      std::to_string(population));
  }
  if (population > max_population) {
    throw usage_error("a Moran population may have at most " + std::to_string(max_population) +
                      " individuals; the counts sum to " + std::to_string(population));
  }
  if (options.generations == 0) options.generations = default_moran_steps;
  // The value decides here, not the flag, so "--mutation 0" still gives 1000 runs. Without
  // mutation many runs are needed to estimate a fixation probability, while with it a single long
  // run already yields time-averaged shares.
  if (options.runs == 0) options.runs = options.mutation > 0 ? 1 : 1000;
  return options;
}

// Declares the options on a throwaway command line, so the option list in the help comes from the
// same declarations the parser uses and cannot drift from them. The local options and flags merely
// give the handlers something to refer to; nothing is parsed. The surrounding prose is fixed text
// and must be changed by hand when limits or defaults change.
std::string evolve_help_text() {
  evolve_options options;
  evolve_options_given given;
  command_line line;
  declare_evolve_options(line, options, given);
  // Line breaks and indents inside the raw strings are printed as they stand. The text is broken
  // off where the strategy, grid and option lists are inserted.
  return R"(Usage: dilemma-evolve ecology [options] [entry ...]
       dilemma-evolve moran [options] [entry ...]
       dilemma-evolve spatial [options] [entry ...]
       dilemma-evolve moran [options] --shard K/N --json FILE [entry ...]
       dilemma-evolve [moran] --merge [result options] FILE ...

Which strategy of the dilemma game takes over a population? The matches
follow the rules of dilemma-tournament (payoffs 3 each for mutual
cooperation, 1 each for mutual defection, 5 against 0 when one defects on a
cooperator).

ecology: the shares of the strategies change generation by generation,
  each multiplied by the strategy's mean payoff per round against the
  current population (from --repetitions matches of every pair, self-play
  included) and renormalised, until --generations or until no share
  changes by more than 1e-12. Counts are the initial proportions. With
  --runs R it all runs R times, each run with its own matches; the
  report adds each final share's mean over the runs with its 95% interval.
moran: a population of the given counts; each step one individual,
  chosen in proportion to its fitness (its total payoff from one match
  against every other individual), has an offspring that replaces an
  individual chosen at random, until one strategy has taken over (fixed)
  or --generations steps have passed; --runs independent runs.
spatial: an L x L lattice of players, each playing its neighbours (and
  itself with --self); a cell's score is the sum of its mean payoffs per
  round against them (from --repetitions matches of every pair, self-play
  included; allc and alld alone play one-round games, exactly). Each
  generation the cells imitate better-scoring neighbours (--update).
  With best, a cell keeps its own entry when its score is among the best
  around it, else takes the first best in the order: the row above, its
  own row, the row below, each from left to right. The report gives each
  strategy's share, its mean and SD over the last half of the generations
  (from G/2 + 1 rounded down to G) and, for several runs, the mean over
  runs with a 95% interval. --temptation B is the classic game 1,0,B,0.

An entry is a strategy as dilemma-tournament spells it, with an optional
count of individuals from 1 to 1000000: tft*9 alld (one each when none is
given; the menu's nine when no entry is named; the same strategy not twice).
A grid's count is each member's: memone-grid:step=0.5*10.
Strategies:
)" + strategies_help() + memory_one_grid_help() +
         R"(Probabilities are decimals or fractions from 0 to 1 (0.25, 5e-2, 1/3).

)" + line.options_help() + R"(
Shards run the runs of one Moran process on many machines: start
"dilemma-evolve moran --shard K/N --seed S --json FILE ..." for K = 1 to N
with the same options, entries and seed, wherever they may run; each
writes FILE. "dilemma-evolve --merge FILE ..." then writes the report and
the --json, --csv, --svg and --summary-csv files exactly, byte for byte,
as one run with that seed and those options would (and --html, whose
commands are the shards' and the merge's); the settings are the files'. It refuses shards of different runs, a shard missing or given
twice, and a damaged file.

Result files are replaced whole or not at all, as by dilemma-tournament.

Exit status: 0 when the model ran and every result was written; 1 when
writing standard output or a result file failed, memory ran out, or a
merge refused its shard files; 2 for a bad command line (nothing is run);
128 + N when ended by signal N.
)";
}

}  // namespace dilemma
