/*
 * Declares, parses and cross-checks the command line of the tournament program.
 * declare_tournament_options() ties each option to a field of one tournament_options object, and
 * both parse_options() and help_text() call it, so the help lists the same options that parsing
 * accepts. parse_options() first lets the whole line fill that object, then applies the checks
 * that need several options at once. Which checks run depends on the mode: playing one match and
 * listing strategies return early, while the round robin goes on to fill in default entries and
 * check sharding.
 */
#include "tournament/options.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "research/setup/memory_one_grid.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

// Only registers options; values are stored later, during parsing. The handlers keep references
// into `options`, so that object must stay alive and in place for as long as `line` is used.
void declare_tournament_options(command_line& line, tournament_options& options) {
  common_options& common = options.common;
  run_setup& setup = common.setup;
  line.begin_section("Options");
  // The defaults and limits quoted in these help strings are plain text, so a change to the real
  // values has to be repeated here.
  add_rounds_option(line, common, "rounds per game (default 10, 1 to 100000)");
  add_continuation_option(line, common,
                          "instead of --rounds: after each round another follows\n"
                          "with probability W (0 to below 1), mean length\n"
                          "1/(1-W), at most 100000; repetition k of every pair\n"
                          "has the same length");
  add_noise_option(line, common,
                   "each chosen move is flipped with probability E\n"
                   "(default 0)");
  add_payoffs_option(line, common,
                     "payoffs of mutual cooperation, of cooperating against\n"
                     "a defector, of that defector, of mutual defection\n"
                     "(default 3,0,5,1); a note on standard error says when\n"
                     "they do not make a Prisoner's Dilemma");
  line.flag("--no-self-play", option_role::setting,
            "leave out each strategy's games against itself",
            [&setup] { setup.self_play = false; });
  line.valued("--repetitions", "N", option_role::setting,
              "games per pair (default 100, 1 to 100000000)",
              [&setup](const std::string& name, const std::string& value) {
                // The help string above spells the upper limit out in digits, so it must be kept
                // in step with max_repetitions.
                setup.repetitions = parse_count(name, value, 1, max_repetitions);
              });
  add_seed_option(line, common,
                  "seed of the random moves (0 to 2^64-1); the same seed\n"
                  "gives the same output whatever --jobs; without it a\n"
                  "seed is drawn from the clock and printed");
  // The default is not set here: parse_options() hands it to parse_command_line() as
  // `default_jobs`.
  add_jobs_option(line, common, "threads (default: the number of cores, 1 to 256)");
  add_csv_option(line, common,
                 "also write one CSV row per ordered pair (focal,\n"
                 "opponent), self-play once: the focal's mean payoff per\n"
                 "round, the shares of CC, CD, DC and DD (its move\n"
                 "first), the rounds, its wins, draws and losses, and the\n"
                 "settings; \"-\" writes it to standard output instead\n"
                 "of the report");
  // The path goes straight into the given field, which stays empty when the option is absent;
  // empty means that no such file is wanted.
  add_result_file_option(line, "--ranking-csv", option_role::merged_output,
                         options.ranking_csv_path,
                         "also write the ranking as CSV, one row per strategy\n"
                         "in rank order with every statistic and the settings");
  add_result_file_option(line, "--scores-csv", option_role::merged_output,
                         options.scores_csv_path,
                         "also write each strategy's mean payoff per round in\n"
                         "each repetition as CSV: name, repetition, score");
  add_json_option(line, common,
                  "also write every setting and result as one JSON\n"
                  "document; \"-\" writes it to standard output instead of\n"
                  "the report");
  add_svg_option(line, common, "also write the payoff matrix as an SVG heatmap");
  add_result_file_option(line, "--boxplot", option_role::merged_output, options.boxplot_path,
                         "also write the distribution of each strategy's mean\n"
                         "payoff per repetition as an SVG box plot (up to 25\n"
                         "strategies; more make a plot of each one's mean and\n"
                         "95% interval, one row each)");
  add_svg_size_option(line, common,
                      "the size of the --svg and --boxplot figures in pixels,\n"
                      "each side 200 to 16384 (default: at most 680 wide, a\n"
                      "page's width; 340 fits a column); names are cut short\n"
                      "and only some rows named rather than run off the figure");
  add_html_option(line, common,
                  "also write one page for a browser with the settings,\n"
                  "the ranking (sortable), both figures, each pair's row\n"
                  "of --csv (up to 50 strategies) and the commands that\n"
                  "play the tournament again");
  add_entries_option(line, common, option_role::setting,
                     "the strategies of FILE, one per line spelt as here,\n"
                     "take the option's place among the others; \"#\" starts\n"
                     "a comment; \"-\" reads standard input; at most 1000000\n"
                     "entries in all");
  // What this option needs besides itself cannot be judged here, as other options may still
  // follow; parse_options() calls check_shard_options() once the line is complete.
  add_shard_option(line, common,
                   "play only shard K of N (a fixed share of the pairs,\n"
                   "balanced by work) and write its results to the file of\n"
                   "--json, for --merge; needs --seed");
  add_merge_option(line, common, "FILE...",
                   "read the shard files of all N shards of one run instead\n"
                   "of playing, and write exactly what that run writes in\n"
                   "one piece; takes the result files and --jobs");
  // The handler only switches the mode. A and B arrive as ordinary entries, and
  // check_mode_options() counts them afterwards.
  line.flag("--play", option_role::other,
            "play one match of strategy A (player 1) against B and\n"
            "show its moves, payoffs and running totals round by\n"
            "round; with --seed S it is repetition 1 of the pair in\n"
            "a tournament of A and B with seed S; takes --rounds or\n"
            "--continuation, --noise, --payoffs, --seed, --json\n"
            "(\"-\": the JSON instead of the text)",
            [&options] { options.mode = tournament_mode::play_match; }, "A B");
  // This writes the same field as --play, so `mode` alone cannot tell that both were given.
  line.flag("--list-strategies", option_role::other,
            "list every strategy name with its family, memory,\n"
            "whether it draws and what it does; takes --json and\n"
            "no strategy",
            [&options] { options.mode = tournament_mode::list_strategies; });
  add_help_options(line, common);
}

namespace {

// The options --play takes besides its own: those of one match.
constexpr const char* match_options[] = {"--rounds", "--continuation", "--noise", "--payoffs",
                                         "--seed",   "--json",         "--jobs",  "--entries"};

// Compares whole names, so an option must be listed exactly as it was declared.
bool takes(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Refuses what --play and --list-strategies cannot take: each other,
// options of the round robin, and for --play any number of entries but two.
void check_mode_options(const command_line& line, const tournament_options& options) {
  // Asks which options were given instead of looking at the mode, which holds just one of the two.
  if (line.given("--play") && line.given("--list-strategies")) {
    throw usage_error("options --play and --list-strategies exclude each other");
  }
  // The caller comes here only for the two special modes, so anything but play_match means the
  // listing.
  const bool play = options.mode == tournament_mode::play_match;
  // A list of what is allowed, not of what is refused: a newly declared option is rejected in both
  // modes until it is added here or to match_options.
  std::vector<std::string> taken = {"--help", "--version"};
  if (play) {
    taken.insert(taken.end(), std::begin(match_options), std::end(match_options));
    taken.push_back("--play");
  } else {
    taken.insert(taken.end(), {"--json", "--list-strategies"});
  }
  // The first option outside the list ends the check: --play with --csv reports "option --csv
  // cannot be given with --play, which plays one match".
  for (const command_line::given_option& option : line.given_options()) {
    if (takes(taken, option.name)) continue;
    throw usage_error("option " + option.name + " cannot be given with " +
                      (play ? "--play, which plays one match"
                            : "--list-strategies, which plays nothing"));
  }
  // The rest concerns the two players, which the listing does not have.
  if (!play) return;
  const std::vector<strategy_spec>& entries = options.common.setup.entries;
  // Counts entries, not arguments, since a file given with --entries may supply them. No default
  // entries have been added at this point, so --play alone reports "0 given".
  if (entries.size() != 2) {
    throw usage_error("option --play takes two strategies, player 1's and player 2's: " +
                      std::to_string(entries.size()) + " given");
  }
  // The same one twice is its match against itself; two others may still
  // not share a name.
  if (!same_entry(entries[0], entries[1])) refuse_repeated_entries(entries);
}

}  // namespace

tournament_options parse_options(const std::vector<std::string>& arguments,
                                 unsigned default_jobs) {
  tournament_options options;
  common_options& common = options.common;
  command_line line;
  declare_tournament_options(line, options);
  // The callback receives the strategy arguments and works on `line` and `common` by reference;
  // what it throws ends the parsing.
  parse_command_line(line, arguments, default_jobs, common, [&](const std::string& entry) {
    // With --play too, the complaint is that both are given.
    if (line.given("--list-strategies") && !line.given("--play")) {
      throw usage_error("option --list-strategies takes no strategies");
    }
    // Order matters to --play: the entry at index 0 becomes player 1.
    append_entries(entry, common.setup.entries);
  });
  // A request for help or the version skips the checks across options, so --help --play without
  // strategies does not fail for want of two players.
  const bool checked = !common.show_help && !common.show_version;
  // Has to return before the steps below: --play may name the same strategy twice, which
  // refuse_repeated_entries() is there to reject, and the default entries would spoil its count of
  // two.
  if (options.mode != tournament_mode::round_robin) {
    if (checked) check_mode_options(line, options);
    return options;
  }
  // Runs on the entries the user gave, before any defaults join them.
  refuse_repeated_entries(common.setup.entries);
  // Under --merge an empty list stays empty, because the results are read from shard files and
  // nothing is played.
  if (common.setup.entries.empty() && !common.merge) {
    for (const std::string& name : default_field()) {
      // The default names are parsed as strategy specs, which leaves their parameters at the
      // defaults.
      common.setup.entries.push_back(parse_strategy_spec(name));
    }
  }
  // Only the round robin needs this check: --shard and --merge are missing from the lists of the
  // other two modes, which refuse them there.
  if (checked) check_shard_options(line, common, "tournament");
  return options;
}

// Declares the options on throwaway objects just to obtain their help; nothing is parsed, and the
// values in `options` are not used.
std::string help_text() {
  tournament_options options;
  command_line line;
  declare_tournament_options(line, options);
  // Line breaks and spaces inside the raw strings are printed as they stand. The strategy and
  // option lists are generated between the fixed parts, but the fixed text also states facts set
  // elsewhere, such as "the first nine", which must match default_field().
  return R"(Usage: dilemma-tournament [options] [strategy ...]
       dilemma-tournament --shard K/N --seed S --json FILE [options] [strategy ...]
       dilemma-tournament --merge [result options] FILE...
       dilemma-tournament --play [match options] A B
       dilemma-tournament --list-strategies [--json FILE]

Plays every pair of the named strategies, each also against itself, in
repeated games of the iterated Prisoner's Dilemma (payoffs: 3 each for
mutual cooperation, 1 each for mutual defection, 5 against 0 when one
defects on a cooperator), with the move rules of the dilemma game. Prints a
ranking (the mean of each strategy's row of the matrix, its 95% confidence
interval, its cooperation rate, and wins, draws and losses against the
other entries) and the matrix of mean payoffs per round, row against column.
With --play it plays one match of two strategies instead, and shows it
round by round; --list-strategies lists the strategies it knows.

Strategies (the first nine when none are named; the same one may appear
twice with different parameters, e.g. "tft tft:open=D", but not twice
alike):
)" + strategies_help() + memory_one_grid_help() +
         R"(Probabilities are decimals or fractions from 0 to 1 (0.25, 5e-2, 1/3).

)" + line.options_help() + R"(
Result files are replaced whole or not at all: each is written to a
temporary file beside it and renamed over it only when complete, so a run
that is refused, fails or is interrupted leaves existing files as they were.

Exit status: 0 when the tournament (the match, the list) ran and every
result was written; 1 when writing standard output failed (the result
files are still written), when a result file could not be written (then
none is replaced), when memory ran out, or when a merge refused a shard
file (damaged, of another run, given twice) or missed one; 2 for a bad
option or strategy, the same entry twice, or a result file that cannot be
created (nothing is played); 128 + N when ended by signal N (SIGINT,
SIGTERM, SIGHUP).
)";
}

}  // namespace dilemma
