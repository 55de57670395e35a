#include "tournament/heatmap_svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "research/reports/number_text.h"
#include "research/reports/svg_canvas.h"
#include "tournament/run_description.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr double cell = 46;
constexpr double cell_font_size = 11;
constexpr double label_gap = 8;
constexpr double bar_gap = 28;
constexpr double bar_width = 16;
constexpr double min_bar_height = 160;
const char* const unplayed_grey = "#d9d9d9";

// The payoff scale: what one round can pay, least to most.
struct scale {
  double low, high;
  double share(double value) const { return high > low ? (value - low) / (high - low) : 0.5; }
};

scale payoff_scale(const payoff_values& p) {
  const double low = std::min({p.reward, p.sucker, p.temptation, p.punishment});
  const double high = std::max({p.reward, p.sucker, p.temptation, p.punishment});
  return {low, high};
}

// The bar's gradient: the scale's anchors, lowest at the bottom.
std::string gradient_definition() {
  const std::vector<rgb>& anchors = viridis_anchors();
  std::string defs = "<defs><linearGradient id=\"payoff-scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
  for (size_t k = 0; k < anchors.size(); ++k) {
    defs += "<stop offset=\"" + coordinate(static_cast<double>(k) / (anchors.size() - 1)) +
            "\" stop-color=\"" + hex(anchors[k]) + "\"/>";
  }
  return defs + "</linearGradient></defs>";
}

}  // namespace

std::string format_svg(const run_setup& setup, const round_robin_results& results) {
  const std::vector<standing> table = rank_entries(setup, results);
  const size_t n = table.size();
  const scale payoffs = payoff_scale(setup.payoffs);

  const double longest_name = widest_name(setup.entries);
  const std::vector<std::string> subtitle = {size_line(setup, results), rules_line(setup),
                                             "rows and columns in rank order, best first"};
  const std::string title = "Mean payoff per round, row against column";

  // Names go left of the rows and, slanted, above the columns.
  const double grid_x = figure_margin + longest_name + label_gap;
  const double grid_y = svg_canvas::heading_height(subtitle.size()) + longest_name * sine_45 +
                        label_gap + 4;
  const double grid_size = cell * static_cast<double>(n);
  const double bar_x = grid_x + grid_size + bar_gap;
  const double bar_height = std::max(grid_size, min_bar_height);

  std::vector<double> ticks;
  if (payoffs.high > payoffs.low) {
    for (double tick : axis_ticks(payoffs.low, payoffs.high, 5)) {
      if (tick >= payoffs.low - 1e-9 && tick <= payoffs.high + 1e-9) ticks.push_back(tick);
    }
  } else {
    ticks.push_back(payoffs.low);
  }
  const double tick_label_width = widest_tick_label(ticks);

  double width = bar_x + bar_width + 6 + tick_label_width + 8 + 16 + figure_margin;
  if (n > 0) {
    width = std::max(width, grid_x + grid_size - cell / 2 + longest_name * sine_45 + figure_margin);
  }
  width = std::max(width, svg_canvas::heading_width(title, subtitle));
  const bool footnote = !setup.self_play;
  const double height = grid_y + bar_height + figure_margin + (footnote ? 20 : 0);

  svg_canvas svg(width, height, title, subtitle);
  svg.add(gradient_definition());

  for (size_t k = 0; k < n; ++k) {
    const std::string& name = setup.entries[table[k].entry].name;
    const double centre = grid_x + cell * (static_cast<double>(k) + 0.5);
    svg.text(grid_x - label_gap, grid_y + cell * static_cast<double>(k) + cell / 2 + 4, name, "end");
    svg.text(centre, grid_y - label_gap, name, "start", label_font_size, "black", -45);
  }
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = 0; column < n; ++column) {
      const size_t a = table[row].entry;
      const size_t b = table[column].entry;
      const double x = grid_x + cell * static_cast<double>(column);
      const double y = grid_y + cell * static_cast<double>(row);
      if (!is_played(setup, a, b)) {
        svg.rect(x, y, cell, cell, unplayed_grey, "class=\"cell\" stroke=\"white\"");
        continue;
      }
      const double mean = mean_payoff(results, a, b);
      const rgb colour = viridis(payoffs.share(mean));
      svg.rect(x, y, cell, cell, hex(colour), "class=\"cell\" stroke=\"white\"");
      svg.text(x + cell / 2, y + cell / 2 + 4, fixed_text(mean, 2), "middle", cell_font_size,
               text_colour_on(colour));
    }
  }

  // The colour bar, lowest payoff at the bottom, with its values.
  const std::string bar_top = coordinate(grid_y);
  svg.add("<path d=\"M" + coordinate(bar_x) + " " + bar_top + "h" + coordinate(bar_width) +
          "v" + coordinate(bar_height) + "h-" + coordinate(bar_width) +
          "Z\" fill=\"url(#payoff-scale)\" stroke=\"#444444\" stroke-width=\"0.5\"/>");
  for (double tick : ticks) {
    const double y = grid_y + bar_height * (1 - payoffs.share(tick));
    svg.line(bar_x + bar_width, y, bar_x + bar_width + 4, y, "#444444");
    svg.text(bar_x + bar_width + 6, y + 4, six_digit_text(tick), "start");
  }
  const double caption_x = bar_x + bar_width + 6 + tick_label_width + 16;
  svg.text(caption_x, grid_y + bar_height / 2, "payoff per round", "middle", label_font_size,
           "black", 90);
  if (footnote) {
    svg.text(figure_margin, height - figure_margin, "grey: not played (self-play left out)", "start",
             label_font_size, "#444444");
  }
  return svg.finish();
}

}  // namespace dilemma
