#ifndef DILEMMA_RESEARCH_CLI_COMMON_OPTIONS_H_
#define DILEMMA_RESEARCH_CLI_COMMON_OPTIONS_H_

// The options every research program takes, spelt, checked and reported
// alike: --rounds or --continuation, --noise, --payoffs, --seed, --jobs,
// the result files, --entries, --shard and --merge, --help, --version.
// Each program declares them on its command line (research/cli/
// command_line.h) in the order and words of its --help. "--entries FILE"
// stands for the entries of FILE, one per line (research/setup/
// entries_file.h), in its place among the others.

#include <cstdint>
#include <string>
#include <vector>

#include "research/cli/command_line.h"
#include "research/reports/svg_canvas.h"
#include "research/setup/run_setup.h"
#include "research/setup/usage_error.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// The limits of the settings, whatever gives them.
constexpr uint64_t max_rounds = max_match_length;
constexpr double max_payoff = 1000000;
constexpr uint64_t max_repetitions = 100000000;

struct common_options {
  // rounds, random_length, continuation, noise, payoffs, seed and jobs
  // come from the command line; the rest is left to the program.
  run_setup setup;
  bool rounds_given = false;
  bool seed_given = false;
  std::string csv_path;   // empty: no such file
  std::string svg_path;
  std::string html_path;  // the page of the run with every figure
  figure_size svg_size;   // --svg-size: every figure's size, when given
  std::string json_path;  // "-": the JSON document on standard output instead of the report
  bool show_help = false;
  bool show_version = false;
  std::vector<std::string> entries_files;  // as given to --entries, "-" included
  // The entries "--entries -" read, in order: the run's commands need them
  // again on standard input.
  std::vector<std::string> standard_input_entries;
  // --shard K/N: only shard K of N (index K - 1) is played, its results
  // going to json_path.
  bool sharded = false;
  shard_position shard;
  // --merge FILE...: the shard files whose results make the output.
  bool merge = false;
  std::vector<std::string> shard_files;
};

// Each declares one common option on `line`, in the program's words,
// filling `options`.
void add_rounds_option(command_line& line, common_options& options, const char* description);
void add_continuation_option(command_line& line, common_options& options,
                             const char* description);
void add_noise_option(command_line& line, common_options& options, const char* description);
void add_payoffs_option(command_line& line, common_options& options, const char* description);
void add_seed_option(command_line& line, common_options& options, const char* description);
void add_jobs_option(command_line& line, common_options& options, const char* description);
// --entries, a setting when `role` says so (a merge takes none).
void add_entries_option(command_line& line, common_options& options, option_role role,
                        const char* description);
// --shard K/N and --merge; `merge_shown` follows --merge in --help.
void add_shard_option(command_line& line, common_options& options, const char* description);
void add_merge_option(command_line& line, common_options& options, const char* merge_shown,
                      const char* description);
// -h, --help and -V, --version.
void add_help_options(command_line& line, common_options& options);
// A result file: `path` gets its value, never empty.
void add_result_file_option(command_line& line, const char* name, option_role role,
                            std::string& path, const char* description);
// The --csv, --json and --svg files.
void add_csv_option(command_line& line, common_options& options, const char* description);
void add_json_option(command_line& line, common_options& options, const char* description);
void add_svg_option(command_line& line, common_options& options, const char* description);
void add_html_option(command_line& line, common_options& options, const char* description);
// --svg-size WxH: each side a whole number of pixels, min_figure_side to
// max_figure_side.
void add_svg_size_option(command_line& line, common_options& options, const char* description);

// Reads the arguments after the program name on `line`: the common options
// into `options`, the program's through their actions, and each entry to
// `entry` (those of --entries files included), or, with --merge, into
// options.shard_files. Throws usage_error naming the first problem,
// "FILE:LINE: ..." for an entry of a file; --rounds with --continuation is
// refused once every argument is read. `options.setup.jobs` starts at
// `default_jobs` (1 when 0).
void parse_command_line(command_line& line, const std::vector<std::string>& arguments,
                        unsigned default_jobs, common_options& options,
                        const command_line::entry_action& entry);

// Checks how --shard and --merge go with the other options: a shard needs
// --seed, so that every shard plays the same `played` ("tournament",
// "runs"), and --json, and no merged output; a merge needs shard files and
// no setting.
void check_shard_options(const command_line& line, const common_options& options,
                         const std::string& played);

// A whole number from `low` to `high`, or usage_error "bad value ... for
// OPTION: a whole number from LOW to HIGH is expected".
uint64_t parse_count(const std::string& option, const std::string& value, uint64_t low,
                     uint64_t high);

// Throws usage_error "bad value \"VALUE\" for OPTION: EXPECTED is expected".
[[noreturn]] void refuse_value(const std::string& option, const std::string& value,
                               const std::string& expected);

// The most entries a run may have, however they are named: arguments,
// lines of --entries files, members of grids.
constexpr size_t max_entries = 1000000;

// Appends what an entry's spelling names to `entries`: one strategy
// (research/setup/strategy_spec.h) or every member of a memone-grid
// (research/setup/memory_one_grid.h). Throws usage_error for a bad spelling or
// when `entries` would hold more than max_entries.
void append_entries(const std::string& spelling, std::vector<strategy_spec>& entries);

// Throws usage_error when two entries play alike: "entry \"tft\" given
// twice", or "entries \"tft\" and \"tft:open=C\" are the same strategy",
// naming the first entry that plays like an earlier one and the first of
// those. Sorts rather than compares every pair: fit for a million entries.
void refuse_repeated_entries(const std::vector<strategy_spec>& entries);

// Whether the payoffs make a Prisoner's Dilemma: T > R > P > S and
// 2R > T + S (mutual cooperation beats taking turns at exploiting).
bool is_prisoners_dilemma(const payoff_values& payoffs);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_COMMON_OPTIONS_H_
