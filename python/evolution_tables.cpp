/*
 * Copies a finished run into a Python dictionary of numpy arrays and plain values, and a run's
 * settings into another. evolution_tables() writes the columns the models share, then picks one
 * helper by the model, which adds its own keys to the same dictionary. Each helper reads the part
 * of the results that belongs to its model, so the model in the options must match the results
 * held. Python objects are created throughout, so callers must hold the interpreter's lock.
 */
#include "python/evolution_tables.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "python/numpy_arrays.h"

namespace dilemma {

namespace {

// One bound for each interval, in the same order as highs() gives the other, so that position e in
// both columns belongs to one entry.
std::vector<double> lows(const std::vector<interval>& intervals) {
  std::vector<double> values;
  for (const interval& range : intervals) values.push_back(range.low);
  return values;
}

std::vector<double> highs(const std::vector<interval>& intervals) {
  std::vector<double> values;
  for (const interval& range : intervals) values.push_back(range.high);
  return values;
}

// The spatial model's games are one round each for allc and alld alone.
bool plays_one_round(const evolve_options& options) {
  // Both conditions are needed: the same pure strategies in another model keep the match length of
  // the setup.
  return options.model == evolve_model::spatial &&
         plays_pure_strategies(options.common.setup.entries);
}

void add_trajectory(const evolution& run, pybind11::dict& tables) {
  const size_t width = run.options.counts.size();
  tables["trajectory"] = rows_array(run.trajectory, width);
  // The document lists the rows' times only when they are at a stride:
  // otherwise row t is time t.
  std::vector<int64_t> times(run.trajectory.size());
  for (size_t t = 0; t < times.size(); ++t) {
    // A stride of 0 or 1 takes the row number itself, so row 3 gets time 3; a larger stride asks
    // the run for the row's time.
    times[t] = static_cast<int64_t>(run.trajectory_stride > 1 ? run.time_of_row(t) : t);
  }
  tables["trajectory_times"] = array_of<int64_t>(times);
}

void add_ecology(const evolution& run, pybind11::dict& tables) {
  const size_t n = run.options.counts.size();
  tables["payoff_matrix"] = rows_array(run.matrix, n);
  std::vector<double> initial(n), final(n);
  std::vector<int64_t> below(n);
  std::vector<bool> known(n);
  for (size_t e = 0; e < n; ++e) {
    // The first and last rows are the shares at the start and at the end, so the trajectory must
    // have at least one row.
    initial[e] = run.trajectory.front()[e];
    final[e] = run.trajectory.back()[e];
    // An entry that never fell below gets 0 here, and only below_known tells that filler from a
    // generation.
    below[e] = run.fell_below[e] ? static_cast<int64_t>(*run.fell_below[e]) : 0;
    known[e] = run.fell_below[e].has_value();
  }
  tables["initial_share"] = array_of<double>(initial);
  tables["final_share"] = array_of<double>(final);
  tables["below"] = array_of<int64_t>(below);
  tables["below_known"] = array_of<bool>(known);
  // The first row is the state before any generation, so 101 rows mean 100 generations.
  tables["generations"] = run.trajectory.size() - 1;
  tables["settled"] = run.settled;
  // With one run there is no spread to report. The four columns are still written, one NaN for
  // each entry, so that the keys and lengths are the same for one run and for several.
  const std::vector<double> none(n, std::numeric_limits<double>::quiet_NaN());
  if (run.final_shares_over_runs) {
    const final_share_spread& spread = *run.final_shares_over_runs;
    tables["runs"] = spread.runs;
    tables["runs_mean"] = array_of<double>(spread.mean);
    tables["runs_sd"] = array_of<double>(spread.sd);
    tables["ci_low"] = array_of<double>(lows(spread.ci));
    tables["ci_high"] = array_of<double>(highs(spread.ci));
  } else {
    tables["runs"] = 1;
    for (const char* key : {"runs_mean", "runs_sd", "ci_low", "ci_high"}) {
      tables[key] = array_of<double>(none);
    }
  }
  // The ecology document shows the band among its results with several
  // runs only.
  if (run.band && run.final_shares_over_runs) {
    const share_band& band = *run.band;
    // A dictionary of its own, because the band's ci_low and ci_high, one row for each time, would
    // otherwise replace the final shares' columns of the same names.
    pybind11::dict shares;
    shares["generations"] = array_of<int64_t>(band.times);
    shares["mean"] = rows_array(band.mean, n);
    shares["ci_low"] = rows_array(band.low, n);
    shares["ci_high"] = rows_array(band.high, n);
    tables["band"] = shares;
  } else {
    tables["band"] = pybind11::none();
  }
}

void add_moran(const evolution& run, pybind11::dict& tables) {
  // REQUIRES: the run holds a Moran summary, which is read without a test.
  const moran_summary& summary = *run.moran;
  tables["fixations"] = array_of<int64_t>(summary.fixations);
  tables["fixation_probability"] = array_of<double>(summary.probability);
  // These bounds belong to fixation_probability, not to mean_share, which has none.
  tables["ci_low"] = array_of<double>(lows(summary.wilson));
  tables["ci_high"] = array_of<double>(highs(summary.wilson));
  tables["mean_share"] = array_of<double>(summary.mean_shares);
  tables["runs"] = summary.runs;
  tables["unfixed_runs"] = summary.unfixed;
  tables["mean_steps"] = summary.mean_steps;
  tables["median_steps"] = summary.median_steps;
}

void add_spatial(const evolution& run, pybind11::dict& tables) {
  const spatial_summary& summary = *run.spatial;
  const size_t n = summary.payoffs.entries;
  pybind11::array_t<double> matrix({static_cast<pybind11::ssize_t>(n),
                                    static_cast<pybind11::ssize_t>(n)});
  // The means are stored flat and the array is filled row by row, so cell (i, j) comes from
  // element i * n + j: with n = 3, cell (1, 2) is element 5. Only the first n * n values are
  // taken.
  std::copy(summary.payoffs.means.begin(), summary.payoffs.means.begin() + n * n,
            matrix.mutable_data());
  tables["payoff_matrix"] = matrix;
  tables["initial_share"] = array_of<double>(summary.initial_share);
  tables["final_share"] = array_of<double>(summary.final_share);
  tables["mean_share"] = array_of<double>(summary.mean_share);
  tables["sd_share"] = array_of<double>(summary.sd_share);
  tables["runs_mean"] = array_of<double>(summary.runs_mean);
  tables["runs_sd"] = array_of<double>(summary.runs_sd);
  // The interval goes with runs_mean; mean_share and sd_share have no bounds here.
  tables["ci_low"] = array_of<double>(lows(summary.runs_interval));
  tables["ci_high"] = array_of<double>(highs(summary.runs_interval));
  tables["runs"] = summary.runs;
  tables["last_half"] = pybind11::make_tuple(summary.last_half_from, summary.last_half_to);
}

}  // namespace

pybind11::dict evolution_settings(const evolve_options& options) {
  const run_setup& setup = options.common.setup;
  pybind11::dict entries;
  for (size_t e = 0; e < setup.entries.size(); ++e) {
    // Counts are matched to entries by position, so both lists must be in the same order. The key
    // is the entry's spelling, whereas evolution_tables() lists its name.
    entries[pybind11::str(setup.entries[e].spelling)] = options.counts[e];
  }
  const bool one_round = plays_one_round(options);
  pybind11::dict settings;
  settings["model"] = options.model == evolve_model::ecology ? "ecology"
                      : options.model == evolve_model::moran ? "moran"
                                                             : "spatial";
  settings["entries"] = entries;
  // Both keys are always present, and the branches below fill exactly one of them; the other stays
  // None.
  settings["rounds"] = pybind11::none();
  settings["continuation"] = pybind11::none();
  // Tested before the setup's own length, which such games do not use: a setup of 200 rounds is
  // still reported as 1.
  if (one_round) {
    settings["rounds"] = 1;
  } else if (setup.random_length) {
    settings["continuation"] = setup.continuation;
  } else {
    settings["rounds"] = setup.rounds;
  }
  settings["noise"] = setup.noise;
  settings["payoffs"] = pybind11::make_tuple(setup.payoffs.reward, setup.payoffs.sucker,
                                             setup.payoffs.temptation,
                                             setup.payoffs.punishment);
  if (options.model == evolve_model::ecology) {
    settings["generations"] = options.generations;
    settings["repetitions"] = setup.repetitions;
    settings["runs"] = options.runs;
  } else if (options.model == evolve_model::spatial) {
    const spatial_settings& lattice = options.spatial;
    settings["size"] = lattice.size;
    settings["boundary"] = lattice.edge == boundary::periodic ? "periodic" : "fixed";
    settings["neighbourhood"] = lattice.hood == neighbourhood::moore ? "moore" : "von-neumann";
    settings["self_play"] = lattice.self;
    settings["start"] = lattice.start == spatial_start::random ? "random" : "centre";
    settings["update"] = lattice.update == spatial_update::best ? "best" : "fermi";
    // k matters only to the fermi update; with best the key remains, holding None.
    settings["k"] = pybind11::none();
    if (lattice.update == spatial_update::fermi) settings["k"] = lattice.k;
    // Games of one round have no repetitions.
    settings["repetitions"] = pybind11::none();
    if (!one_round) settings["repetitions"] = setup.repetitions;
    settings["generations"] = options.generations;
    settings["runs"] = options.runs;
  } else {
    // The Moran settings have no repetitions key, and mutation appears for this model alone.
    settings["generations"] = options.generations;
    settings["mutation"] = options.mutation;
    settings["runs"] = options.runs;
  }
  settings["seed"] = setup.seed;
  return settings;
}

pybind11::dict evolution_tables(const evolution& run) {
  const std::vector<strategy_spec>& entries = run.options.common.setup.entries;
  pybind11::list names;
  for (const strategy_spec& entry : entries) names.append(entry.name);
  pybind11::dict tables;
  tables["names"] = names;
  tables["counts"] = array_of<int64_t>(run.options.counts);
  add_trajectory(run, tables);
  // There is no default case: a model without a case here would return the shared columns only.
  switch (run.options.model) {
    case evolve_model::ecology: add_ecology(run, tables); break;
    case evolve_model::moran: add_moran(run, tables); break;
    case evolve_model::spatial: add_spatial(run, tables); break;
  }
  return tables;
}

}  // namespace dilemma
