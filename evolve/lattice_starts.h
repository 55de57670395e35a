#ifndef DILEMMA_EVOLVE_LATTICE_STARTS_H_
#define DILEMMA_EVOLVE_LATTICE_STARTS_H_

// The starting lattices of the spatial model. Both leave the lattice's
// counts right.

#include <cstdint>
#include <span>

#include "evolve/lattice.h"
#include "research/simulation/seed_mixing.h"

namespace dilemma {

// Every cell independently, row by row: entry e with probability
// weights[e] / (sum of the weights); counts() then covers every entry of
// the weights. REQUIRES: 1 <= weights.size() <= 65536, a positive sum
// below 2^32.
// `stop`, when not null, is checked every row (work_stopped).
void fill_random(lattice& grid, std::span<const uint32_t> weights, splitmix64& rng,
                 const work_progress* stop = nullptr);

// Entry 0 everywhere except the centre cell, row and column L / 2 counted
// from 0, which gets entry 1.
void place_centre(lattice& grid);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_STARTS_H_
