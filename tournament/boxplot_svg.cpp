#include "tournament/boxplot_svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "research/reports/number_text.h"
#include "research/statistics/statistics.h"
#include "research/reports/svg_canvas.h"
#include "tournament/run_description.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr double min_slot = 56;
constexpr double max_slot = 110;
constexpr double box_width = 30;
constexpr double cap_width = 14;
constexpr double plot_height = 320;
const char* const box_fill = "#a6d9c9";  // a light tint of the viridis green

std::string diamond(double x, double y, double size) {
  return "<path d=\"M" + coordinate(x) + " " + coordinate(y - size) + "l" + coordinate(size) +
         " " + coordinate(size) + "l-" + coordinate(size) + " " + coordinate(size) + "l-" +
         coordinate(size) + " -" + coordinate(size) + "Z\" fill=\"white\" stroke=\"" + figure_ink +
         "\" stroke-width=\"1.2\"/>";
}

std::string dot(double x, double y) {
  return "<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) +
         "\" r=\"2.5\" fill=\"none\" stroke=\"" + figure_ink + "\"/>";
}

}  // namespace

std::string format_boxplot(const run_setup& setup, const round_robin_results& results) {
  const std::vector<standing> table = rank_entries(setup, results);
  const size_t n = table.size();
  std::vector<box_summary> boxes;
  std::vector<char> drawn;  // whether the entry has repetition means to draw
  double low = 0;
  double high = 0;
  for (size_t k = 0; k < n; ++k) {
    std::vector<double> means = repetition_means_of(setup, results, table[k].entry);
    drawn.push_back(!means.empty());
    boxes.push_back(means.empty() ? box_summary{} : box_of(means));
    const double mean = std::isnan(table[k].mean) ? boxes.back().median : table[k].mean;
    const double smallest = std::min(boxes.back().minimum, mean);
    const double largest = std::max(boxes.back().maximum, mean);
    low = k == 0 ? smallest : std::min(low, smallest);
    high = k == 0 ? largest : std::max(high, largest);
  }
  // A spread too small to draw (every repetition alike) gets room around it.
  if (high - low < 1e-9 * std::max(1.0, std::fabs(high))) {
    const double room = std::max(0.5, std::fabs(high) * 0.05);
    low -= room;
    high += room;
  }
  std::vector<double> ticks = axis_ticks(low, high, 6);
  // A value on the axis's end would be hidden by the axis: one more step.
  const double step = ticks[1] - ticks[0];
  const double span = ticks.back() - ticks.front();
  if (low - ticks.front() < 0.01 * span) ticks.insert(ticks.begin(), ticks.front() - step);
  if (ticks.back() - high < 0.01 * span) ticks.push_back(ticks.back() + step);
  for (double& tick : ticks) {
    if (std::fabs(tick) < step * 1e-9) tick = 0;
  }
  const double axis_low = ticks.front();
  const double axis_high = ticks.back();

  const std::vector<std::string> subtitle = {
      size_line(setup, results), rules_line(setup),
      "box: first to third quartile; line: median; diamond: mean",
      "whiskers: the most extreme values within 1.5 IQR of the box; circles: beyond them"};
  const std::string title = "Mean payoff per round in each repetition, by strategy in rank order";

  const double longest_name = widest_name(setup.entries);
  const double tick_label_width = widest_tick_label(ticks);

  // The axis title, the tick labels, and room for the first name, which
  // slants down to the left from under its box.
  const double first_name = n > 0 ? text_width(setup.entries[table[0].entry].name) : 0;
  const double plot_x =
      std::max(figure_margin + 18 + tick_label_width + 10, figure_margin + first_name * sine_45 - min_slot / 2 + 8);
  const double plot_y = svg_canvas::heading_height(subtitle.size()) + 8;
  // The plot takes the width that the heading needs, up to a limit per box.
  double width = svg_canvas::heading_width(title, subtitle);
  const double boxes_shown = static_cast<double>(std::max<size_t>(n, 1));
  const double slot = std::clamp((width - plot_x - figure_margin) / boxes_shown, min_slot, max_slot);
  const double plot_width = slot * boxes_shown;
  width = std::max(width, plot_x + plot_width + figure_margin);
  const double height = plot_y + plot_height + 12 + longest_name * sine_45 + 12 + figure_margin;

  const value_frame frame{plot_x, plot_y, plot_width, plot_height, axis_low, axis_high};
  const auto y_of = [&](double value) { return frame.y_of(value); };

  svg_canvas svg(width, height, title, subtitle);
  svg.value_axis(frame, ticks, "mean payoff per round", plot_x - 10 - tick_label_width - 8);

  for (size_t k = 0; k < n; ++k) {
    const box_summary& box = boxes[k];
    const double centre = plot_x + slot * (static_cast<double>(k) + 0.5);
    const double left = centre - box_width / 2;
    if (drawn[k]) {
      svg.line(centre, y_of(box.upper_whisker), centre, y_of(box.third_quartile), figure_ink);
      svg.line(centre, y_of(box.first_quartile), centre, y_of(box.lower_whisker), figure_ink);
      svg.line(centre - cap_width / 2, y_of(box.upper_whisker), centre + cap_width / 2,
               y_of(box.upper_whisker), figure_ink);
      svg.line(centre - cap_width / 2, y_of(box.lower_whisker), centre + cap_width / 2,
               y_of(box.lower_whisker), figure_ink);
      svg.rect(left, y_of(box.third_quartile), box_width,
               y_of(box.first_quartile) - y_of(box.third_quartile), box_fill,
               "class=\"box\" stroke=\"" + std::string(figure_ink) + "\"");
      svg.line(left, y_of(box.median), left + box_width, y_of(box.median), figure_ink, 2);
      if (box.maximum > box.upper_whisker) svg.add(dot(centre, y_of(box.maximum)));
      if (box.minimum < box.lower_whisker) svg.add(dot(centre, y_of(box.minimum)));
      if (!std::isnan(table[k].mean)) svg.add(diamond(centre, y_of(table[k].mean), 4.5));
    }
    svg.text(centre + 4, plot_y + plot_height + 14, setup.entries[table[k].entry].name, "end",
             label_font_size, "black", -45);
  }
  return svg.finish();
}

}  // namespace dilemma
