#ifndef DILEMMA_PYTHON_STRATEGY_TABLE_H_
#define DILEMMA_PYTHON_STRATEGY_TABLE_H_

// dilemma.strategies(): the names the research programs accept, as the
// columns of a table (name, family, memory, draws, description), in the
// order --list-strategies shows them.

#include <pybind11/pybind11.h>

namespace dilemma {

// A dict of column name -> list, one element per strategy; memory_depth
// is None where --list-strategies writes null.
pybind11::dict strategy_columns();

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_STRATEGY_TABLE_H_
