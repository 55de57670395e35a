#ifndef DILEMMA_RESEARCH_SIMULATION_WORK_PROGRESS_H_
#define DILEMMA_RESEARCH_SIMULATION_WORK_PROGRESS_H_

// How far long work has come, shared by the threads that do it and one
// that watches it: the units done so far (for a progress bar), and a
// request to stop early (for a run that its caller gives up on, such as a
// Python call interrupted with Ctrl-C). The work counts its units as it
// goes and, at the same points, ends with work_stopped once a stop has
// been asked for; with a unit of at most a few milliseconds, a stop takes
// effect within a fraction of a second.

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

  // From any thread: the work ends at its next advance().
  void request_stop() { stop_.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> done_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_WORK_PROGRESS_H_
