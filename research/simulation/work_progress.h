#ifndef DILEMMA_RESEARCH_SIMULATION_WORK_PROGRESS_H_
#define DILEMMA_RESEARCH_SIMULATION_WORK_PROGRESS_H_

// How far long work has come, shared by the threads that do it and one
// that watches it: the units done so far (for a progress bar), and a
// request to stop early (for a run that its caller gives up on, such as a
// Python call interrupted with Ctrl-C). The work counts its units as it
// goes and ends with work_stopped once a stop has been asked for, checking
// at least every few milliseconds of work (a check costs one relaxed load),
// so that a stop takes effect within a fraction of a second.

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace dilemma {

// Thrown by work_progress::advance() after request_stop().
class work_stopped : public std::runtime_error {
 public:
  work_stopped() : std::runtime_error("the work was stopped") {}
};

class work_progress {
 public:
  // Counts `units` more done; throws work_stopped when a stop has been
  // asked for.
  void advance(uint64_t units) {
    done_.fetch_add(units, std::memory_order_relaxed);
    if (stop_.load(std::memory_order_relaxed)) throw work_stopped();
  }
  uint64_t done() const { return done_.load(std::memory_order_relaxed); }

  // Throws work_stopped when a stop has been asked for; counts nothing.
  void check_stop() const {
    if (stop_.load(std::memory_order_relaxed)) throw work_stopped();
  }

  // From any thread: the work ends at its next advance().
  void request_stop() { stop_.store(true, std::memory_order_relaxed); }

 private:
  // On cache lines of their own: the counter's writes do not slow the
  // checks of the stop, which read it far more often.
  alignas(64) std::atomic<uint64_t> done_{0};
  alignas(64) std::atomic<bool> stop_{false};
};

// progress->check_stop() when `progress` is not null.
inline void check_stop(const work_progress* progress) {
  if (progress != nullptr) progress->check_stop();
}

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_WORK_PROGRESS_H_
