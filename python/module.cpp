// _dilemma: the research libraries for the dilemma package (python/dilemma/),
// which turns what these functions return into data frames and results.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "python/strategy_table.h"
#include "python/tournament_run.h"
#include "research/setup/usage_error.h"

namespace {

// The tournament with the interpreter's lock released while it plays, so
// that other Python threads run meanwhile.
std::string tournament_json(const std::vector<std::string>& arguments, unsigned default_jobs) {
  pybind11::gil_scoped_release unlocked;
  return dilemma::run_tournament(arguments, default_jobs).json;
}

}  // namespace

PYBIND11_MODULE(_dilemma, module) {
  module.doc() = "The dilemma research engine; use the dilemma package instead.";
  // A setting the programs refuse is a bad argument to the function.
  pybind11::register_exception<dilemma::usage_error>(module, "UsageError", PyExc_ValueError);
  module.def("strategy_columns", &dilemma::strategy_columns,
             "The strategy catalogue as a dict of columns.");
  module.def("tournament_json", &tournament_json, pybind11::arg("arguments"),
             pybind11::arg("default_jobs"),
             "Plays the tournament that dilemma-tournament plays with these arguments "
             "and returns the document its --json writes.");
}
