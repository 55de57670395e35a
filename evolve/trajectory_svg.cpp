#include "evolve/trajectory_svg.h"

#include <algorithm>
#include <vector>

#include "evolve/report.h"
#include "research/reports/number_text.h"
#include "research/reports/svg_canvas.h"

namespace dilemma {

namespace {

constexpr double plot_width = 560;
constexpr double plot_height = 300;
constexpr double panel_gap = 70;

// Okabe and Ito's palette, told apart with every common colour-vision
// deficiency; entries past the eighth repeat it with dashes.
const char* const palette[] = {"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                               "#0072B2", "#D55E00", "#CC79A7", "#000000"};
constexpr size_t palette_size = sizeof palette / sizeof palette[0];

std::string colour_of(size_t entry) { return palette[entry % palette_size]; }
std::string dashes_of(size_t entry) {
  return entry < palette_size ? "" : " stroke-dasharray=\"6 3\"";
}

// The trajectory's rows to draw: every one, or max_plotted_points evenly
// spread from the first to the last.
std::vector<size_t> plotted_rows(size_t rows) {
  std::vector<size_t> picked;
  if (rows <= max_plotted_points) {
    for (size_t t = 0; t < rows; ++t) picked.push_back(t);
    return picked;
  }
  for (size_t k = 0; k < max_plotted_points; ++k) {
    picked.push_back((rows - 1) * k / (max_plotted_points - 1));
  }
  return picked;
}

}  // namespace

std::string format_trajectory_svg(const evolution& run) {
  const auto& entries = run.options.common.setup.entries;
  const bool moran = run.options.model == evolve_model::moran;
  const bool fixation_panel = moran && run.moran && run.moran->runs > 1;
  const std::vector<std::string> subtitle = settings_lines(run.options);
  std::string title = "Shares of the population, generation by generation";
  if (moran) title = "Moran process: shares of the population in run 1";
  if (run.spatial) {
    title = run.options.runs > 1 ? "Shares of the lattice in run 1, generation by generation"
                                 : "Shares of the lattice, generation by generation";
  }
  const double legend_width = 30 + widest_name(entries);
  const double plot_x = figure_margin + 18 + 40;
  const double plot_y = svg_canvas::heading_height(subtitle.size()) + 10;
  double width = plot_x + plot_width + 20 + legend_width + figure_margin;
  width = std::max(width, svg_canvas::heading_width(title, subtitle));
  const double second_y = plot_y + plot_height + panel_gap;
  double height = plot_y + plot_height + 40 + figure_margin;
  if (fixation_panel) height = second_y + plot_height + 40 + 20 + figure_margin;

  svg_canvas svg(width, height, title, subtitle);
  const double last = static_cast<double>(std::max<uint64_t>(run.trajectory_end, 1));
  const std::vector<double> x_ticks = axis_ticks(0, last, 6);
  const double x_high = x_ticks.back();
  const auto x_of = [&](double t) { return plot_x + plot_width * t / x_high; };
  // Shares 0 to 1 upwards in each panel, generations along.
  const value_frame shares{plot_x, plot_y, plot_width, plot_height, 0, 1};
  const value_frame fixations{plot_x, second_y, plot_width, plot_height, 0, 1};
  const std::vector<double> share_ticks = axis_ticks(0, 1, 5);
  svg.value_axis(shares, share_ticks, "share of the population", figure_margin + 8);
  for (const double tick : x_ticks) {
    const double x = x_of(tick);
    svg.line(x, plot_y + plot_height, x, plot_y + plot_height + 4, figure_ink);
    svg.text(x, plot_y + plot_height + 17, six_digit_text(tick), "middle");
  }
  svg.text(plot_x + plot_width / 2, plot_y + plot_height + 34, moran ? "step" : "generation",
           "middle");

  const std::vector<size_t> rows = plotted_rows(run.trajectory.size());
  for (size_t e = 0; e < entries.size(); ++e) {
    std::string points;
    for (const size_t t : rows) {
      if (!points.empty()) points += ' ';
      points += coordinate(x_of(static_cast<double>(run.time_of_row(t))));
      points += ',';
      points += coordinate(shares.y_of(run.trajectory[t][e]));
    }
    svg.add("<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour_of(e) +
            "\" stroke-width=\"2\"" + dashes_of(e) + "/>");
    // The legend, top to bottom in entry order.
    const double y = plot_y + 10 + 20 * static_cast<double>(e);
    const double x = plot_x + plot_width + 20;
    svg.add("<line x1=\"" + coordinate(x) + "\" y1=\"" + coordinate(y) + "\" x2=\"" +
            coordinate(x + 22) + "\" y2=\"" + coordinate(y) + "\" stroke=\"" + colour_of(e) +
            "\" stroke-width=\"3\"" + dashes_of(e) + "/>");
    svg.text(x + 28, y + 4, entries[e].name, "start");
  }

  if (fixation_panel) {
    const moran_summary& summary = *run.moran;
    svg.text(plot_x, second_y - 14,
             "Fixation probability over " + std::to_string(summary.runs) +
                 " runs, with 95% Wilson intervals",
             "start", 14);
    svg.value_axis(fixations, share_ticks, "fixation probability", figure_margin + 8);
    const double slot = plot_width / static_cast<double>(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
      const double x = plot_x + slot * (static_cast<double>(e) + 0.5);
      const double low = fixations.y_of(summary.wilson[e].low);
      const double high = fixations.y_of(summary.wilson[e].high);
      svg.line(x, low, x, high, figure_ink, 1.5);
      svg.line(x - 6, low, x + 6, low, figure_ink, 1.5);
      svg.line(x - 6, high, x + 6, high, figure_ink, 1.5);
      svg.add("<circle cx=\"" + coordinate(x) + "\" cy=\"" +
              coordinate(fixations.y_of(summary.probability[e])) + "\" r=\"5\" fill=\"" +
              colour_of(e) + "\" stroke=\"" + figure_ink + "\"/>");
      svg.text(x, second_y + plot_height + 17, entries[e].name, "middle");
    }
  }
  return svg.finish();
}

}  // namespace dilemma
