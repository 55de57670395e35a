#include "python/evolution_run.h"

#include <span>
#include <utility>

#include "console/require.h"
#include "evolve/report.h"
#include "research/cli/program_run.h"
#include "research/setup/usage_error.h"

namespace dilemma {

evolution_run::evolution_run(const std::vector<std::string>& arguments, unsigned default_jobs)
    : options_(parse_evolve_options(arguments, default_jobs)) {
  const common_options& common = options_.common;
  // The module returns its results rather than writing files, and runs
  // every run of a model in one call.
  if (common.sharded || common.merge || common.show_help || common.show_version ||
      !common.csv_path.empty() || !common.json_path.empty() || !common.svg_path.empty() ||
      !options_.summary_csv_path.empty() || !options_.spatial.frames_path.empty() ||
      !options_.spatial.animation_path.empty()) {
    throw usage_error("only the settings of a whole run of a model can be given here");
  }
  if (!common.seed_given) throw usage_error("a seed is needed");
}

uint64_t evolution_run::work() const { return evolution_work(options_); }

uint32_t evolution_run::lattice_size() const {
  return options_.model == evolve_model::spatial ? options_.spatial.size : 0;
}

void evolution_run::play(work_progress& progress) {
  if (options_.model == evolve_model::ecology) {
    done_.emplace(run_evolution(options_, &progress));
    return;
  }
  if (options_.model == evolve_model::spatial) {
    // Run 1's lattice is shown at the pictures' generations, the last
    // among them: the one to keep.
    const uint64_t last = options_.generations;
    done_.emplace(run_evolution(
        options_, &progress,
        [this, last](uint64_t generation, std::span<const uint16_t>,
                     std::span<const uint16_t> after) {
          if (generation == last) final_lattice_.assign(after.begin(), after.end());
        }));
    return;
  }
  // As run_evolution() runs it, keeping the runs' outcomes, which the
  // reports only summarise.
  moran_results results = run_moran(moran_setup_of(options_), &progress);
  done_.emplace(moran_evolution(options_, results));
  moran_runs_ = std::move(results.runs);
}

const evolution& evolution_run::done() const {
  DILEMMA_REQUIRE(done_.has_value());
  return *done_;
}

std::string evolution_run::json(const work_progress* stop) const {
  DILEMMA_REQUIRE(done_.has_value());
  return format_evolve_json(*done_, research_version, stop);
}

}  // namespace dilemma
