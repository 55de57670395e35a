#ifndef DILEMMA_RESEARCH_SIMULATION_ROUND_ROBIN_MEMORY_H_
#define DILEMMA_RESEARCH_SIMULATION_ROUND_ROBIN_MEMORY_H_

// The large tables of a round robin (research/simulation/round_robin.h),
// counted from its setup alone for require_memory() before any is made:
// the pairs' outcomes as they are played and as the results hold them, and
// each entry's figures per repetition. What the results are turned into
// afterwards (the matrix, the reports) is not counted.

#include <vector>

#include "research/simulation/memory_need.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// What play_round_robin() keeps.
std::vector<memory_table> round_robin_tables(const run_setup& setup);

// What play_round_robin_part() keeps for shard `shard`.
std::vector<memory_table> round_robin_part_tables(const run_setup& setup, shard_position shard);

// What a round_robin_combiner keeps, its parts' pairs and the results.
std::vector<memory_table> round_robin_combiner_tables(const run_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_ROUND_ROBIN_MEMORY_H_
