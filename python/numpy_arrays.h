#ifndef DILEMMA_PYTHON_NUMPY_ARRAYS_H_
#define DILEMMA_PYTHON_NUMPY_ARRAYS_H_

// The engine's numbers handed to Python as numpy arrays, copied once from
// its own containers: the values themselves, never their text, so that a
// double arrives with every bit it had.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <vector>

namespace dilemma {

// A one-dimensional array of `values`, each converted to To (counts held
// as uint64_t become numpy's int64, as pandas counts are).
template <typename To, typename From>
pybind11::array_t<To> array_of(const std::vector<From>& values) {
  pybind11::array_t<To> out(static_cast<pybind11::ssize_t>(values.size()));
  To* data = out.mutable_data();
  for (size_t k = 0; k < values.size(); ++k) data[k] = static_cast<To>(values[k]);
  return out;
}

// rows.size() x width doubles, row by row: a payoff matrix, a trajectory,
// a band. REQUIRES: every row holds `width` values.
pybind11::array_t<double> rows_array(const std::vector<std::vector<double>>& rows,
                                     size_t width);

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_NUMPY_ARRAYS_H_
