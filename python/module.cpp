// _dilemma: the research libraries for the dilemma package (python/dilemma/),
// which turns what these functions return into data frames and results.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "python/evolution_run.h"
#include "python/evolution_tables.h"
#include "python/match_run.h"
#include "python/strategy_table.h"
#include "python/tournament_run.h"
#include "python/tournament_tables.h"
#include "python/watched_run.h"
#include "research/setup/usage_error.h"

namespace {

// A tournament read from `arguments` and played while the interpreter's
// lock is released; Ctrl-C stops it, and `on_progress`, when not None,
// hears how far it has come. Kept whole in the result, so that its tables
// and document are made from its results when asked for.
std::unique_ptr<dilemma::tournament_run> play_tournament(
    const std::vector<std::string>& arguments, unsigned default_jobs,
    const pybind11::object& on_progress) {
  auto run = std::make_unique<dilemma::tournament_run>(arguments, default_jobs);
  dilemma::run_watched(run->work(), on_progress,
                       [&run](dilemma::work_progress& progress) { run->play(progress); });
  return run;
}

// A model of dilemma-evolve (the first argument), run as play_tournament()
// plays.
std::unique_ptr<dilemma::evolution_run> run_model(const std::vector<std::string>& arguments,
                                                  unsigned default_jobs,
                                                  const pybind11::object& on_progress) {
  auto run = std::make_unique<dilemma::evolution_run>(arguments, default_jobs);
  dilemma::run_watched(run->work(), on_progress,
                       [&run](dilemma::work_progress& progress) { run->play(progress); });
  return run;
}

// A document formatted as long work is, so that Ctrl-C stops it; it shows
// no progress bar (a total of 0).
template <typename Run>
std::string watched_json(const Run& run) {
  std::string text;
  dilemma::run_watched(0, pybind11::none(),
                       [&run, &text](dilemma::work_progress& stop) { text = run.json(&stop); });
  return text;
}

// The per-repetition scores, entries x repetitions.
pybind11::array_t<double> scores_of(const dilemma::tournament_run& run) {
  pybind11::array_t<double> scores({static_cast<pybind11::ssize_t>(run.entries()),
                                    static_cast<pybind11::ssize_t>(run.repetitions())});
  double* out = scores.mutable_data();
  {
    pybind11::gil_scoped_release unlocked;
    run.copy_scores(out);
  }
  return scores;
}

// One match, replayed with the interpreter's lock released.
std::string match_json(const std::vector<std::string>& arguments) {
  pybind11::gil_scoped_release unlocked;
  return dilemma::match_json(arguments);
}

// The Moran runs' outcomes as arrays: the entry that fixed (-1 for none)
// and the steps taken, in run order; empty for the other models.
std::pair<pybind11::array_t<int32_t>, pybind11::array_t<uint64_t>> moran_outcomes(
    const dilemma::evolution_run& run) {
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
  return {std::move(fixed), std::move(steps)};
}

// The spatial model's run 1 after its last generation as an L x L array
// of entry indices; None for the other models.
pybind11::object final_lattice(const dilemma::evolution_run& run) {
  const auto side = static_cast<pybind11::ssize_t>(run.lattice_size());
  if (side == 0) return pybind11::none();
  const std::vector<uint16_t>& cells = run.final_lattice();
  pybind11::array_t<uint16_t> rows({side, side});
  std::copy(cells.begin(), cells.end(), rows.mutable_data());
  pybind11::object lattice = std::move(rows);
  return lattice;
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
  pybind11::class_<dilemma::tournament_run>(
      module, "TournamentRun",
      "A played tournament: its tables as numpy columns, its document on request.")
      .def("settings",
           [](const dilemma::tournament_run& run) {
             return dilemma::tournament_settings(run.setup());
           })
      .def("names",
           [](const dilemma::tournament_run& run) {
             std::vector<std::string> names;
             for (const dilemma::strategy_spec& entry : run.setup().entries) {
               names.push_back(entry.name);
             }
             return names;
           })
      .def("ranking",
           [](const dilemma::tournament_run& run) {
             return dilemma::ranking_columns(run.setup(), run.results());
           })
      .def("matrix",
           [](const dilemma::tournament_run& run) {
             return dilemma::matrix_cells(run.setup(), run.results());
           })
      .def("pairs",
           [](const dilemma::tournament_run& run) {
             return dilemma::pair_columns(run.setup(), run.results());
           })
      .def("scores", &scores_of)
      .def("json", &watched_json<dilemma::tournament_run>,
           "The document dilemma-tournament --json writes for the same run.");
  module.def("play_tournament", &play_tournament, pybind11::arg("arguments"),
             pybind11::arg("default_jobs"), pybind11::arg("on_progress") = pybind11::none(),
             "Plays the tournament that dilemma-tournament plays with these arguments "
             "and returns it as a TournamentRun; on_progress(done, total) is called "
             "about every 50 ms.");
  module.def("match_json", &match_json, pybind11::arg("arguments"),
             "Replays the match that dilemma-tournament --play replays with these "
             "arguments and returns the document its --json writes.");
  pybind11::class_<dilemma::evolution_run>(
      module, "EvolutionRun",
      "A model run: its tables as numpy columns, its document on request.")
      .def("settings",
           [](const dilemma::evolution_run& run) {
             return dilemma::evolution_settings(run.done().options);
           })
      .def("tables",
           [](const dilemma::evolution_run& run) {
             return dilemma::evolution_tables(run.done());
           })
      .def("moran_outcomes", &moran_outcomes)
      .def("lattice", &final_lattice)
      .def("json", &watched_json<dilemma::evolution_run>,
           "The document dilemma-evolve --json writes for the same run.");
  module.def("run_model", &run_model, pybind11::arg("arguments"),
             pybind11::arg("default_jobs"), pybind11::arg("on_progress") = pybind11::none(),
             "Runs the model that dilemma-evolve runs with these arguments (the model "
             "first) and returns it as an EvolutionRun; on_progress(done, total) is "
             "called about every 50 ms.");
}
