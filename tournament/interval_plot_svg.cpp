/*
 * Draws one horizontal row per entry as SVG, with the mean as a mark on top of its interval. The
 * layout is worked out before the canvas exists, each step using the last: the heading sets the
 * top of the plot, the plot height and the entry count set the row pitch, and the pitch decides
 * how many rows get labels and how wide their column is. The rows are then drawn from the best
 * rank down.
 */
#include "tournament/interval_plot_svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "research/reports/strategy_looks.h"
#include "tournament/figure_pieces.h"
#include "tournament/run_description.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr double default_width = 680;
constexpr double default_pitch = 14;
constexpr double min_plot_height = 240;
constexpr double max_plot_height = 760;
constexpr double max_label_share = 0.3;
constexpr double label_gap = 8;

}  // namespace

std::string format_interval_plot(const run_setup& setup, const round_robin_results& results,
                                 figure_size size) {
  const std::vector<standing> table = rank_entries(setup, results);
  const size_t n = table.size();
  std::vector<std::string> names;
  for (const standing& s : table) names.push_back(setup.entries[s.entry].name);
  const std::vector<series_look> looks = entry_looks(setup);
  const payoff_axis axis = payoff_axis_of(setup.payoffs, 6);
  const double tick_label_width = axis.widest_tick;

  const double width = size.given() ? size.width : default_width;
  // With a given size the heading may take at most 0.4 of the height. Otherwise 0 is passed, since
  // the height is then derived from the heading.
  const heading_lines heading = fit_heading(
      "Mean payoff per round of each strategy, in rank order",
      {size_line(setup, results), rules_line(setup),
       setup.repetitions > 1 ? "marker: the mean over the repetitions; line: its 95% interval"
                             : "marker: the mean (one repetition gives no interval)"},
      width, size.given() ? 0.4 * size.height : 0);
  const double plot_y = svg_canvas::heading_height(heading) + 4;
  // At least one row, so that the pitch below is never a division by zero.
  const double rows = static_cast<double>(std::max<size_t>(n, 1));
  // Without a given size, 10 entries ask for 140 pixels and get 240, while 100 ask for 1400 and
  // get 760, a pitch of 7.6.
  const double plot_height =
      size.given()
          ? std::max(0.0, size.height - plot_y - horizontal_axis_depth - figure_margin)
          : std::clamp(rows * default_pitch, min_plot_height, max_plot_height);
  const double height =
      size.given() ? size.height : plot_y + plot_height + horizontal_axis_depth + figure_margin;
  const double pitch = plot_height / rows;
  const size_t stride = label_stride(pitch, min_label_pitch);
  const bool numbered = stride > 1;
  // Long names get at most 0.3 of the width, 204 pixels at the default 680; rank_label() is given
  // the same room.
  const double room = std::min(widest_rank_label(names, numbered), max_label_share * width);
  const double plot_x = figure_margin + room + label_gap;
  // The last value is centred under the right edge.
  const double right_room = std::max(figure_margin + 8, figure_margin + tick_label_width / 2 + 2);
  const value_span frame{plot_x, plot_y, std::max(0.0, width - plot_x - right_room),
                         plot_height, axis.low, axis.high};

  svg_canvas svg(width, height, heading);
  svg.horizontal_value_axis(frame, axis.ticks,
                            fitted_text("mean payoff per round", frame.width + 2 * figure_margin));

  // Marks shrink with the rows; below 6 pixels a row's mean is a stroke.
  const double line_width = std::clamp(0.4 * pitch, 0.5, 2.0);
  // The default pitch of 14 gives 4.9, cut to 4.5; a pitch of 6 gives 2.1.
  const double marker_size = std::min(4.5, 0.35 * pitch);
  for (size_t k = 0; k < n; ++k) {
    const standing& s = table[k];
    const double y = plot_y + pitch * (static_cast<double>(k) + 0.5);
    // Looks are stored by entry, not by rank, hence `s.entry` and not `k`.
    const std::string colour = hex(looks[s.entry].colour);
    std::string row = "<g class=\"entry\">";
    // A row without a finite interval still shows its mean.
    if (std::isfinite(s.interval_95.low) && std::isfinite(s.interval_95.high)) {
      row += "<line class=\"interval\" x1=\"" + coordinate(frame.x_of(s.interval_95.low)) + "\" y1=\"" +
             coordinate(y) + "\" x2=\"" + coordinate(frame.x_of(s.interval_95.high)) +
             "\" y2=\"" + coordinate(y) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
             coordinate(line_width) + "\"/>";
    }
    if (std::isfinite(s.mean)) {
      const double x = frame.x_of(s.mean);
      if (pitch >= 6) {
        row += marker_markup(looks[s.entry].variant, x, y, marker_size, colour);
      } else {
        // The stroke is as tall as the row, so strokes of neighbouring rows leave no gap.
        row += "<line x1=\"" + coordinate(x) + "\" y1=\"" + coordinate(y - pitch / 2) +
               "\" x2=\"" + coordinate(x) + "\" y2=\"" + coordinate(y + pitch / 2) +
               "\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>";
      }
    }
    svg.add(row + "</g>");
    // With a stride of 3, ranks 1, 4 and 7 are labelled, each with a tick to show which row is
    // meant.
    if (k % stride == 0) {
      svg.text(plot_x - label_gap, y + 4, rank_label(k + 1, names[k], numbered, room), "end");
      if (numbered) svg.line(plot_x - 5, y, plot_x, y, figure_ink);
    }
  }
  return svg.finish();
}

}  // namespace dilemma
