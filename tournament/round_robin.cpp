#include "tournament/round_robin.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "tournament/match.h"

namespace dilemma {

namespace {

// Work is handed out in pieces of at least this many repetitions, and at
// most this many pieces per pair, so that huge runs do not plan millions of
// pieces before starting.
constexpr uint64_t min_repetitions_per_task = 1024;
constexpr uint64_t max_tasks_per_pair = 256;

struct task {
  size_t row;
  size_t column;
  uint64_t first_repetition;
  uint64_t repetitions;
  pair_outcome outcome;
};

void run_task(const tournament_setup& setup, match_player& player, task& work,
              std::atomic<uint64_t>* matches_done) {
  const strategy_spec& first = setup.entries[work.row];
  const strategy_spec& second = setup.entries[work.column];
  for (uint64_t k = 0; k < work.repetitions; ++k) {
    const uint64_t repetition = work.first_repetition + k;
    const match_result result =
        player.play(first, second,
                    match_seed_word(setup.seed, static_cast<uint32_t>(work.row),
                                    static_cast<uint32_t>(work.column), repetition));
    work.outcome.row_mean += result.total1;  // totals until the results are summed up
    work.outcome.column_mean += result.total2;
    if (result.total1 > result.total2) ++work.outcome.row_wins;
    if (result.total1 < result.total2) ++work.outcome.column_wins;
    if (result.total1 == result.total2) ++work.outcome.draws;
  }
  if (matches_done != nullptr) matches_done->fetch_add(work.repetitions);
}

}  // namespace

uint64_t match_count(const tournament_setup& setup) {
  const uint64_t entries = setup.entries.size();
  return entries * (entries + 1) / 2 * setup.repetitions;
}

round_robin_results play_round_robin(const tournament_setup& setup,
                                     std::atomic<uint64_t>* matches_done) {
  const uint64_t repetitions_per_task = std::max(
      min_repetitions_per_task, (setup.repetitions + max_tasks_per_pair - 1) / max_tasks_per_pair);
  std::vector<task> tasks;
  for (size_t row = 0; row < setup.entries.size(); ++row) {
    for (size_t column = row; column < setup.entries.size(); ++column) {
      for (uint64_t first = 0; first < setup.repetitions; first += repetitions_per_task) {
        tasks.push_back(
            {row, column, first, std::min(repetitions_per_task, setup.repetitions - first), {}});
      }
    }
  }

  std::atomic<size_t> next_task{0};
  std::mutex failure_lock;
  std::exception_ptr failure;
  auto worker = [&] {
    try {
      match_player player(setup.rounds);
      for (size_t k = next_task++; k < tasks.size(); k = next_task++) {
        run_task(setup, player, tasks[k], matches_done);
      }
    } catch (...) {
      // Out of memory, most likely: the others stop at their next task.
      next_task = tasks.size();
      const std::lock_guard<std::mutex> guard(failure_lock);
      if (!failure) failure = std::current_exception();
    }
  };
  const unsigned threads =
      static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(setup.jobs, tasks.size())));
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(threads - 1);
    for (unsigned k = 1; k < threads; ++k) helpers.emplace_back(worker);
  } catch (const std::exception&) {
    // A thread the system cannot start: the others share its work, and the
    // results do not depend on their number.
  }
  worker();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);

  round_robin_results results(setup.entries.size(), setup.repetitions);
  for (const task& work : tasks) {
    pair_outcome& sum = results.pair(work.row, work.column);
    const double rounds = static_cast<double>(setup.repetitions) * setup.rounds;
    sum.row_mean += work.outcome.row_mean / rounds;
    sum.column_mean += work.outcome.column_mean / rounds;
    sum.row_wins += work.outcome.row_wins;
    sum.column_wins += work.outcome.column_wins;
    sum.draws += work.outcome.draws;
  }
  return results;
}

}  // namespace dilemma
