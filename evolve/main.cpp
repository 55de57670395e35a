// dilemma-evolve: which strategy of the dilemma game takes over a population?

#include <optional>
#include <string>
#include <vector>

#include "evolve/evolution.h"
#include "evolve/html_report.h"
#include "evolve/lattice_pictures.h"
#include "evolve/moran.h"
#include "evolve/options.h"
#include "evolve/report.h"
#include "evolve/shard_document.h"
#include "evolve/trajectory_svg.h"
#include "research/cli/program_run.h"
#include "research/cli/shard_file.h"

namespace {

using namespace dilemma;

constexpr const char* program = "dilemma-evolve";
constexpr const char* version = research_version;

// Holds the state of one invocation between the calls of research_main(). read_command_line() has
// to come first, since the rest reads options_. After that play() or merge() sets done_, which
// report() and the output closures dereference, while play_shard() sets part_, which
// shard_file_text() and shard_summary() dereference.
class evolve_program : public research_program {
 public:
  common_options& read_command_line(const std::vector<std::string>& arguments,
                                    unsigned default_jobs) override {
    options_ = parse_evolve_options(arguments, default_jobs);
    invocation_.arguments = arguments;
    return options_.common;
  }
  std::string help_text() const override { return evolve_help_text(); }
  bool models_payoffs(const payoff_values& payoffs) const override {
    return options_.model == evolve_model::spatial && is_weak_dilemma(payoffs);
  }

  // The most steps the shard can take: 1000 generations and 50 runs count as 50000, though without
  // mutation a run ends as soon as one entry holds the whole population.
  uint64_t shard_work() const override {
    return options_.generations * shard_runs(moran_setup_of(options_), shard()).size();
  }
  void play_shard(work_progress* steps_done) override {
    part_.emplace(run_moran_part(moran_setup_of(options_), shard(), steps_done));
  }
  std::string shard_file_text() const override {
    return moran_shards().file_text(moran_setup_of(options_), shard(), *part_, version);
  }
  // Adds up the steps really taken, which may be fewer than shard_work(). The shard is shown
  // counted from 1, while its index counts from 0.
  std::string shard_summary() const override {
    uint64_t steps = 0;
    for (const moran_run& run : part_->runs) steps += run.steps;
    return "shard " + std::to_string(shard().index + 1) + " of " +
           std::to_string(shard().count) + ": " + std::to_string(part_->range.size()) + " of " +
           std::to_string(options_.runs) + " runs, " + std::to_string(steps) + " steps\n";
  }

  // The texts are made only when a closure is called, so the list itself can be built before done_
  // or pictures_ is set.
  std::vector<requested_output> outputs() override {
    const common_options& common = options_.common;
    return {
        {"--csv", common.csv_path, [this] { return format_trajectory_csv(*done_); }},
        {"--json", common.json_path, [this] { return format_evolve_json(*done_, version); }},
        {"--svg", common.svg_path, [this] { return format_trajectory_svg(*done_, options_.common.svg_size); }},
        {"--summary-csv", options_.summary_csv_path,
         [this] {
           return done_->spatial ? format_spatial_csv(*done_) : format_fixation_csv(*done_);
         }},
        {"--animation", options_.spatial.animation_path,
         [this] { return pictures_->animation(); }},
        {"--html", common.html_path,
         [this] {
           // Copied when the page is made and not with the arguments, because merge() may set
           // seed_given later than the command line is read.
           invocation_.seed_given = options_.common.seed_given;
           return format_evolve_html(*done_, evolve_commands(done_->options, invocation_),
                                     options_.common.standard_input_entries);
         }},
    };
  }
  std::vector<requested_directory> directories() override {
    return {{"--frames", options_.spatial.frames_path}};
  }
  // directories() names a single directory, so the first staged one is the frames'. With none
  // staged frames_ stays null, which play() takes to mean that no frames are wanted.
  void use_directories(const std::vector<staged_directory*>& staged) override {
    if (!staged.empty()) frames_ = staged.front();
  }
  std::string report() const override { return format_text_report(*done_); }
  bool merge(const std::vector<std::string>& shard_files) override;
  uint64_t work() const override { return evolution_work(options_); }
  void play(work_progress* counter) override {
    const spatial_settings& spatial = options_.spatial;
    if (frames_ == nullptr && spatial.animation_path.empty()) {
      done_.emplace(run_evolution(options_, counter));
      return;
    }
    // Has to exist before the run starts, as the callback below adds every generation it is given
    // to it. It stays a member because the --animation closure reads it after the run.
    pictures_.emplace(options_, frames_, !spatial.animation_path.empty());
    done_.emplace(run_evolution(options_, counter,
                                [this](uint64_t generation, std::span<const uint16_t> before,
                                       std::span<const uint16_t> after) {
                                  pictures_->add(generation, before, after);
                                }));
  }

 private:
  const shard_position& shard() const { return options_.common.shard; }

  evolve_options options_;
  std::optional<moran_part> part_;
  std::optional<evolution> done_;
  staged_directory* frames_ = nullptr;  // --frames, once staged
  std::optional<lattice_pictures> pictures_;
  evolve_invocation invocation_;  // for the commands --html shows
};

// The results of the Moran process whose shard files are `shard_files`,
// the same as one run's, with its settings.
bool evolve_program::merge(const std::vector<std::string>& shard_files) {
  std::optional<moran_setup> setup;
  // Empty until the first document arrives, as it is built from the setup that only the first
  // header supplies.
  std::optional<moran_combiner> combiner;
  // The settings are read from the first file's header; every later one
  // has the same (read_shard_set() checks).
  const auto largest_data = [&](const shard_document& header) {
    if (!setup) {
      const evolve_options read = moran_options_of(moran_shards().settings_of(header.run));
      // The assignment below replaces the whole setup, so the jobs of this command line are saved
      // and put back. They are a choice of this invocation, not of the shards.
      const unsigned jobs = options_.common.setup.jobs;
      options_.common.setup = read.common.setup;
      options_.common.setup.jobs = jobs;
      // The seed now comes from a shard file and counts as given, which outputs() passes on to the
      // commands in the HTML page.
      options_.common.seed_given = true;
      options_.counts = read.counts;
      options_.mutation = read.mutation;
      options_.generations = read.generations;
      options_.runs = read.runs;
      setup.emplace(moran_setup_of(options_));
    }
    // A header counts shards from 1 and shard_position from 0: shard 3 of 4 becomes {2, 4}.
    return moran_shards().largest_data(*setup, {header.shard - 1, header.shards});
  };
  size_t taken = 0;  // the files are read in the order given
  // The second callback dereferences setup, so it relies on largest_data having been called for a
  // header before any document is handed over.
  const bool whole = read_shard_set(shard_files, program, version, largest_data,
                                    [&](const shard_document& document) {
    invocation_.shard_paths.resize(document.shards);
    // Paths are stored by shard number, whatever the order on the command line: if the file of
    // shard 2 is given first and that of shard 1 second, the list still starts with shard 1. This
    // needs exactly one call per file, in the order given, or taken would point at the wrong path.
    invocation_.shard_paths[document.shard - 1] = shard_files[taken++];
    moran_part part = moran_shards().part_of(*setup, document);
    if (!combiner) combiner.emplace(*setup);
    combiner->add(std::move(part));
  });
  if (!whole) return false;
  // options_ holds the settings from the header by now, so the results are described by those and
  // not by this command line. The combiner sorts the parts by their first run, so the order in
  // which they were added does not matter.
  done_.emplace(moran_evolution(options_, combiner->finish()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  evolve_program evolve;
  return research_main(program, argc, argv, evolve);
}
