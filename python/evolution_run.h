#ifndef DILEMMA_PYTHON_EVOLUTION_RUN_H_
#define DILEMMA_PYTHON_EVOLUTION_RUN_H_

// dilemma.ecology(), dilemma.moran() and dilemma.spatial(): a model of
// dilemma-evolve read from the same arguments as its command line, so that
// its settings are checked with the same rules and messages, and run as the
// program runs it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evolve/evolution.h"
#include "evolve/moran.h"
#include "evolve/options.h"
#include "research/simulation/work_progress.h"

namespace dilemma {

class evolution_run {
 public:
  // Parses `arguments` (the model, "ecology", "moran" or "spatial", then
  // options and entries, as after the program's name; --seed among them).
  // Throws usage_error for arguments the program refuses and for the
  // options that write files (pictures too), shard or merge, which are the
  // wrapper's to offer.
  evolution_run(const std::vector<std::string>& arguments, unsigned default_jobs);

  // The units play() counts (matches for ecology, steps for moran: an
  // upper bound, since runs may fix early), for a progress bar.
  uint64_t work() const;
  // Runs the model, counting on `progress`; touches no Python object, so
  // that it runs with the interpreter's lock released.
  void play(work_progress& progress);

  // REQUIRES: played. What --json writes for the same run; ends with
  // work_stopped once a stop is asked of `stop` (when not null).
  std::string json(const work_progress* stop = nullptr) const;
  // REQUIRES: played. What the model found, as every report reads it.
  const evolution& done() const;
  // REQUIRES: played. The Moran runs' outcomes in run order (the entry
  // that fixed, -1 for none, and the steps taken); empty for ecology.
  const std::vector<moran_run>& moran_runs() const { return moran_runs_; }
  // REQUIRES: played. The spatial model's run 1 after its last generation,
  // row by row, each cell its entry's index; empty for the other models.
  const std::vector<uint16_t>& final_lattice() const { return final_lattice_; }
  // The side of the lattice; 0 for the other models.
  uint32_t lattice_size() const;

 private:
  evolve_options options_;
  std::optional<evolution> done_;
  std::vector<moran_run> moran_runs_;
  std::vector<uint16_t> final_lattice_;
};

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_EVOLUTION_RUN_H_
