// The time to encode the spatial model's pictures, in milliseconds of CPU
// time, the best of several tries: PNG frames of a 1000 x 1000 lattice at
// one pixel per cell, with two entries (four colours, cells changing at
// random: the worst case for compression; and in square clusters) and
// with ten and with 300 entries (RGB); a 99 x 99 lattice at the default 10 pixels per cell; and
// one GIF frame of the 1000 x 1000 lattice.
//
//   lattice_pictures_bench [--tries N]
//
// Target: a 1000 x 1000 PNG frame at one pixel per cell in under 100 ms;
// exits with status 3 when a frame misses it.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "evolve/gif_animation.h"
#include "evolve/lattice_colours.h"
#include "evolve/png_image.h"

namespace {

using namespace dilemma;

constexpr double target_ms = 100;

double cpu_ms() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The best CPU time of `tries` runs of `work`, and the size of what the
// last one made.
struct timing {
  double ms = 0;
  size_t bytes = 0;
};

timing best_of(int tries, const std::function<std::string()>& work) {
  timing best{1e300, 0};
  for (int k = 0; k < tries; ++k) {
    const double start = cpu_ms();
    const std::string bytes = work();
    best.ms = std::min(best.ms, cpu_ms() - start);
    best.bytes = bytes.size();
  }
  return best;
}

std::vector<uint16_t> random_cells(uint32_t size, uint16_t entries, uint32_t seed) {
  std::mt19937 draws(seed);
  std::uniform_int_distribution<int> entry(0, entries - 1);
  std::vector<uint16_t> cells(size_t{size} * size);
  for (uint16_t& cell : cells) cell = static_cast<uint16_t>(entry(draws));
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  int tries = 5;
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::string(argv[k]) == "--tries") tries = std::max(1, std::atoi(argv[k + 1]));
  }

  const std::vector<uint16_t> before = random_cells(1000, 2, 1);
  const std::vector<uint16_t> after = random_cells(1000, 2, 2);
  const std::vector<uint16_t> four = picture_indices(after, before, 1000, 2);
  // Squares of 40 cells, as the lattice looks once clusters have formed.
  std::vector<uint16_t> clusters(1000 * 1000);
  for (size_t k = 0; k < clusters.size(); ++k) {
    clusters[k] = static_cast<uint16_t>((k / 1000 / 40 + k % 1000 / 40) % 4);
  }
  const std::vector<uint16_t> ten = random_cells(1000, 10, 3);
  const std::vector<uint16_t> many = random_cells(1000, 300, 4);
  const std::vector<uint16_t> small = picture_indices(random_cells(99, 2, 5), {}, 99, 2);
  const std::vector<rgb> palette_ten = entry_colours(10);
  const std::vector<rgb> palette_many = entry_colours(300);

  struct row {
    const char* what;
    bool targeted;
    timing t;
  };
  const std::vector<row> rows = {
      {"PNG 1000 x 1000, 1 px, four colours", true,
       best_of(tries, [&] { return png_bytes(four, 1000, 1, four_colour_palette()); })},
      {"PNG 1000 x 1000, 1 px, four colours, clusters", true,
       best_of(tries, [&] { return png_bytes(clusters, 1000, 1, four_colour_palette()); })},
      {"PNG 1000 x 1000, 1 px, 10 entries", true,
       best_of(tries, [&] { return png_bytes(ten, 1000, 1, palette_ten); })},
      {"PNG 1000 x 1000, 1 px, 300 entries (RGB)", false,
       best_of(tries, [&] { return png_bytes(many, 1000, 1, palette_many); })},
      {"PNG 99 x 99, 10 px, two entries", false,
       best_of(tries, [&] { return png_bytes(small, 99, 10, four_colour_palette()); })},
      {"GIF frame 1000 x 1000, 1 px, four colours", false, best_of(tries, [&] {
         gif_animation gif(1000, 1, four_colour_palette(), 10);
         gif.add(four);
         return gif.finish();
       })},
  };

  int missed = 0;
  std::printf("%-44s %10s %12s\n", "picture", "CPU ms", "bytes");
  for (const row& r : rows) {
    std::printf("%-44s %10.2f %12zu\n", r.what, r.t.ms, r.t.bytes);
    if (r.targeted && r.t.ms >= target_ms) {
      std::printf("MISSED: %s in under %.0f ms\n", r.what, target_ms);
      ++missed;
    }
  }
  return missed == 0 ? 0 : 3;
}
