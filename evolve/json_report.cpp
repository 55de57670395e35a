// format_evolve_json() of evolve/report.h: nlohmann's JSON stays in this file.

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "evolve/report.h"
#include "research/cli/json_text.h"

namespace dilemma {

namespace {

// Keys keep the order they are written in: "program" first.
using json = nlohmann::ordered_json;

// JSON has no NaN, so a value that is not defined, such as a spread that could not be computed, is
// written as null.
json number_or_null(double value) { return std::isnan(value) ? json(nullptr) : json(value); }

// Writes the settings that matter to the chosen model and leaves out the rest, so a reader must
// not expect the same keys from each model. The order of the assignments is the order of the keys
// in the text.
json settings_of(const evolve_options& options) {
  const run_setup& setup = options.common.setup;
  json entries = json::array();
  for (size_t e = 0; e < setup.entries.size(); ++e) {
    const strategy_spec& entry = setup.entries[e];
    // With nlohmann's initialiser lists, a list of pairs that each begin with a string becomes an
    // object. The outer braces are needed: {"name", x} alone would be an array of two strings.
    json named = {{"name", entry.name}};
    // The spelling is written only when it differs from the name, so a missing key means that the
    // two are equal.
    if (entry.spelling != entry.name) named["spelling"] = entry.spelling;
    named["count"] = options.counts[e];
    entries.push_back(std::move(named));
  }
  const char* model = options.model == evolve_model::ecology ? "ecology"
                      : options.model == evolve_model::moran ? "moran"
                                                             : "spatial";
  json settings = {{"model", model}, {"entries", entries}};
  // In the spatial model, when plays_pure_strategies holds for the entries, the document reports a
  // single round whatever setup.rounds or setup.continuation hold, and drops the repetitions
  // further down.
  const bool one_round =
      options.model == evolve_model::spatial && plays_pure_strategies(setup.entries);
  if (options.model == evolve_model::spatial) {
    const spatial_settings& lattice = options.spatial;
    settings["size"] = lattice.size;
    settings["neighbourhood"] = lattice.hood == neighbourhood::moore ? "moore" : "von-neumann";
    settings["boundary"] = lattice.edge == boundary::periodic ? "periodic" : "fixed";
    settings["self"] = lattice.self;
    settings["start"] = lattice.start == spatial_start::random ? "random" : "centre";
    settings["update"] = lattice.update == spatial_update::best ? "best" : "fermi";
    // k is written only for the fermi update, so its absence goes with "best".
    if (lattice.update == spatial_update::fermi) settings["k"] = lattice.k;
  }
  // The order of the tests matters: one_round must win over random_length, or such a run would be
  // given a continuation it did not use. Exactly one of "rounds" and "continuation" is written.
  if (one_round) {
    settings["rounds"] = 1;
  } else if (setup.random_length) {
    settings["continuation"] = setup.continuation;
  } else {
    settings["rounds"] = setup.rounds;
  }
  settings["noise"] = setup.noise;
  settings["payoffs"] = {{"R", setup.payoffs.reward},
                         {"S", setup.payoffs.sucker},
                         {"T", setup.payoffs.temptation},
                         {"P", setup.payoffs.punishment}};
  if (options.model == evolve_model::ecology) {
    settings["repetitions"] = setup.repetitions;
    settings["generations"] = options.generations;
    // One run, the default, keeps the document as it was before --runs.
    if (options.runs > 1) settings["runs"] = options.runs;
  } else if (options.model == evolve_model::spatial) {
    if (!one_round) settings["repetitions"] = setup.repetitions;
    settings["generations"] = options.generations;
    settings["runs"] = options.runs;
  } else {
    // In the moran model options.generations is the limit on steps, hence the key "max_steps";
    // repetitions are not written for it.
    settings["mutation"] = options.mutation;
    settings["runs"] = options.runs;
    settings["max_steps"] = options.generations;
  }
  settings["seed"] = setup.seed;
  return settings;
}

// Ecology over several runs: each entry's final share over the runs, added
// to its row, and the mean shares over the runs with their intervals at
// the band's generations.
void add_ecology_runs(const evolution& run, json& results) {
  // Dereferences both optionals. The caller tests only final_shares_over_runs, so whoever fills
  // that must fill run.band too.
  const final_share_spread& spread = *run.final_shares_over_runs;
  // A reference into `results`, which must already hold the strategies array. An ordered_json
  // object keeps its members in a vector, so adding a key to `results` can move them and leave
  // this reference dangling; the new key below is therefore added after its last use.
  json& strategies = results["strategies"];
  for (size_t e = 0; e < strategies.size(); ++e) {
    strategies[e]["runs_mean"] = spread.mean[e];
    strategies[e]["runs_sd"] = number_or_null(spread.sd[e]);
    strategies[e]["ci_low"] = number_or_null(spread.ci[e].low);
    strategies[e]["ci_high"] = number_or_null(spread.ci[e].high);
  }
  const share_band& band = *run.band;
  results["mean_shares_over_runs"] = {{"generations", band.times},
                                      {"mean", band.mean},
                                      {"ci_low", band.low},
                                      {"ci_high", band.high}};
}

// Needs a non-empty trajectory: its first and last rows are the initial and final shares, and its
// size less one is the number of generations, 51 rows giving 50. A strategy that stayed above the
// threshold gets null, which keeps it apart from generation 0.
json ecology_results(const evolution& run) {
  json strategies = json::array();
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    strategies.push_back(
        {{"name", run.options.common.setup.entries[e].name},
         {"initial_share", run.trajectory.front()[e]},
         {"final_share", run.trajectory.back()[e]},
         {"below_0_1_percent_at",
          run.fell_below[e] ? json(*run.fell_below[e]) : json(nullptr)}});
  }
  json results = {{"generations", run.trajectory.size() - 1},
                  {"settled", run.settled},
                  {"strategies", strategies},
                  {"payoff_matrix", run.matrix}};
  // "runs" and the per-run statistics appear only when the spread was computed, so a document
  // without them describes one trajectory.
  if (run.final_shares_over_runs) {
    results["runs"] = run.final_shares_over_runs->runs;
    add_ecology_runs(run, results);
  }
  return results;
}

// The fixation fields are written with and without mutation; "measure" tells the reader which
// figures are the result, and mutation adds the interval of the mean share to each row.
json moran_results_of(const evolution& run) {
  const moran_summary& summary = *run.moran;
  json strategies = json::array();
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    strategies.push_back({{"name", run.options.common.setup.entries[e].name},
                          {"fixations", summary.fixations[e]},
                          {"fixation_probability", summary.probability[e]},
                          {"ci_low", summary.wilson[e].low},
                          {"ci_high", summary.wilson[e].high},
                          {"mean_share", summary.mean_shares[e]}});
    // With mutation the measure: the time-averaged share's interval over the runs.
    if (summary.mutating) {
      // back() is the row pushed just above, so the two keys end that row.
      strategies.back()["mean_share_ci_low"] = number_or_null(summary.mean_share_interval[e].low);
      strategies.back()["mean_share_ci_high"] =
          number_or_null(summary.mean_share_interval[e].high);
    }
  }
  // The mean and the median of the steps become null when they are NaN, so a reader must accept
  // null there.
  return {{"runs", summary.runs},
          {"measure", summary.mutating ? "time_averaged_share" : "fixation"},
          {"unfixed_runs", summary.unfixed},
          {"strategies", strategies},
          {"steps_to_fixation",
           {{"mean", number_or_null(summary.mean_steps)},
            {"median", number_or_null(summary.median_steps)}}}};
}

// mean_share and sd_share are taken over the generations in "last_half", while the runs_ and ci_
// fields are over the runs and can be null.
json spatial_results_of(const evolution& run) {
  const spatial_summary& summary = *run.spatial;
  json strategies = json::array();
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    strategies.push_back({{"name", run.options.common.setup.entries[e].name},
                          {"initial_share", summary.initial_share[e]},
                          {"final_share", summary.final_share[e]},
                          {"mean_share", summary.mean_share[e]},
                          {"sd_share", summary.sd_share[e]},
                          {"runs_mean", summary.runs_mean[e]},
                          {"runs_sd", number_or_null(summary.runs_sd[e])},
                          {"ci_low", number_or_null(summary.runs_interval[e].low)},
                          {"ci_high", number_or_null(summary.runs_interval[e].high)}});
  }
  const size_t n = summary.payoffs.entries;
  json matrix = json::array();
  for (size_t a = 0; a < n; ++a) {
    json row = json::array();
    // The means are stored flat, row after row: with n = 3, row 1 and column 2 are at 1 * 3 + 2 =
    // 5. The loops rebuild the nested form that the ecology matrix has.
    for (size_t b = 0; b < n; ++b) row.push_back(summary.payoffs.means[a * n + b]);
    matrix.push_back(std::move(row));
  }
  return {{"runs", summary.runs},
          {"last_half", {{"from", summary.last_half_from}, {"to", summary.last_half_to}}},
          {"strategies", strategies},
          {"payoff_matrix", matrix}};
}

// The mean share over the runs at fixed times, and its 95% interval.
json band_of(const share_band& band, evolve_model model) {
  // The key of the times depends on the model: "steps" for moran, "generations" otherwise. The
  // four arrays are written as the band holds them.
  return {{"runs", band.runs},
          {model == evolve_model::moran ? "steps" : "generations", band.times},
          {"mean", band.mean},
          {"ci_low", band.low},
          {"ci_high", band.high}};
}

}  // namespace

// Builds the whole document in memory first and turns it into text at the end. `stop` is looked at
// for each trajectory row and passed on to the writer, as both can take long on a large run.
std::string format_evolve_json(const evolution& run, const char* version,
                               const work_progress* stop) {
  json document = {{"program", "dilemma-evolve"}, {"version", version}};
  document["settings"] = settings_of(run.options);
  switch (run.options.model) {
    case evolve_model::ecology: document["results"] = ecology_results(run); break;
    case evolve_model::moran: document["results"] = moran_results_of(run); break;
    case evolve_model::spatial: document["results"] = spatial_results_of(run); break;
  }
  // Written for any model that has a band, so an ecology over several runs carries it here as well
  // as under its results.
  if (run.band) document["mean_share_band"] = band_of(*run.band, run.options.model);
  json trajectory = json::array();  // shares, one array per generation or step
  for (const std::vector<double>& shares : run.trajectory) {
    check_stop(stop);
    trajectory.push_back(shares);
  }
  document["trajectory"] = std::move(trajectory);
  // A long run's rows are at a stride: their steps or generations say which.
  if (run.trajectory_stride > 1) {
    // With a stride of 1 the row number is itself the time and no list is needed. Otherwise this
    // list has one time for each trajectory row, in the same order, and the two must be read
    // together.
    json times = json::array();
    for (size_t t = 0; t < run.trajectory.size(); ++t) times.push_back(run.time_of_row(t));
    document[run.options.model == evolve_model::moran ? "trajectory_steps"
                                                      : "trajectory_generations"] =
        std::move(times);
  }
  std::string text;
  json_text_writer(text, stop).append(document);
  text += '\n';
  return text;
}

}  // namespace dilemma
