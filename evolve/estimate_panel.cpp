/*
 * Draws a panel of estimates in two stages: an axis is chosen from the values, then everything is
 * placed through that axis. choose_estimate_axis() gathers the finite values, picks linear or
 * logarithmic ticks and takes the outer ticks as the axis's ends. estimate_axis::fraction() is the
 * single mapping from value to height, so grid, reference line, intervals and markers line up.
 * Drawing does not clip values above the axis, so the axis has to be chosen from the same points
 * and reference that are drawn.
 */
#include "evolve/estimate_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "research/reports/number_text.h"

namespace dilemma {

namespace {

bool drawn(double value) { return std::isfinite(value); }

}  // namespace

double estimate_axis::fraction(double value) const {
  if (!logarithmic) return (value - low) / (high - low);
  // A logarithm needs a positive value: zero, negative values and NaN all land on the foot.
  if (!(value > 0)) return 0;
  const double gap = zero_at_foot ? zero_gap : 0;
  const double above = (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
  // With low 0.001, high 1 and a zero at the foot, 0.01 lies a third of the way up the decades:
  // 0.08 + 0.92 / 3, about 0.39. A positive value under low is held at low's height.
  return gap + (1 - gap) * std::max(0.0, above);
}

namespace {

// 1, 2 and 5 times the powers of ten, from the largest at or below `low`
// to the smallest at or above `high`: every one over at most two decades,
// else the two ends and the powers of ten between.
std::vector<double> log_ticks(double low, double high) {
  std::vector<double> steps;
  const double first = std::floor(std::log10(low));
  for (double k = first; k <= std::ceil(std::log10(high)); ++k) {
    // m / 10^-k, not m * 10^k: the decimal's nearest double.
    for (const double m : {1.0, 2.0, 5.0}) {
      steps.push_back(k < 0 ? m / std::pow(10.0, -k) : m * std::pow(10.0, k));
    }
  }
  // The steps overshoot both ends, and the two loops trim them. For 0.03 to 0.4 they run from 0.01
  // to 5 and are cut to 0.02 ... 0.5. The 1e-12 slack lets a bound that equals a step but for
  // rounding count as that step.
  size_t from = 0, to = steps.size() - 1;
  while (from + 1 < steps.size() && steps[from + 1] <= low * (1 + 1e-12)) ++from;
  while (to > from + 1 && steps[to - 1] >= high * (1 - 1e-12)) --to;
  std::vector<double> ticks;
  const bool every = steps[to] / steps[from] <= 100 * (1 + 1e-12);
  for (size_t k = from; k <= to; ++k) {
    // Each decade adds three steps starting with its power of ten, so indices 0, 3, 6, ... are the
    // powers.
    const bool decade = k % 3 == 0;
    if (every || decade || k == from || k == to) ticks.push_back(steps[k]);
  }
  return ticks;
}

}  // namespace

estimate_axis choose_estimate_axis(const std::vector<estimate_point>& points,
                                   const std::optional<reference_line>& reference) {
  std::vector<double> values;
  for (const estimate_point& point : points) {
    for (const double value : {point.estimate, point.low, point.high}) {
      if (drawn(value)) values.push_back(value);
    }
  }
  if (reference) values.push_back(reference->value);
  double smallest = 0, largest = 0;
  bool zero = false, positive = false;
  for (const double value : values) {
    // Zeros are only noted: they have no logarithm, and would hide the smallest positive value.
    if (value <= 0) {
      zero = true;
      continue;
    }
    // The first positive value replaces the starting 0; a plain minimum with that 0 would stay 0.
    smallest = positive ? std::min(smallest, value) : value;
    largest = positive ? std::max(largest, value) : value;
    positive = true;
  }
  estimate_axis axis;
  if (!positive) {
    axis.ticks = axis_ticks(0, 1, 5);
  } else if (smallest >= largest / 10) {
    // One order: linear, zoomed in unless a zero has to show.
    const double from = zero ? 0 : smallest;
    // A single distinct value would leave a range of no height, and fraction() divides by the
    // range. It is widened by a tenth each way: 0.5 gives 0.45 to 0.55.
    axis.ticks = smallest == largest && !zero ? axis_ticks(from * 0.9, largest * 1.1, 5)
                                              : axis_ticks(from, largest, 5);
  } else {
    axis.logarithmic = true;
    axis.ticks = log_ticks(smallest, largest);
    axis.zero_at_foot = zero;
  }
  // The ends are read before 0 joins the ticks, because fraction() takes the logarithm of low.
  axis.low = axis.ticks.front();
  axis.high = axis.ticks.back();
  if (axis.zero_at_foot) axis.ticks.insert(axis.ticks.begin(), 0);
  return axis;
}

std::string axis_value_text(double value) { return six_digit_text(value); }

double estimate_names_depth(const std::vector<estimate_point>& points) {
  double widest = 0;
  for (const estimate_point& point : points) widest = std::max(widest, text_width(point.name));
  return 14 + (widest + 6) * sine_45;
}

void draw_estimate_panel(svg_canvas& svg, const value_frame& plot,
                         const std::vector<estimate_point>& points, const estimate_axis& axis,
                         const std::optional<reference_line>& reference,
                         const std::string& axis_label, double label_x) {
  const double left = plot.x, right = plot.x + plot.width;
  const double bottom = plot.y + plot.height;
  // SVG's y grows downwards, so heights are subtracted from the bottom edge.
  const auto y_of = [&](double value) { return bottom - plot.height * axis.fraction(value); };
  for (const double tick : axis.ticks) {
    const double y = y_of(tick);
    svg.line(left, y, right, y, "#e3e3e3");
    svg.line(left - 4, y, left, y, figure_ink);
    svg.text(left - 7, y + 4, axis_value_text(tick), "end");
  }
  svg.line(left, plot.y, left, bottom, figure_ink);
  svg.line(left, bottom, right, bottom, figure_ink);
  svg.text(label_x, plot.y + plot.height / 2, axis_label, "middle", label_font_size, "black", -90);
  if (reference) {
    const std::string y = coordinate(y_of(reference->value));
    svg.add("<line class=\"reference\" x1=\"" + coordinate(left) + "\" y1=\"" + y + "\" x2=\"" +
            coordinate(right) + "\" y2=\"" + y + "\" stroke=\"" + figure_ink +
            "\" stroke-width=\"1\" stroke-dasharray=\"5 4\"/>");
    svg.text(right - 4, y_of(reference->value) - 5, reference->label, "end", 11, "#444444");
  }
  // The floor of 1 keeps the division defined without points. Three points in a width of 300 get
  // slots of 100, centred at 50, 150 and 250.
  const double slot = plot.width / static_cast<double>(std::max<size_t>(points.size(), 1));
  for (size_t k = 0; k < points.size(); ++k) {
    const estimate_point& point = points[k];
    const double x = plot.x + slot * (static_cast<double>(k) + 0.5);
    const std::string colour = hex(point.look.colour);
    if (drawn(point.low) && drawn(point.high)) {
      const double low = y_of(point.low), high = y_of(point.high);
      // Too short to see: drawn min_interval_pixels long about its middle,
      // the true ends still marked by the caps.
      double from = low, to = high;
      // In pixels the low end has the larger y. Ends at 101 and 100 are drawn from 102.5 to 98.5,
      // while the caps stay at 101 and 100.
      if (low - high < min_interval_pixels) {
        const double middle = (low + high) / 2;
        from = middle + min_interval_pixels / 2;
        to = middle - min_interval_pixels / 2;
      }
      svg.line(x, from, x, to, figure_ink, 1.5);
      svg.line(x - 6, low, x + 6, low, figure_ink, 1.5);
      svg.line(x - 6, high, x + 6, high, figure_ink, 1.5);
    }
    svg.add(marker_markup(point.look.variant, x, y_of(point.estimate), 5, colour));
    svg.text(x + 4, bottom + 14, point.name, "end", label_font_size, "black", -45);
  }
}

}  // namespace dilemma
