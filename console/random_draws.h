#ifndef DILEMMA_CONSOLE_RANDOM_DRAWS_H_
#define DILEMMA_CONSOLE_RANDOM_DRAWS_H_

// Random draws. Every random decision of the program is one reseed from a
// monotonic clock followed by one uniform draw; no drawn value is reused.
//
// The generator combines a three-word xorshift generator with a
// multiplicative congruential one (multiplier 16807, modulus 2^31 - 1) and
// returns the top 24 bits of their XOR as k / 2^24. Its four state words are
// rebuilt from a single seed word by eight steps of a multiply-with-carry
// sequence (multiplier 30903): two steps, the low then the high 16 bits, per
// word. A reseed XORs the clock's low 32 bits into the seed word and
// rebuilds ten times.

#include <array>
#include <cstdint>

namespace dilemma {

// Something that makes random decisions: one fresh draw x, 0 <= x < 1, per
// call. Strategies take decisions through this, so tests can script them.
class random_decisions {
 public:
  virtual ~random_decisions() = default;
  virtual float draw() = 0;
};

// Low 32 bits of a monotonic nanosecond clock.
uint32_t monotonic_clock_low_bits();

class random_generator : public random_decisions {
 public:
  using clock_function = uint32_t (*)();
  static constexpr uint32_t initial_seed_word = 0x5DEECE66u;

  explicit random_generator(clock_function clock = monotonic_clock_low_bits);

  // Mixes the clock into the seed word and rebuilds the state ten times.
  void reseed_from_clock();

  // Advances the state by one step; returns k / 2^24 with 0 <= k < 2^24.
  float draw_uniform();

  // One decision: a reseed, then one draw.
  float draw() override {
    reseed_from_clock();
    return draw_uniform();
  }

  // Rebuilds the four state words from the seed word, which it advances.
  void rebuild_state();

  uint32_t seed_word() const { return seed_word_; }
  const std::array<uint32_t, 4>& state() const { return state_; }
  void set_seed_word(uint32_t word) { seed_word_ = word; }

 private:
  clock_function clock_;
  uint32_t seed_word_ = initial_seed_word;
  std::array<uint32_t, 4> state_{};
};

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_RANDOM_DRAWS_H_
