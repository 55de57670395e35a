#ifndef DILEMMA_PYTHON_TOURNAMENT_TABLES_H_
#define DILEMMA_PYTHON_TOURNAMENT_TABLES_H_

// A played tournament's tables as numpy columns, from which the dilemma
// package builds its data frames (python/dilemma/_frames.py, which reads
// the same columns out of a loaded document). Every number is the one the
// JSON document prints, taken from the same functions its writer calls.
// Entries are given by their index in the order named.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "research/setup/run_setup.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// The settings as tournament() reports them: entries (as spelt), rounds
// (None with random lengths), continuation (None with a fixed length),
// noise, payoffs (R, S, T, P), repetitions, self_play, seed.
pybind11::dict tournament_settings(const run_setup& setup);

// The ranking in rank order: rank, entry (int64), mean, ci_low, ci_high,
// median, sd, cooperation (float64, NaN where the document has null),
// wins, draws, losses (int64).
pybind11::dict ranking_columns(const run_setup& setup, const round_robin_results& results);

// entries x entries mean payoffs per round, row entry against column
// entry; NaN where no match was played (the diagonal without self-play).
pybind11::array_t<double> matrix_cells(const run_setup& setup,
                                       const round_robin_results& results);

// One row per ordered pair that played, each focal entry in order against
// its opponents in order (itself included only with self-play):
// self_play, rounds_played (int64), and "numbers", a float64 array of 8 x
// rows holding mean, cc, cd, dc, dd, wins, draws, losses, the focal's side
// of the pair (outcome_from_side()). The order names each row's entries,
// which the columns leave out: index arrays would only add to the peak.
// Fills the columns with the interpreter's lock released.
pybind11::dict pair_columns(const run_setup& setup, const round_robin_results& results);

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_TOURNAMENT_TABLES_H_
