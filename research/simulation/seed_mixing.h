#ifndef DILEMMA_RESEARCH_SIMULATION_SEED_MIXING_H_
#define DILEMMA_RESEARCH_SIMULATION_SEED_MIXING_H_

// splitmix64, for the research programs' own draws: its finaliser turns
// neighbouring seeds and keys into unrelated words, and its generator
// gives the draws of noise, lengths and populations.

#include <cstdint>

namespace dilemma {

// splitmix64's finaliser: spreads neighbouring inputs over the whole word.
constexpr uint64_t mix(uint64_t value) {
  value += 0x9E3779B97F4A7C15u;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
  return value ^ (value >> 31);
}

// splitmix64's generator: the finaliser of a counter stepping by the golden
// ratio.
class splitmix64 {
 public:
  explicit splitmix64(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    const uint64_t word = mix(state_);
    state_ += 0x9E3779B97F4A7C15u;
    return word;
  }

 private:
  uint64_t state_;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_SIMULATION_SEED_MIXING_H_
