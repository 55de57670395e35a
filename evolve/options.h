#ifndef DILEMMA_EVOLVE_OPTIONS_H_
#define DILEMMA_EVOLVE_OPTIONS_H_

// The command line of dilemma-evolve: the model, the options the research
// programs share (research/cli/common_options.h), the models' own, and entries
// with an optional count, "tft*9".

#include <cstdint>
#include <string>
#include <vector>

#include "evolve/spatial_options.h"
#include "research/cli/command_line.h"
#include "research/cli/common_options.h"

namespace dilemma {

enum class evolve_model { ecology, moran, spatial };

// The default length of a Moran run in steps: ten thousand generations of a
// population of ten, far beyond the fixation time of small populations.
constexpr uint64_t default_moran_steps = 100000;
constexpr uint64_t default_ecology_generations = 1000;
// The limits of the settings, whatever gives them.
constexpr uint32_t max_count = 1000000;
constexpr uint64_t max_generations = 1000000000;
constexpr uint64_t max_runs = 10000000;
constexpr uint64_t max_population = 1000000;

struct evolve_options {
  evolve_model model = evolve_model::ecology;
  // setup.entries are the entries in the order given; repetitions is
  // ecology's matches per pair. --shard and --merge are the moran model's
  // only; with --merge the settings are the shard files', the entries and
  // counts empty until read.
  common_options common;
  std::vector<uint32_t> counts;  // one per entry
  uint64_t generations = 0;      // the model's default when not given
  double mutation = 0;           // moran only
  uint64_t runs = 0;             // moran: 1000 without mutation, 1 with; others: 1
  std::string summary_csv_path;  // moran, spatial: the summary table's file; empty: none
  spatial_settings spatial;      // spatial only
};

// What the command line gave besides the settings: which of the models'
// own options, for the checks that each went to its model.
struct evolve_options_given {
  bool repetitions = false;
  bool mutation = false;
  bool runs = false;
  spatial_given spatial;
};

// Declares the options of dilemma-evolve on `line`, filling `options` and
// `given`.
void declare_evolve_options(command_line& line, evolve_options& options,
                            evolve_options_given& given);

// Parses the arguments after the program name: the model first (ecology,
// moran or spatial), unless --help or --version is given, or --merge, which implies
// moran. Throws usage_error naming the first problem: a bad option or
// entry, a count of 0 or over 1000000, the same entry twice, a Moran
// population under 2 or over 1000000, a model's option given to the other,
// negative payoffs; for spatial, more than 65535 entries, --start centre
// without exactly two entries of count 1, --k without --update fermi,
// --every or --cell-pixels without a picture, --animation of more than 256
// entries, --temptation with --payoffs. Without entries, the menu's nine
// enter once each.
// --shard needs --seed and --json and takes no other result file; --merge
// takes the result files, --jobs and the shard files, nothing that would
// change the runs.
evolve_options parse_evolve_options(const std::vector<std::string>& arguments,
                                    unsigned default_jobs);

// The text of --help.
std::string evolve_help_text();

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_OPTIONS_H_
