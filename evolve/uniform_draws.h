#ifndef DILEMMA_EVOLVE_UNIFORM_DRAWS_H_
#define DILEMMA_EVOLVE_UNIFORM_DRAWS_H_

// Uniform draws from splitmix64 for the lattice: integers without bias and
// doubles on a grid of 2^-53.

#include <cstdint>

#include "research/simulation/seed_mixing.h"

namespace dilemma {

// Uniform in [0, n) without bias: Lemire's multiply of the word's top 32
// bits, rejecting the few products that would favour low results.
// REQUIRES: n >= 1.
inline uint32_t draw_below(splitmix64& rng, uint32_t n) {
  uint64_t product = (rng.next() >> 32) * n;
  auto low = static_cast<uint32_t>(product);
  if (low < n) {
    const uint32_t threshold = static_cast<uint32_t>(0u - n) % n;  // 2^32 mod n
    while (low < threshold) {
      product = (rng.next() >> 32) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

// Uniform in [0, 1): the word's top 53 bits times 2^-53.
inline double draw_unit(splitmix64& rng) { return static_cast<double>(rng.next() >> 11) * 0x1.0p-53; }

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_UNIFORM_DRAWS_H_
