#ifndef DILEMMA_RESEARCH_CLI_COMMON_OPTIONS_H_
#define DILEMMA_RESEARCH_CLI_COMMON_OPTIONS_H_

// The options every research program takes, spelt, checked and reported
// alike: --rounds or --continuation, --noise, --payoffs, --seed, --jobs,
// --csv, --svg, --json, --entries, --help, --version. A value follows its
// option as the next argument or after "=" ("--rounds 20", "--rounds=20");
// "--" ends the options, and every argument that is not an option is an
// entry. "--entries FILE" stands for the entries of FILE, one per line
// (research/setup/entries_file.h), in its place among the others.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "research/simulation/round_robin.h"
#include "research/setup/usage_error.h"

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
  std::string json_path;  // "-": the JSON document on standard output instead of the report
  bool show_help = false;
  bool show_version = false;
  std::vector<std::string> given;  // the names of the options given, in order
  std::vector<std::string> entries_files;  // as given to --entries, "-" included
};

// What a program adds to the common options: the names of its flags and of
// its options that take a value, and what to do with them and its entries.
struct own_options {
  std::vector<std::string> flags;
  std::vector<std::string> valued;
  std::function<void(const std::string& name, const std::string& value)> option;
  std::function<void(const std::string& argument)> entry;
};

// Walks the arguments after the program name in order, filling `options`
// with the common ones and handing the program's own options and entries
// (those of --entries files included) to `own`. Throws usage_error naming
// the first problem, "FILE:LINE: ..." for an entry of a file; --rounds with
// --continuation is refused once every argument is read. `options.setup.jobs`
// starts at `default_jobs` (1 when 0).
void parse_command_line(const std::vector<std::string>& arguments, unsigned default_jobs,
                        common_options& options, const own_options& own);

// Whether the flag `flag` is among the options of `arguments`: before any
// "--" and not the value of an option (the common ones, or `own_valued`).
// For a flag that changes what the other arguments are.
bool flag_given(const std::vector<std::string>& arguments, const std::string& flag,
                const std::vector<std::string>& own_valued);

// A whole number from `low` to `high`, or usage_error "bad value ... for
// OPTION: a whole number from LOW to HIGH is expected".
uint64_t parse_count(const std::string& option, const std::string& value, uint64_t low,
                     uint64_t high);

// The value of --shard, "K/N": shard K from 1 to N of N from 1 to
// max_shards (research/cli/shard_limits.h), as index K - 1; or usage_error.
shard_position parse_shard(const std::string& option, const std::string& value);

// Throws usage_error "bad value \"VALUE\" for OPTION: EXPECTED is expected".
[[noreturn]] void bad_value(const std::string& option, const std::string& value,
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
