#include "evolve/lattice_colours.h"

#include <algorithm>
#include <cmath>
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
// take turns so that neighbouring hues still differ in shade.
rgb candidate(size_t k) {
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

std::vector<rgb> entry_colours(size_t entries) {
  const std::vector<rgb>& fixed = okabe_ito();
  std::vector<rgb> colours(fixed.begin(), fixed.begin() + std::min(entries, fixed.size()));
  std::unordered_set<uint32_t> taken;
  for (const rgb& colour : colours) taken.insert(packed(colour));
  for (size_t k = 0; colours.size() < entries; ++k) {
    const rgb colour = candidate(k);
    if (taken.insert(packed(colour)).second) colours.push_back(colour);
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
                                      std::span<const uint16_t> previous, uint32_t size,
                                      size_t entries) {
  DILEMMA_REQUIRE(cells.size() == size_t{size} * size);
  DILEMMA_REQUIRE(previous.empty() || previous.size() == cells.size());
  DILEMMA_REQUIRE(std::all_of(cells.begin(), cells.end(),
                              [entries](uint16_t cell) { return cell < entries; }));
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
