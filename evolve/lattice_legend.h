#ifndef DILEMMA_EVOLVE_LATTICE_LEGEND_H_
#define DILEMMA_EVOLVE_LATTICE_LEGEND_H_

// The key to the lattice's pictures: an SVG document with one line per
// colour, a swatch and its label, sized to hold the longest label.

#include <span>
#include <string>
#include <vector>

#include "research/reports/svg_canvas.h"

namespace dilemma {

// For a run's key: legend_svg(picture_labels(names),
// picture_palette(names.size())). REQUIRES: labels.size() == colours.size().
std::string legend_svg(const std::vector<std::string>& labels, std::span<const rgb> colours);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_LEGEND_H_
