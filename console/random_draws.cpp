/*
 * Produces uniform floats from four state words regenerated from one seed word, into which
 * reseed_from_clock mixes the clock before draw_uniform steps the state.
 */
#include "console/random_draws.h"

#include <time.h>

namespace dilemma {

uint32_t monotonic_clock_low_bits() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t nanoseconds =
      static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  return static_cast<uint32_t>(nanoseconds);
}

random_generator::random_generator(clock_function clock) : clock_(clock) { rebuild_state(); }

void random_generator::rebuild_state() {
  // The first step takes its carry from the seed with the top bit cleared.
  uint32_t m = seed_word_;
  m = (m & 0xFFFFu) * 30903u + ((m & 0x7FFFFFFFu) >> 16);
  bool first = true;
  for (uint32_t& word : state_) {
    if (!first) m = (m & 0xFFFFu) * 30903u + (m >> 16);
    first = false;
    uint32_t low = m & 0xFFFFu;
    m = (m & 0xFFFFu) * 30903u + (m >> 16);
    word = low | ((m & 0xFFFFu) << 16);
  }
  // Keeping the advanced word makes the next rebuild continue the sequence instead of repeating
  // this state.
  seed_word_ = m;
}

void random_generator::reseed_from_clock() {
  seed_word_ ^= clock_();
  for (int k = 0; k < 10; ++k) rebuild_state();
}

float random_generator::draw_uniform() {
  uint32_t& x = state_[0];
  uint32_t& y = state_[1];
  uint32_t& z = state_[2];
  uint32_t& w = state_[3];
  uint32_t t = x ^ (x << 16);
  t ^= t >> 5;
  t ^= t << 1;
  x = y;
  y = z;
  // x and y already hold the old y and z here, so the three assignments must stay in this order.
  z = t ^ x ^ y;
  w = (w * 16807u) % 2147483647u;
  uint32_t r = z ^ w;
  // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and never rounds
  // up to 1.
  return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);
}

}  // namespace dilemma
