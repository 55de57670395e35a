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

  // REQUIRES: played. What --json writes for the same run.
  std::string json() const;

 private:
  tournament_options options_;
  std::optional<round_robin_results> results_;
};

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_TOURNAMENT_RUN_H_
