/*
 * Turns a finished evolution into SVG text. A plan comes first, with the named entries, their
 * looks, the legend texts and the panel's points, because the margins and plot sizes depend on how
 * wide those texts are. The layout then fixes the canvas, and the shares and times are mapped onto
 * it. A figure that still exceeds the asked size is shrunk at the end by rewriting its outer width
 * and height. Entries are addressed by their index in the setup, so the plan's per-entry vectors
 * have a slot for each one.
 */
#include "evolve/trajectory_svg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "evolve/estimate_panel.h"
#include "evolve/report.h"
#include "research/reports/number_text.h"
#include "research/reports/strategy_looks.h"

namespace dilemma {

namespace {

constexpr double natural_plot_width = 560;
constexpr double natural_plot_height = 300;
// An asked size shrinks the plots no further than these two minimums; beyond that the whole figure
// is scaled instead.
constexpr double min_plot_width = 160;
constexpr double min_plot_height = 110;
constexpr double panel_gap = 70;
constexpr double legend_row = 20;
constexpr double axis_depth = 40;  // tick values and the axis name below a plot
constexpr const char* others_grey = "#b8b8b8";
constexpr const char* share_axis = "share of the population";
// Lines of unnamed entries keep fewer points: there may be hundreds.
constexpr size_t max_other_points = 250;

// `count` of a trajectory's rows evenly from the first to the last.
std::vector<size_t> plotted_rows(size_t rows, size_t most) {
  std::vector<size_t> picked;
  if (rows <= most) {
    for (size_t t = 0; t < rows; ++t) picked.push_back(t);
    return picked;
  }
  // With 2001 rows and `most` 1000, k = 1 picks row 2 and k = 999 picks row 2000, the last. As
  // rows exceeds `most` here, no row is picked twice. `most` must be at least 2, or the divisor is
  // zero.
  for (size_t k = 0; k < most; ++k) picked.push_back((rows - 1) * k / (most - 1));
  return picked;
}

std::string polyline(const std::string& points, const std::string& stroke, double width,
                     const std::string& dashes, const std::string& extra = "") {
  // `extra` is pasted straight after the other attributes, so it must begin with a space.
  return "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + stroke +
         "\" stroke-width=\"" + coordinate(width) + "\"" +
         (dashes.empty() ? "" : " stroke-dasharray=\"" + dashes + "\"") + extra + "/>";
}

// What the figure draws, worked out before its size.
struct figure_plan {
  std::vector<size_t> named;          // the legend's entries, in its order
  std::vector<char> is_named;         // per entry
  std::vector<series_look> looks;     // per entry (named and panel ones)
  std::vector<estimate_point> panel;  // the Moran panel's points, if any
  std::optional<reference_line> reference;
  std::string panel_title, panel_axis;
  estimate_axis panel_scale;
  size_t panel_left_out = 0;          // entries the panel leaves out
  std::vector<std::string> legend_texts;
};

// The entries' final shares: the mean over the runs when there is one.
std::vector<double> final_shares(const evolution& run) {
  // A band without any rows falls back to the last state of run 1.
  if (run.band && !run.band->mean.empty()) return run.band->mean.back();
  return run.trajectory.back();
}

figure_plan plan_of(const evolution& run) {
  const auto& entries = run.options.common.setup.entries;
  const size_t n = entries.size();
  figure_plan plan;
  plan.named = legend_choice(final_shares(run));
  plan.is_named.assign(n, 0);
  for (const size_t e : plan.named) plan.is_named[e] = 1;

  // The panel's entries: every one, or the heaviest when there are many.
  std::vector<size_t> panel_entries;
  std::vector<double> estimates;
  const bool moran = run.options.model == evolve_model::moran && run.moran;
  // One run without mutation gets no panel, since a fixation frequency over a single run could
  // only be 0 or 1.
  if (moran && (run.moran->mutating || run.moran->runs > 1)) {
    const moran_summary& summary = *run.moran;
    estimates = summary.mutating ? summary.mean_shares : summary.probability;
    panel_entries = legend_choice(estimates);
    // Up to legend_limit + 1 entries, the panel shows them all in setup order, replacing the
    // choice just made.
    if (n <= legend_limit + 1) {
      panel_entries.clear();
      for (size_t e = 0; e < n; ++e) panel_entries.push_back(e);
    }
    plan.panel_left_out = n - panel_entries.size();
  }

  // Looks over the legend's names, then the panel's others.
  std::vector<size_t> order = plan.named;
  // Skipping the entries already named keeps each one in `order` once, so an entry shown in both
  // the legend and the panel has the same look in both.
  for (const size_t e : panel_entries) {
    if (!plan.is_named[e]) order.push_back(e);
  }
  std::vector<std::string> names;
  for (const size_t e : order) names.push_back(entries[e].name);
  const std::vector<series_look> looks = figure_looks(names);
  plan.looks.assign(n, series_look{});
  // looks[k] belongs to order[k], so it is scattered back to the entry's own index. Entries in
  // neither list keep a default look, and their lines are drawn in grey.
  for (size_t k = 0; k < order.size(); ++k) plan.looks[order[k]] = looks[k];

  for (const size_t e : plan.named) plan.legend_texts.push_back(entries[e].name);
  // This text must stay last: the legend loop recognises it by its index, plan.named.size().
  if (plan.named.size() < n) {
    plan.legend_texts.push_back("others (" + std::to_string(n - plan.named.size()) + ")");
  }

  if (!panel_entries.empty()) {
    const moran_summary& summary = *run.moran;
    const std::string runs = std::to_string(summary.runs) + (summary.runs == 1 ? " run" : " runs");
    for (const size_t e : panel_entries) {
      estimate_point point{entries[e].name, estimates[e], 0, 0, plan.looks[e]};
      const interval range = summary.mutating ? summary.mean_share_interval[e] : summary.wilson[e];
      point.low = range.low;
      point.high = range.high;
      plan.panel.push_back(point);
    }
    if (summary.mutating) {
      plan.panel_title = "Time-averaged share over " + runs +
                         (summary.runs > 1 ? ", with 95% intervals" : " (no interval)");
      plan.panel_axis = "time-averaged share";
    } else {
      uint64_t population = 0;
      // A neutral mutant starting as one individual takes over a population of N with probability
      // 1/N. Starting counts of 60 and 40 make N 100 and put the reference line at 0.01.
      for (const uint32_t count : run.options.counts) population += count;
      const double neutral = 1.0 / static_cast<double>(population);
      plan.reference =
          reference_line{neutral, "neutral 1/N = " + six_digit_text(neutral)};
      plan.panel_title = "Fixation probability over " + runs + ", with 95% Wilson intervals";
      plan.panel_axis = "fixation probability";
    }
    // The scale is chosen from the points and the reference line, so both must be complete by now.
    // The title's suffixes follow because one of them depends on the scale.
    plan.panel_scale = choose_estimate_axis(plan.panel, plan.reference);
    if (plan.panel_scale.logarithmic) plan.panel_title += ", log scale";
    if (plan.panel_left_out > 0) {
      plan.panel_title += " (the " + std::to_string(panel_entries.size()) + " largest of " +
                          std::to_string(n) + ")";
    }
  }
  return plan;
}

std::string figure_title(const evolution& run) {
  const bool moran = run.options.model == evolve_model::moran;
  // The band is tested first, so a run that has one gets the mean's title whatever its model.
  if (run.band) {
    const std::string mean = "mean over " + std::to_string(run.band->runs) +
                             " runs (95% band), run 1 faint";
    return moran ? "Moran process: share of the population, " + mean
                 : "Shares of the population, " + mean;
  }
  if (moran) return "Moran process: shares of the population in run 1";
  if (run.spatial) {
    return run.options.runs > 1 ? "Shares of the lattice in run 1, generation by generation"
                                : "Shares of the lattice, generation by generation";
  }
  return "Shares of the population, generation by generation";
}

// Scales a finished figure of its own size into `size`, keeping its viewBox.
std::string scaled_into(const std::string& svg, double width, double height, figure_size size) {
  // This must match the canvas's own size attributes character for character, rounding up
  // included. If it is not found, the figure is returned at its own size.
  const std::string own = "width=\"" + coordinate(std::ceil(width)) + "\" height=\"" +
                          coordinate(std::ceil(height)) + "\"";
  const std::string wanted = "width=\"" + coordinate(std::round(size.width)) + "\" height=\"" +
                             coordinate(std::round(size.height)) + "\"";
  std::string out = svg;
  const size_t at = out.find(own);
  if (at != std::string::npos) out.replace(at, own.size(), wanted);
  return out;
}

}  // namespace

std::string format_trajectory_svg(const evolution& run, figure_size size) {
  const auto& entries = run.options.common.setup.entries;
  const size_t n = entries.size();
  const bool moran = run.options.model == evolve_model::moran;
  const figure_plan plan = plan_of(run);
  const bool has_panel = !plan.panel.empty();
  const std::vector<std::string> subtitle = settings_lines(run.options);
  const std::string title = figure_title(run);

  double legend_width = 30;
  for (const std::string& text : plan.legend_texts) {
    // A legend text starts 28 to the right of its line sample's left end; 30 leaves a little more
    // than that.
    legend_width = std::max(legend_width, 30 + text_width(text));
  }
  const double legend_height = 10 + legend_row * static_cast<double>(plan.legend_texts.size());
  // Room at the left for the axis and for the panel's first name, slanted.
  double plot_x = figure_margin + 18 + 48;
  if (has_panel) plot_x = std::max(plot_x, estimate_names_depth(plan.panel) - 14 + figure_margin);
  const double plot_y = svg_canvas::heading_height(subtitle.size()) + 10;
  const double names_depth = has_panel ? estimate_names_depth(plan.panel) : 0;
  const double panel_fixed = has_panel ? panel_gap + names_depth + figure_margin : 0;
  // The 20 is the gap between the plot and the legend, and must match the one in legend_x.
  const double beside = 20 + legend_width + figure_margin;

  // The plots' size: the natural one, or what the asked size leaves.
  double plot_width = natural_plot_width, plot_height = natural_plot_height;
  if (size.given()) {
    // Never shorter than the axis names read upwards beside them.
    // and the legend beside the top one.
    double lowest = std::max({min_plot_height, text_width(share_axis) + 10, legend_height - 10});
    if (has_panel) lowest = std::max(lowest, text_width(plan.panel_axis) + 10);
    plot_width = std::max(min_plot_width, size.width - plot_x - beside);
    // With a panel, axis_depth is not added: the top plot's tick values and axis name take 40 of
    // the 70 that panel_gap already reserves.
    const double fixed = plot_y + (has_panel ? panel_fixed : axis_depth + figure_margin);
    // Two plots share what is left: of a height of 500 with 200 fixed, one plot gets 300, or two
    // get 150 each. When `lowest` is more than that, the figure outgrows the asked size and is
    // scaled at the end.
    plot_height = std::max(lowest, (size.height - fixed) / (has_panel ? 2 : 1));
  }
  double width = std::max(plot_x + plot_width + beside, svg_canvas::heading_width(title, subtitle));
  if (has_panel) width = std::max(width, plot_x + text_width(plan.panel_title, 14) + figure_margin);
  // The second panel below the legend too.
  const double second_y = std::max(plot_y + plot_height, plot_y + legend_height) + panel_gap;
  double height = plot_y + plot_height + axis_depth + figure_margin;
  if (has_panel) height = second_y + plot_height + names_depth + figure_margin;
  height = std::max(height, plot_y + legend_height + figure_margin);
  // An asked size the figure fits in is taken whole.
  if (size.given()) {
    width = std::max(width, size.width);
    height = std::max(height, size.height);
  }

  svg_canvas svg(width, height, title, subtitle);
  // At least 1, so that a run of no steps still has a time axis with some length for x_of to
  // divide by.
  double last = static_cast<double>(std::max<uint64_t>(run.trajectory_end, 1));
  if (run.band && !run.band->times.empty()) {
    // The band's times may go past the end of run 1, and the axis has to cover both.
    last = std::max(last, static_cast<double>(run.band->times.back()));
  }
  const std::vector<double> x_ticks = axis_ticks(0, last, plot_width < 300 ? 4 : 6);
  // The axis ends at its last tick rather than at `last`, so that x_of puts that tick on the
  // plot's right edge and time x_high / 2 in the middle.
  const double x_high = x_ticks.back();
  const auto x_of = [&](double t) { return plot_x + plot_width * t / x_high; };
  const value_frame shares{plot_x, plot_y, plot_width, plot_height, 0, 1};
  svg.value_axis(shares, axis_ticks(0, 1, 5), share_axis, figure_margin + 8);
  for (const double tick : x_ticks) {
    const double x = x_of(tick);
    svg.line(x, plot_y + plot_height, x, plot_y + plot_height + 4, figure_ink);
    svg.text(x, plot_y + plot_height + 17, six_digit_text(tick), "middle");
  }
  svg.text(plot_x + plot_width / 2, plot_y + plot_height + 34, moran ? "step" : "generation",
           "middle");

  // A line through the trajectory's rows, or through the band's times.
  const auto trajectory_points = [&](size_t e, size_t most) {
    std::string points;
    // A row's index is not its time once the trajectory has been thinned, so time_of_row()
    // converts it.
    for (const size_t t : plotted_rows(run.trajectory.size(), most)) {
      if (!points.empty()) points += ' ';
      points += coordinate(x_of(static_cast<double>(run.time_of_row(t)))) + ',' +
                coordinate(shares.y_of(run.trajectory[t][e]));
    }
    return points;
  };
  const auto band_points = [&](const std::vector<std::vector<double>>& values, size_t e,
                               bool backwards) {
    std::string points;
    const size_t count = run.band->times.size();
    for (size_t k = 0; k < count; ++k) {
      const size_t at = backwards ? count - 1 - k : k;
      if (!points.empty()) points += ' ';
      points += coordinate(x_of(static_cast<double>(run.band->times[at]))) + ',' +
                coordinate(shares.y_of(values[at][e]));
    }
    return points;
  };

  // The unnamed entries first, under the rest.
  for (size_t e = 0; e < n; ++e) {
    if (plan.is_named[e]) continue;
    // Only run 1's trajectory is cut to max_other_points; a band's mean is drawn through all its
    // times.
    svg.add(polyline(run.band ? band_points(run.band->mean, e, false)
                              : trajectory_points(e, max_other_points),
                     others_grey, 0.8, ""));
  }
  for (const size_t e : plan.named) {
    const std::string colour = hex(plan.looks[e].colour);
    const std::string dashes = dash_pattern(plan.looks[e].variant);
    if (run.band) {
      // The upper edge runs left to right and the lower one back from right to left, so the
      // outline closes around the band. With both edges in the same direction it would cross
      // itself.
      svg.add("<polygon points=\"" + band_points(run.band->high, e, false) + ' ' +
              band_points(run.band->low, e, true) + "\" fill=\"" + colour +
              "\" fill-opacity=\"0.2\" stroke=\"none\"/>");
      // SVG paints later elements over earlier ones, so run 1's faint line lies on the band and
      // the mean, added next, lies over both.
      svg.add(polyline(trajectory_points(e, max_plotted_points), colour, 0.8, dashes,
                       " stroke-opacity=\"0.45\""));
      svg.add(polyline(band_points(run.band->mean, e, false), colour, 2, dashes));
    } else {
      svg.add(polyline(trajectory_points(e, max_plotted_points), colour, 2, dashes));
    }
  }

  // The legend, beside the plot, top to bottom.
  const double legend_x = plot_x + plot_width + 20;
  for (size_t k = 0; k < plan.legend_texts.size(); ++k) {
    const double y = plot_y + 10 + legend_row * static_cast<double>(k);
    const bool others = k == plan.named.size();
    // `others` is tested before plan.named[k] is read, because k is then one past the end of that
    // list.
    const std::string colour = others ? others_grey : hex(plan.looks[plan.named[k]].colour);
    const std::string dashes = others ? "" : dash_pattern(plan.looks[plan.named[k]].variant);
    svg.add("<line x1=\"" + coordinate(legend_x) + "\" y1=\"" + coordinate(y) + "\" x2=\"" +
            coordinate(legend_x + 22) + "\" y2=\"" + coordinate(y) + "\" stroke=\"" + colour +
            "\" stroke-width=\"3\"" +
            (dashes.empty() ? "" : " stroke-dasharray=\"" + dashes + "\"") + "/>");
    svg.text(legend_x + 28, y + 4, plan.legend_texts[k], "start", label_font_size,
             others ? "#666666" : "black");
  }

  if (has_panel) {
    svg.text(plot_x, second_y - 14, plan.panel_title, "start", 14);
    const value_frame panel{plot_x, second_y, plot_width, plot_height, 0, 1};
    draw_estimate_panel(svg, panel, plan.panel, plan.panel_scale, plan.reference,
                        plan.panel_axis, figure_margin + 8);
  }
  const std::string figure = svg.finish();
  // Taken when even the smallest plots did not fit. If 800 x 750 is needed and 800 x 600 asked,
  // the outer height becomes 600 while the viewBox stays 750 high, so a viewer shrinks the whole
  // drawing, texts included.
  if (size.given() && (width > size.width || height > size.height)) {
    return scaled_into(figure, width, height, size);
  }
  return figure;
}

}  // namespace dilemma
