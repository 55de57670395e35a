/*
 * Copies a vector of rows into one new rows x width numpy array, filling its contiguous buffer in
 * a single pass.
 */
#include "python/numpy_arrays.h"

#include <algorithm>

#include "console/require.h"

namespace dilemma {

pybind11::array_t<double> rows_array(const std::vector<std::vector<double>>& rows,
                                     size_t width) {
  pybind11::array_t<double> out({static_cast<pybind11::ssize_t>(rows.size()),
                                 static_cast<pybind11::ssize_t>(width)});
  double* data = out.mutable_data();
  for (const std::vector<double>& row : rows) {
    // A longer row would write past the buffer; a shorter one would shift all the rows after it.
    DILEMMA_REQUIRE(row.size() == width);
    data = std::copy(row.begin(), row.end(), data);
  }
  return out;
}

}  // namespace dilemma
