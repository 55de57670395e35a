/*
 * Measures the labels before drawing, because the canvas is given its size when it is built, then
 * draws one row per label from the top down. Labels and colours are paired by position alone.
 */
#include "evolve/lattice_legend.h"

#include <algorithm>

#include "console/require.h"

namespace dilemma {

namespace {

constexpr const char* legend_title = "Colours of the cells";
constexpr double swatch = 14;
constexpr double line_height = 20;
constexpr double label_gap = 8;

}  // namespace

std::string legend_svg(const std::vector<std::string>& labels, std::span<const rgb> colours) {
  DILEMMA_REQUIRE(labels.size() == colours.size());
  double widest = 0;
  for (const std::string& label : labels) widest = std::max(widest, text_width(label));
  const double label_x = figure_margin + swatch + label_gap;
  // The heading may need more room than the longest label, so the larger of the two widths is
  // used.
  const double width =
      std::max(svg_canvas::heading_width(legend_title, {}), label_x + widest + figure_margin);
  const double top = svg_canvas::heading_height(0);
  const double height = top + static_cast<double>(labels.size()) * line_height + figure_margin;

  svg_canvas canvas(width, height, legend_title, {});
  for (size_t k = 0; k < labels.size(); ++k) {
    // Rows are 20 apart and swatches 14 high, leaving a gap of 6; the third row (k = 2) starts at
    // top + 40.
    const double y = top + static_cast<double>(k) * line_height;
    // A thin outline keeps light colours (yellow) visible on white.
    canvas.rect(figure_margin, y, swatch, swatch, hex(colours[k]),
                std::string("stroke=\"") + figure_ink + "\" stroke-width=\"0.5\"");
    canvas.text(label_x, y + swatch - 2, labels[k], "start");
  }
  return canvas.finish();
}

}  // namespace dilemma
