/*
 * Draws one box plot per entry over its mean payoffs in the repetitions, or hands the whole job to
 * the interval plot when there are too many entries. Ranking comes first and fixes the horizontal
 * order, while looks keep the setup's order and so are indexed by entry number, not by rank. The
 * layout is settled before anything is drawn: heading, label room, slot width, then plot height,
 * each needing the ones before it. The drawing loop turns payoffs into heights through the same
 * value_frame as the axis, so boxes and ticks agree.
 */
#include "tournament/boxplot_svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "research/reports/strategy_looks.h"
#include "research/statistics/statistics.h"
#include "tournament/figure_pieces.h"
#include "tournament/interval_plot_svg.h"
#include "tournament/run_description.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr double default_width = 680;
constexpr double default_slot = 56;
constexpr double max_slot = 110;
constexpr double max_box_width = 30;
constexpr double max_cap_width = 14;
constexpr double default_plot_height = 320;
constexpr double max_label_share = 0.25;
// Between the plot's bottom and the top of the slanted names.
constexpr double name_gap = 14;

std::string outlier(double x, double y) {
  return "<circle class=\"outlier\" cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) +
         "\" r=\"2.5\" fill=\"none\" stroke=\"" + figure_ink + "\"/>";
}

}  // namespace

std::string format_boxplot(const run_setup& setup, const round_robin_results& results,
                           figure_size size) {
  const std::vector<standing> table = rank_entries(setup, results);
  const size_t n = table.size();
  if (n > max_box_plots) return format_interval_plot(setup, results, size);

  std::vector<std::string> names;
  for (const standing& s : table) names.push_back(setup.entries[s.entry].name);
  const std::vector<series_look> looks = entry_looks(setup);
  const payoff_axis axis = payoff_axis_of(setup.payoffs, 6);
  const double tick_label_width = axis.widest_tick;

  const std::string title = "Mean payoff per round in each repetition, in rank order";
  const std::vector<std::string> subtitle = {
      size_line(setup, results), rules_line(setup),
      "box: first to third quartile; line: median; marker: mean",
      "whiskers: the most extreme values within 1.5 IQR of the box; circles: beyond them"};
  const double wrap_width = size.given() ? size.width : default_width;
  const heading_lines heading =
      fit_heading(title, subtitle, wrap_width, size.given() ? 0.4 * size.height : 0);
  const double plot_y = svg_canvas::heading_height(heading) + 8;
  // An empty tournament counts as one box, so that the slot width below is never a division by
  // zero.
  const double boxes_shown = static_cast<double>(std::max<size_t>(n, 1));

  // The names slant down to the left from under their boxes: the first
  // one needs room left of the plot, all of them below it.
  const double axis_room = figure_margin + 18 + tick_label_width + 10;
  double room = 0, plot_x = 0, slot = 0, width = 0;
  bool numbered = false;
  size_t stride = 1;
  // Plain names are tried first. If the slots come out too narrow to name every box, a second pass
  // puts the rank in front and redoes the layout, since longer labels change room, plot_x and so
  // the slot itself. The last pass run leaves the values used below.
  for (const bool numbering : {false, true}) {
    numbered = numbering;
    room = std::min(widest_rank_label(names, numbered), max_label_share * wrap_width);
    // A label of length room hangs room * sine_45 below its start, so this keeps the names within
    // a quarter of the given height.
    if (size.given()) room = std::min(room, max_label_share * size.height / sine_45);
    plot_x = std::max(axis_room, figure_margin + room * sine_45 - 4);
    if (size.given()) {
      width = size.width;
    } else {
      double heading_width = 0;
      for (const std::string& line : heading.title_lines) {
        heading_width = std::max(heading_width, drawn_width(line, 16));
      }
      for (const std::string& line : heading.subtitle_lines) {
        heading_width = std::max(heading_width, drawn_width(line));
      }
      // Without a given size the figure is as wide as its heading or its boxes need, up to 680.
      // Three boxes ask for 3 * 56 = 168 pixels of plot; 25 would ask for 1400, so there the cap
      // wins and the slots shrink.
      width = std::min(default_width,
                       std::max(heading_width + 2 * figure_margin,
                                plot_x + default_slot * boxes_shown + figure_margin));
    }
    // The lower bound catches a given width too small for the labels, where the difference goes
    // negative.
    slot = std::clamp((width - plot_x - figure_margin) / boxes_shown, 0.0, max_slot);
    // Lines slanted by 45 degrees and started a slot apart lie slot * sine_45 from each other: 56
    // gives about 39.6 pixels, but 19 gives about 13.4, less than a label needs.
    stride = label_stride(slot * sine_45, min_label_pitch);
    if (stride == 1) break;
  }
  const double plot_width = slot * boxes_shown;
  const double below = name_gap + room * sine_45 + figure_margin;
  const double plot_height =
      size.given() ? std::max(0.0, size.height - plot_y - below) : default_plot_height;
  const double height = size.given() ? size.height : plot_y + plot_height + below;
  // The box reaches its full 30 pixels at a slot of about 54.5; in narrower slots it takes 55
  // percent, which leaves a gap between neighbours.
  const double box_width = std::min(max_box_width, 0.55 * slot);
  const double cap_width = std::min(max_cap_width, 0.3 * slot);

  const value_frame frame{plot_x, plot_y, plot_width, plot_height, axis.low, axis.high};
  const auto y_of = [&](double value) { return frame.y_of(value); };

  svg_canvas svg(width, height, heading);
  svg.value_axis(frame, axis.ticks, fitted_text("mean payoff per round", plot_height + 20),
                 plot_x - 10 - tick_label_width - 8);

  for (size_t k = 0; k < n; ++k) {
    const size_t entry = table[k].entry;
    std::vector<double> means = repetition_means_of(setup, results, entry);
    const double centre = plot_x + slot * (static_cast<double>(k) + 0.5);
    // An entry without repetition means gets no box but keeps its slot and its name.
    if (!means.empty()) {
      const box_summary box = box_of(means);
      const std::string colour = hex(looks[entry].colour);
      const double left = centre - box_width / 2;
      // The whisker is drawn in two pieces that stop at the box, because the half-transparent fill
      // would let a line behind it show through.
      svg.line(centre, y_of(box.upper_whisker), centre, y_of(box.third_quartile), figure_ink);
      svg.line(centre, y_of(box.first_quartile), centre, y_of(box.lower_whisker), figure_ink);
      svg.line(centre - cap_width / 2, y_of(box.upper_whisker), centre + cap_width / 2,
               y_of(box.upper_whisker), figure_ink);
      svg.line(centre - cap_width / 2, y_of(box.lower_whisker), centre + cap_width / 2,
               y_of(box.lower_whisker), figure_ink);
      svg.rect(left, y_of(box.third_quartile), box_width,
               y_of(box.first_quartile) - y_of(box.third_quartile), colour,
               "class=\"box\" fill-opacity=\"0.5\" stroke=\"" + std::string(figure_ink) + "\"");
      // Drawn after the box, so that the fill does not tint it.
      svg.line(left, y_of(box.median), left + box_width, y_of(box.median), figure_ink, 2);
      if (box.maximum > box.upper_whisker) svg.add(outlier(centre, y_of(box.maximum)));
      if (box.minimum < box.lower_whisker) svg.add(outlier(centre, y_of(box.minimum)));
      if (!std::isnan(table[k].mean)) {
        svg.add("<g class=\"mean\">" +
                marker_markup(looks[entry].variant, centre, y_of(table[k].mean),
                              std::min(4.5, 0.2 * slot), colour) +
                "</g>");
      }
    }
    // With a stride of 5, ranks 1, 6, 11, 16 and so on are named.
    if (k % stride == 0) {
      svg.text(centre + 4, plot_y + plot_height + name_gap,
               rank_label(k + 1, names[k], numbered, room), "end", label_font_size, "black",
               -45);
    }
  }
  return svg.finish();
}

}  // namespace dilemma
