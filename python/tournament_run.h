#ifndef DILEMMA_PYTHON_TOURNAMENT_RUN_H_
#define DILEMMA_PYTHON_TOURNAMENT_RUN_H_

// dilemma.tournament(): a round robin read from the same arguments as
// dilemma-tournament's command line, so that its settings are checked with
// the same rules and messages, and played as the program plays it.

#include <string>
#include <vector>

namespace dilemma {

struct tournament_outcome {
  std::string json;  // what --json writes for the same run
};

// Parses `arguments` (options and entries, as after the program's name;
// --seed among them), then plays the tournament. Throws usage_error for
// arguments the program refuses and for the options that write files or
// change its mode, which are the wrapper's to offer. The caller releases
// the interpreter's lock around it: nothing here touches Python objects.
tournament_outcome run_tournament(const std::vector<std::string>& arguments,
                                  unsigned default_jobs);

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_TOURNAMENT_RUN_H_
