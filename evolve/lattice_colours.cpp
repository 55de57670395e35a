#include "evolve/lattice_colours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_set>

#include "console/require.h"

namespace dilemma {

namespace {

const std::vector<rgb>& okabe_ito() {
  static const std::vector<rgb> colours = {
      {0x00, 0x72, 0xb2}, {0xd5, 0x5e, 0x00}, {0x00, 0x9e, 0x73}, {0xf0, 0xe4, 0x42},
      {0x56, 0xb4, 0xe9}, {0xe6, 0x9f, 0x00}, {0xcc, 0x79, 0xa7}, {0x00, 0x00, 0x00},
  };
  return colours;
}

uint32_t packed(rgb colour) {
  return static_cast<uint32_t>(colour.red) << 16 | static_cast<uint32_t>(colour.green) << 8 |
         static_cast<uint32_t>(colour.blue);
}

// The k-th candidate beyond the fixed palette: hues a golden ratio apart
// go round the wheel without repeating, and saturation and brightness
// take turns so that neighbouring hues still differ in shade. Rounded to
// whole channels these repeat in the end: from hue_candidates on, the
// candidates run through every colour once, in an order that scatters
// them (k times an odd number, modulo 2^24).
constexpr size_t hue_candidates = 4096;

rgb candidate(size_t k) {
  if (k >= hue_candidates) {
    const uint32_t colour = static_cast<uint32_t>(k * 2654435761u) & 0xffffff;
    return {static_cast<int>(colour >> 16), static_cast<int>(colour >> 8 & 0xff),
            static_cast<int>(colour & 0xff)};
  }
  const double hue = std::fmod(0.11 + static_cast<double>(k) * 0.6180339887498949, 1.0) * 6;
  constexpr double saturations[] = {0.9, 0.6, 0.75};
  constexpr double values[] = {0.85, 0.6, 0.95, 0.7};
  const double s = saturations[k % 3];
  const double v = values[(k / 3) % 4];
  const int sector = static_cast<int>(hue);
  const double f = hue - sector;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  auto channel = [](double x) { return static_cast<int>(std::lround(x * 255)); };
  return {channel(r), channel(g), channel(b)};
}

}  // namespace

double colour_distance(rgb a, rgb b) {
  // The "redmean" approximation of perceived difference: green counts
  // most, red more in reds and blue more in blues.
  const double mean_red = (a.red + b.red) / 2.0;
  const double dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  return std::sqrt((2 + mean_red / 256) * dr * dr + 4 * dg * dg +
                   (2 + (255 - mean_red) / 256) * db * db);
}

std::vector<rgb> entry_colours(size_t entries) {
  const std::vector<rgb>& fixed = okabe_ito();
  std::vector<rgb> colours(
      fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(std::min(entries, fixed.size())));
  std::unordered_set<uint32_t> taken;
  for (const rgb& colour : colours) taken.insert(packed(colour));
  // Candidates too like a colour already taken are passed over while the
  // colours are few enough to tell apart, unless too many in a row are.
  int passed_over = 0;
  for (size_t k = 0; colours.size() < entries; ++k) {
    const rgb colour = candidate(k);
    if (taken.count(packed(colour)) != 0) continue;
    if (colours.size() < distinct_colours && passed_over < 64 &&
        std::any_of(colours.begin(), colours.end(), [colour](rgb other) {
          return colour_distance(colour, other) < alike_distance;
        })) {
      ++passed_over;
      continue;
    }
    passed_over = 0;
    taken.insert(packed(colour));
    colours.push_back(colour);
  }
  return colours;
}

const std::vector<rgb>& four_colour_palette() {
  static const std::vector<rgb> colours = {
      {0x00, 0x00, 0xff}, {0xff, 0x00, 0x00}, {0x00, 0xc0, 0x00}, {0xff, 0xff, 0x00}};
  return colours;
}

std::vector<rgb> picture_palette(size_t entries) {
  return entries == 2 ? four_colour_palette() : entry_colours(entries);
}

std::vector<std::string> picture_labels(const std::vector<std::string>& names) {
  if (names.size() != 2) return names;
  return {names[0] + " (staying)", names[1] + " (staying)", "newly " + names[0],
          "newly " + names[1]};
}

std::vector<uint16_t> picture_indices(std::span<const uint16_t> cells,
                                      std::span<const uint16_t> previous,
                                      [[maybe_unused]] uint32_t size, size_t entries) {
  DILEMMA_REQUIRE(cells.size() == size_t{size} * size);
  DILEMMA_REQUIRE(previous.empty() || previous.size() == cells.size());
  DILEMMA_REQUIRE(
      std::all_of(cells.begin(), cells.end(), [entries](uint16_t cell) { return cell < entries; }));
  std::vector<uint16_t> indices(cells.begin(), cells.end());
  if (entries == 2 && !previous.empty()) {
    for (size_t k = 0; k < indices.size(); ++k) {
      if (cells[k] != previous[k]) indices[k] = static_cast<uint16_t>(indices[k] + 2);
    }
  }
  return indices;
}

uint32_t default_cell_pixels(uint32_t size) {
  DILEMMA_REQUIRE(size > 0);
  return std::max<uint32_t>(1, (1000 + size / 2) / size);
}

}  // namespace dilemma
