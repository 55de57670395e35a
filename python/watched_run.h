#ifndef DILEMMA_PYTHON_WATCHED_RUN_H_
#define DILEMMA_PYTHON_WATCHED_RUN_H_

// Long work called from Python: played on a thread of its own while the
// calling thread waits with the interpreter's lock released, so that other
// Python threads run meanwhile, and Ctrl-C still ends the call promptly.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>

#include "research/simulation/work_progress.h"

namespace dilemma {

// Runs work(progress) on a thread of its own. Every 50 ms the calling
// thread takes the interpreter's lock for a moment: it checks for signals
// (Ctrl-C raises KeyboardInterrupt there) and, when `on_progress` is not
// None, calls on_progress(units done, `total`), and once more with
// (total, total) when the work is done. If either raises, the work is
// asked to stop and waited for, and the exception goes on to the caller;
// so does an exception thrown by `work`. REQUIRES: the lock is held.
void run_watched(uint64_t total, const pybind11::object& on_progress,
                 const std::function<void(work_progress&)>& work);

}  // namespace dilemma

#endif  // DILEMMA_PYTHON_WATCHED_RUN_H_
