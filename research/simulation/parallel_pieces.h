#ifndef DILEMMA_RESEARCH_SIMULATION_PARALLEL_PIECES_H_
#define DILEMMA_RESEARCH_SIMULATION_PARALLEL_PIECES_H_

// Work split into numbered pieces, done on the calling thread and helper
// threads. The pieces are fixed by the caller, not by the number of
// threads, so that results summed piece by piece in order do not depend on
// how many threads ran.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace dilemma {

// Runs work(piece, state) for every piece from 0 to pieces - 1 on the
// calling thread and up to jobs - 1 helpers, each with a state of its own
// from make_state(). A helper the system refuses is done without; the first
// exception thrown by any piece stops the others at their next piece and is
// rethrown once every helper has been joined.
template <class MakeState, class Work>
void run_pieces(size_t pieces, unsigned jobs, const MakeState& make_state, const Work& work) {
  if (pieces == 0) return;
  std::atomic<size_t> next_piece{0};
  std::mutex failure_lock;
  std::exception_ptr failure;
  auto worker = [&] {
    try {
      auto state = make_state();
      for (size_t k = next_piece++; k < pieces; k = next_piece++) work(k, state);
    } catch (...) {
      next_piece = pieces;
      const std::lock_guard<std::mutex> guard(failure_lock);
      if (!failure) failure = std::current_exception();
    }
  };
  const size_t threads = std::max<size_t>(1, std::min<size_t>(jobs, pieces));
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(threads - 1);
    for (size_t k = 1; k < threads; ++k) helpers.emplace_back(worker);
  } catch (const std::system_error&) {
    // A thread the system cannot start: the others share its work.
  } catch (const std::bad_alloc&) {
    // The same, for a thread whose start ran out of memory.
  }
  worker();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_PARALLEL_PIECES_H_
