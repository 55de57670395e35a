#ifndef DILEMMA_EVOLVE_LATTICE_COLOURS_H_
#define DILEMMA_EVOLVE_LATTICE_COLOURS_H_

// The colours of the lattice's pictures. Each cell is drawn by a palette
// index:
// - with two entries, the classic four colours, index entry + 2 * changed
//   (changed: the cell plays another entry than in the previous picture):
//     0  the first entry, staying    blue    #0000ff
//     1  the second entry, staying   red     #ff0000
//     2  newly the first entry       green   #00c000
//     3  newly the second entry      yellow  #ffff00
//   A picture without a previous one (the first of a run) has every cell
//   staying.
// - otherwise the entry's own colour: the eight of Okabe and Ito's
//   colour-blind-safe palette for the first eight entries (blue, vermilion,
//   bluish green, yellow, sky blue, orange, reddish purple, black), then
//   generated colours, each distinct from every one before it; among the
//   first distinct_colours, each also at least alike_distance (by
//   colour_distance) from every one before it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "research/reports/svg_canvas.h"

namespace dilemma {

constexpr size_t distinct_colours = 24;
constexpr double alike_distance = 100;

// The colours of entries 0 to entries - 1, all distinct.
std::vector<rgb> entry_colours(size_t entries);

// How different two colours look: 0 for the same colour, about 765 for
// black and white (the "redmean" weighting of the channels' differences).
double colour_distance(rgb a, rgb b);

// The classic four colours, by index entry + 2 * changed.
const std::vector<rgb>& four_colour_palette();

// The palette of a run with `entries` entries: the four colours for two,
// entry_colours(entries) otherwise.
std::vector<rgb> picture_palette(size_t entries);

// The labels that go with picture_palette(names.size()): for two entries
// "A (staying)", "B (staying)", "newly A", "newly B"; otherwise the names.
std::vector<std::string> picture_labels(const std::vector<std::string>& names);

// Each cell's index into picture_palette(entries), row by row. `previous`
// is the lattice of the previous picture, or empty for none.
// REQUIRES: cells.size() == size * size; previous empty or of that size;
// every cell below entries.
std::vector<uint16_t> picture_indices(std::span<const uint16_t> cells,
                                      std::span<const uint16_t> previous, uint32_t size,
                                      size_t entries);

// The side of a cell's square in pixels that makes a picture about 1000
// pixels wide: 1000 / size rounded, at least 1. REQUIRES: size > 0.
uint32_t default_cell_pixels(uint32_t size);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_COLOURS_H_
