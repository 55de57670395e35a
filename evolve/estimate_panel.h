#ifndef DILEMMA_EVOLVE_ESTIMATE_PANEL_H_
#define DILEMMA_EVOLVE_ESTIMATE_PANEL_H_

// A panel of estimates with their 95% intervals, one column per entry: the
// Moran fixation probabilities or, with mutation, the time-averaged
// shares. Its axis is zoomed when every value is of one order, logarithmic
// otherwise, so that 0.0077 and its interval show beside 0.99.

#include <optional>
#include <string>
#include <vector>

#include "research/reports/strategy_looks.h"
#include "research/reports/svg_canvas.h"

namespace dilemma {

struct estimate_point {
  std::string name;
  double estimate = 0;
  double low = 0, high = 0;  // NaN without an interval
  series_look look;
};

// A value drawn across the panel as a dashed line with its label, such as
// the neutral fixation probability 1/N.
struct reference_line {
  double value = 0;
  std::string label;
};

// The vertical axis: linear from `low` to `high`, or base-10 logarithmic.
// A logarithmic axis with zeros to show puts 0 at its foot, a tick of its
// own, and `low` zero_gap of the height above it.
constexpr double zero_gap = 0.08;
struct estimate_axis {
  bool logarithmic = false;
  bool zero_at_foot = false;
  double low = 0, high = 1;
  std::vector<double> ticks;  // 0 first when zero_at_foot

  // The height above the foot, from 0 to 1, of `value`.
  double fraction(double value) const;
};

// The axis for the points' estimates and interval ends and the reference:
// linear from 0 when the smallest positive value is at least a tenth of
// the largest (zoomed to start at the smallest when none is zero), else
// logarithmic from the largest of 1, 2 or 5 times a power of ten at or
// below the smallest positive value to the smallest at or above the
// largest, ticks at each such value over two decades at most, else at the
// ends and the powers of ten. Only [0, 1] for nothing positive.
estimate_axis choose_estimate_axis(const std::vector<estimate_point>& points,
                                   const std::optional<reference_line>& reference);

// The text of an axis value: "0.001", "1e-07" (six significant digits).
std::string axis_value_text(double value);

// The extra room below the panel that the slanted names take.
double estimate_names_depth(const std::vector<estimate_point>& points);

// Draws the panel in `plot` (its value range unused): axis, grid, the
// reference line (class "reference"), each point's interval (at least
// min_interval_pixels long, its true ends marked by caps) and marker, and
// the names slanted below. `axis_label` reads upwards at label_x.
constexpr double min_interval_pixels = 4;
void draw_estimate_panel(svg_canvas& svg, const value_frame& plot,
                         const std::vector<estimate_point>& points, const estimate_axis& axis,
                         const std::optional<reference_line>& reference,
                         const std::string& axis_label, double label_x);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_ESTIMATE_PANEL_H_
