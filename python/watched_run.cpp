/*
 * Runs a piece of work on a second thread while the calling thread polls for its end, for signals
 * and for progress. The two share a work_progress, for the count and the stop request, and a
 * promise that brings back completion or an exception. Once the runner has started, it is joined
 * before this function is left, since its lambda refers to local variables here.
 */
#include "python/watched_run.h"

#include <chrono>
#include <exception>
#include <future>
#include <thread>
#include <utility>

namespace dilemma {

namespace {

constexpr std::chrono::milliseconds check_interval{50};

}  // namespace

void run_watched(uint64_t total, const pybind11::object& on_progress,
                 const std::function<void(work_progress&)>& work) {
  work_progress progress;
  std::promise<void> finished;
  std::future<void> outcome = finished.get_future();
  std::thread runner([&] {
    try {
      work(progress);
      finished.set_value();
    } catch (...) {
      // An exception that left the thread's function would end the process; the promise carries it
      // to outcome.get() instead.
      finished.set_exception(std::current_exception());
    }
  });
  // Stops the work and waits for its thread, with the lock released: the
  // work never touches Python.
  auto stop_and_join = [&] {
    pybind11::gil_scoped_release unlocked;
    progress.request_stop();
    runner.join();
  };
  try {
    for (;;) {
      bool done = false;
      {
        pybind11::gil_scoped_release unlocked;
        done = outcome.wait_for(check_interval) == std::future_status::ready;
      }
      if (done) break;
      if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
      if (!on_progress.is_none()) on_progress(progress.done(), total);
    }
  } catch (...) {
    stop_and_join();
    throw;
  }
  {
    pybind11::gil_scoped_release unlocked;
    runner.join();
  }
  outcome.get();  // the work's own exception, if any
  if (!on_progress.is_none()) on_progress(total, total);
}

}  // namespace dilemma
