#ifndef DILEMMA_PYTHON_TOURNAMENT_RUN_H_
#define DILEMMA_PYTHON_TOURNAMENT_RUN_H_

// dilemma.tournament(): a round robin read from the same arguments as
// dilemma-tournament's command line, so that its settings are checked with
// the same rules and messages, and played as the program plays it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "research/simulation/round_robin.h"
#include "research/simulation/work_progress.h"
#include "tournament/options.h"

namespace dilemma {

class tournament_run {
 public:
  // Parses `arguments` (options and entries, as after the program's name;
  // --seed among them). Throws usage_error for arguments the program
  // refuses and for the options that write files or change its mode,
  // which are the wrapper's to offer.
  tournament_run(const std::vector<std::string>& arguments, unsigned default_jobs);

  // The matches play() plays, for a progress bar.
  uint64_t work() const;
  // Plays the tournament, counting matches on `progress`; touches no
  // Python object, so that it runs with the interpreter's lock released.
  void play(work_progress& progress);

  // REQUIRES: played. What --json writes for the same run; ends with
  // work_stopped once a stop is asked of `stop` (when not null).
  std::string json(const work_progress* stop = nullptr) const;

  // The settings played by, and REQUIRES: played, what was found: for the
  // tables the module builds from them (python/tournament_tables.h).
  const run_setup& setup() const { return options_.common.setup; }
  const round_robin_results& results() const;

  size_t entries() const { return options_.common.setup.entries.size(); }
  uint64_t repetitions() const { return options_.common.setup.repetitions; }
  // REQUIRES: played. Writes each entry's mean payoff per round in every
  // repetition, the values of --scores-csv, entry by entry in the order
  // named: entries() x repetitions() doubles from `out` on, NaN for an
  // entry that meets no one. Touches no Python object.
  void copy_scores(double* out) const;

 private:
  tournament_options options_;
  std::optional<round_robin_results> results_;
};

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_TOURNAMENT_RUN_H_
