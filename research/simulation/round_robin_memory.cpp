#include "research/simulation/round_robin_memory.h"

#include <string>

namespace dilemma {

namespace {

// The pairs of `pairs` of the setup's entries, `copies` outcomes each.
memory_table pair_table(const run_setup& setup, uint64_t pairs, uint64_t copies) {
  return {"the table of " + count_text(pairs, "pair", "pairs") + " of " +
              count_text(setup.entries.size(), "entry", "entries"),
          bytes_times(pairs, copies, sizeof(pair_outcome))};
}

// Each entry's `what` in every repetition, `bytes` each.
memory_table per_repetition(const run_setup& setup, const char* what, uint64_t bytes) {
  return {"the table of " + std::string(what) + " of " +
              count_text(setup.entries.size(), "entry", "entries") + " in " +
              count_text(setup.repetitions, "repetition", "repetitions"),
          bytes_times(setup.entries.size(), setup.repetitions, bytes)};
}

}  // namespace

std::vector<memory_table> round_robin_tables(const run_setup& setup) {
  // The pairs' outcomes as played, and again in the results.
  return {pair_table(setup, pair_count(setup), 2),
          per_repetition(setup, "scores", sizeof(double))};
}

std::vector<memory_table> round_robin_part_tables(const run_setup& setup, shard_position shard) {
  return {pair_table(setup, shard_pairs(setup, shard).size(), 1),
          per_repetition(setup, "tallies", sizeof(outcome_counts))};
}

std::vector<memory_table> round_robin_combiner_tables(const run_setup& setup) {
  return {pair_table(setup, pair_count(setup), 2),
          per_repetition(setup, "tallies", sizeof(outcome_counts)),
          per_repetition(setup, "scores", sizeof(double))};
}

}  // namespace dilemma
