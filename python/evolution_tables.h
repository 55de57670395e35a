#ifndef DILEMMA_PYTHON_EVOLUTION_TABLES_H_
#define DILEMMA_PYTHON_EVOLUTION_TABLES_H_

// A model's results as numpy columns, from which the dilemma package
// builds its data frames (python/dilemma/_evolution.py, which reads the
// same columns out of a loaded document). Every number is the one the JSON
// document prints (evolve/json_report.cpp), read from the same fields.

#include <pybind11/pybind11.h>

#include "evolve/evolution.h"

namespace dilemma {

// The settings in the words of the models' keyword arguments, as
// _evolution._settings_of() reads them from the document's settings.
pybind11::dict evolution_settings(const evolve_options& options);

// The columns every model has: names (list), counts (int64), trajectory
// (rows x entries float64) and trajectory_times (int64, each row's
// generation or step); then the model's own:
// - ecology: payoff_matrix, initial_share, final_share, below (int64) and
//   below_known (bool), runs_mean, runs_sd, ci_low, ci_high (NaN for one
//   run), generations, settled, runs, and band (None for one run, else
//   generations (int64) and mean, ci_low, ci_high, each times x entries);
// - moran: fixations (int64), fixation_probability, ci_low, ci_high,
//   mean_share, runs, unfixed_runs, mean_steps, median_steps (NaN for none);
// - spatial: payoff_matrix, initial_share, final_share, mean_share,
//   sd_share, runs_mean, runs_sd, ci_low, ci_high, runs, last_half (from,
//   to).
pybind11::dict evolution_tables(const evolution& run);

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_EVOLUTION_TABLES_H_
