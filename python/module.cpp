// _dilemma: the research libraries for the dilemma package (python/dilemma/),
// which turns what these functions return into data frames and results.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "python/strategy_table.h"
#include "python/tournament_run.h"
#include "python/watched_run.h"
#include "research/setup/usage_error.h"

namespace {

// The tournament, played while the interpreter's lock is released; Ctrl-C
// stops it, and `on_progress`, when not None, hears how far it has come.
std::string tournament_json(const std::vector<std::string>& arguments, unsigned default_jobs,
                            const pybind11::object& on_progress) {
  dilemma::tournament_run run(arguments, default_jobs);
  dilemma::run_watched(run.work(), on_progress,
                       [&run](dilemma::work_progress& progress) { run.play(progress); });
  std::string json;
  {
    pybind11::gil_scoped_release unlocked;
    json = run.json();
  }
  return json;
}

}  // namespace

PYBIND11_MODULE(_dilemma, module) {
  module.doc() = "The dilemma research engine; use the dilemma package instead.";
  // A setting the programs refuse is a bad argument to the function.
  pybind11::register_exception<dilemma::usage_error>(module, "UsageError", PyExc_ValueError);
  module.def("strategy_columns", &dilemma::strategy_columns,
             "The strategy catalogue as a dict of columns.");
  module.def("tournament_json", &tournament_json, pybind11::arg("arguments"),
             pybind11::arg("default_jobs"), pybind11::arg("on_progress") = pybind11::none(),
             "Plays the tournament that dilemma-tournament plays with these arguments "
             "and returns the document its --json writes; on_progress(done, total) is "
             "called about every 50 ms.");
}
