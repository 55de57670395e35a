// _dilemma: the research libraries for the dilemma package (python/dilemma/),
// which turns what these functions return into data frames and results.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "python/evolution_run.h"
#include "python/match_run.h"
#include "python/strategy_table.h"
#include "python/tournament_run.h"
#include "python/watched_run.h"
#include "research/setup/usage_error.h"

namespace {

// The tournament, played while the interpreter's lock is released; Ctrl-C
// stops it, and `on_progress`, when not None, hears how far it has come.
// Returns the document --json writes and the scores --scores-csv writes,
// as an array of entries x repetitions.
std::pair<std::string, pybind11::array_t<double>> tournament_json(
    const std::vector<std::string>& arguments, unsigned default_jobs,
    const pybind11::object& on_progress) {
  dilemma::tournament_run run(arguments, default_jobs);
  dilemma::run_watched(run.work(), on_progress,
                       [&run](dilemma::work_progress& progress) { run.play(progress); });
  pybind11::array_t<double> scores({static_cast<pybind11::ssize_t>(run.entries()),
                                    static_cast<pybind11::ssize_t>(run.repetitions())});
  double* out = scores.mutable_data();
  std::string json;
  {
    pybind11::gil_scoped_release unlocked;
    run.copy_scores(out);
    json = run.json();
  }
  return {std::move(json), std::move(scores)};
}

// One match, replayed with the interpreter's lock released.
std::string match_json(const std::vector<std::string>& arguments) {
  pybind11::gil_scoped_release unlocked;
  return dilemma::match_json(arguments);
}

// A model of dilemma-evolve, run as tournament_json() plays: the document
// its --json writes; the Moran runs' outcomes as arrays (the entry that
// fixed, -1 for none; the steps taken), empty for the other models; and
// the spatial model's run 1 after its last generation as an L x L array
// of entry indices, None for the other models.
std::tuple<std::string, pybind11::array_t<int32_t>, pybind11::array_t<uint64_t>,
           pybind11::object>
evolution_json(const std::vector<std::string>& arguments, unsigned default_jobs,
               const pybind11::object& on_progress) {
  dilemma::evolution_run run(arguments, default_jobs);
  dilemma::run_watched(run.work(), on_progress,
                       [&run](dilemma::work_progress& progress) { run.play(progress); });
  std::string json;
  {
    pybind11::gil_scoped_release unlocked;
    json = run.json();
  }
  const std::vector<dilemma::moran_run>& runs = run.moran_runs();
  const auto count = static_cast<pybind11::ssize_t>(runs.size());
  pybind11::array_t<int32_t> fixed(count);
  pybind11::array_t<uint64_t> steps(count);
  auto fixed_out = fixed.mutable_unchecked<1>();
  auto steps_out = steps.mutable_unchecked<1>();
  for (pybind11::ssize_t r = 0; r < count; ++r) {
    fixed_out(r) = runs[static_cast<size_t>(r)].fixed;
    steps_out(r) = runs[static_cast<size_t>(r)].steps;
  }
  pybind11::object lattice = pybind11::none();
  const auto side = static_cast<pybind11::ssize_t>(run.lattice_size());
  if (side != 0) {
    const std::vector<uint16_t>& cells = run.final_lattice();
    pybind11::array_t<uint16_t> rows({side, side});
    std::copy(cells.begin(), cells.end(), rows.mutable_data());
    lattice = std::move(rows);
  }
  return {std::move(json), std::move(fixed), std::move(steps), std::move(lattice)};
}

}  // namespace

PYBIND11_MODULE(_dilemma, module) {
  module.doc() = "The dilemma research engine; use the dilemma package instead.";
  // A setting the programs refuse is a bad argument to the function.
  pybind11::register_exception<dilemma::usage_error>(module, "UsageError", PyExc_ValueError);
  // A run whose tables cannot fit: too little memory, for settings that ask too much.
  pybind11::register_exception<dilemma::out_of_memory>(
      module, "OutOfMemory",
      pybind11::make_tuple(pybind11::handle(PyExc_MemoryError), pybind11::handle(PyExc_ValueError)));
  pybind11::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      PyErr_SetString(PyExc_MemoryError, "out of memory: the system refused memory the run needed");
    }
  });
  module.def("strategy_columns", &dilemma::strategy_columns,
             "The strategy catalogue as a dict of columns.");
  module.def("tournament_json", &tournament_json, pybind11::arg("arguments"),
             pybind11::arg("default_jobs"), pybind11::arg("on_progress") = pybind11::none(),
             "Plays the tournament that dilemma-tournament plays with these arguments "
             "and returns the document its --json writes and the scores of its "
             "--scores-csv (entries x repetitions); on_progress(done, total) is "
             "called about every 50 ms.");
  module.def("match_json", &match_json, pybind11::arg("arguments"),
             "Replays the match that dilemma-tournament --play replays with these "
             "arguments and returns the document its --json writes.");
  module.def("evolution_json", &evolution_json, pybind11::arg("arguments"),
             pybind11::arg("default_jobs"), pybind11::arg("on_progress") = pybind11::none(),
             "Runs the model that dilemma-evolve runs with these arguments (the model "
             "first) and returns the document its --json writes, with the Moran runs' "
             "outcomes as arrays (fixed entry or -1, steps) and the spatial model's "
             "final lattice of run 1 (uint16, L x L; None for the other models); "
             "on_progress(done, total) is called about every 50 ms.");
}
