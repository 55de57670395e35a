/*
 * Draws the matrix of mean payoffs as coloured cells, with names along two sides and a colour bar.
 * format_svg ranks the entries, measures the bar's values and passes the texts to place, which
 * fixes the layout before the canvas is made, since the canvas needs the final size. Labels, cells
 * and bar then read that layout without changing it. Smaller matrices are drawn cell by cell and
 * larger ones by draw_blocks; both take colours from the same payoff range and scale as the bar,
 * so they can be read against it.
 */
#include "tournament/heatmap_svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "research/reports/number_text.h"
#include "tournament/figure_pieces.h"
#include "tournament/run_description.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr double default_width = 680;
constexpr double max_cell = 46;
constexpr double cell_font_size = 11;
constexpr double label_gap = 8;
constexpr double bar_gap = 16;
constexpr double bar_width = 16;
constexpr double min_bar_height = 160;
// Room left of the bar's values for the caption read downwards.
constexpr double caption_room = 26;
constexpr double footnote_height = 20;
constexpr double max_label_share = 0.25;
constexpr size_t max_numbered_entries = 25;
constexpr size_t max_cell_rects = 150;
constexpr int colour_levels = 64;
constexpr double min_block = 2;
const char* const unplayed_grey = "#d9d9d9";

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

// Where everything goes.
struct layout {
  double width = 0, height = 0;
  heading_lines heading;
  double room = 0;        // the width of a name's label
  bool numbered = false;  // labels lead with the rank
  size_t stride = 1;      // every how many rows and columns a label goes
  double cell = 0, grid_x = 0, grid_y = 0, bar_height = 0;
};

// Works from the outside in: heading, label room, the grid's corner, then the cell size from what
// is left. Without a given size the figure is afterwards shrunk around the result. Tick labels and
// names must be measured beforehand, as their widths decide how much the grid gets.
layout place(const std::vector<std::string>& names, double tick_label_width,
             const std::string& title, const std::vector<std::string>& subtitle,
             figure_size size, bool footnote) {
  const size_t n = names.size();
  layout at;
  const double width = size.given() ? size.width : default_width;
  at.heading = fit_heading(title, subtitle, width, size.given() ? 0.4 * size.height : 0);
  const double heading_height = svg_canvas::heading_height(at.heading);
  const double bottom = figure_margin + (footnote ? footnote_height : 0);
  // Everything right of the grid, in the order it is drawn: gap, bar, tick and space, value,
  // caption, margin. format_svg places these pieces with the same constants, so a change there
  // needs one here.
  const double right_part =
      bar_gap + bar_width + 6 + tick_label_width + caption_room + figure_margin;
  double grid = 0;
  // The second pass runs when plain names would be too close to label every row. Adding ranks
  // widens the labels, which moves the grid and can shrink the cells, so everything that depends
  // on them is computed again.
  for (const bool numbered : {false, true}) {
    at.numbered = numbered;
    at.room = std::min(widest_rank_label(names, numbered), max_label_share * width);
    // The slanted column labels take no more than a quarter of the height.
    if (size.given()) at.room = std::min(at.room, max_label_share * size.height / sine_45);
    // Column labels slant up to the right as far as they reach up.
    const double slant = at.room * sine_45 + 4;
    at.grid_x = figure_margin + at.room + label_gap;
    at.grid_y = heading_height + slant + label_gap;
    // Two things compete for the right side: the colour bar, and the last column's slanted name,
    // which reaches as far right as it reaches up. The tighter limit wins.
    grid = std::min(width - at.grid_x - right_part, width - figure_margin - at.grid_x - slant);
    if (size.given()) grid = std::min(grid, size.height - at.grid_y - bottom);
    grid = std::max(grid, 0.0);
    // Few entries stop at 46 pixels a cell and leave space over, so the grid is measured again
    // from the cell below: 5 entries in 460 pixels use 230, while 100 use it all at 4.6 each.
    at.cell = n > 0 ? std::min(max_cell, grid / static_cast<double>(n)) : max_cell;
    grid = at.cell * static_cast<double>(n);
    // The slanted column names are the tighter case, as their lines lie closer than the rows do. A
    // cell of 20 pixels puts them about 14.1 apart, just enough; 19 gives about 13.4, too little.
    // Rows use the same stride.
    at.stride = label_stride(at.cell * sine_45, min_label_pitch);
    if (at.stride == 1) break;
  }
  if (size.given()) {
    at.width = size.width;
    at.height = size.height;
    // The bar may be taller than a small grid to keep its values apart, but the 160 pixels it aims
    // for give way to the height that is left.
    at.bar_height = std::max(grid, std::min(min_bar_height, size.height - at.grid_y - bottom));
    return at;
  }
  at.bar_height = std::max(grid, min_bar_height);
  double heading_width = 0;
  for (const std::string& line : at.heading.title_lines) {
    heading_width = std::max(heading_width, drawn_width(line, 16));
  }
  for (const std::string& line : at.heading.subtitle_lines) {
    heading_width = std::max(heading_width, drawn_width(line));
  }
  // The figure must hold the widest of three things: grid with bar, grid with the last slanted
  // name, and heading. The cap at 680 is the width the heading was already fitted to.
  at.width = std::min(width, std::max({at.grid_x + grid + right_part,
                                       at.grid_x + grid + at.room * sine_45 + 4 + figure_margin,
                                       heading_width + 2 * figure_margin}));
  at.height = at.grid_y + at.bar_height + bottom;
  return at;
}

// The mean payoffs as rects of one colour level per run of blocks along a
// row: blocks of `block` by `block` cells (the last ones smaller), each the
// mean of its played cells.
void draw_blocks(svg_canvas& svg, const layout& at, const run_setup& setup,
                 const round_robin_results& results, const std::vector<standing>& table) {
  const size_t n = table.size();
  const payoff_range payoffs = payoff_range_of(setup.payoffs);
  // The fewest cells that reach 2 pixels: cells of 1.5 pixels go in blocks of 2 by 2, cells of 0.5
  // in blocks of 4 by 4, and cells of 2 or more stay single.
  const size_t block = std::max<size_t>(1, static_cast<size_t>(std::ceil(min_block / at.cell)));
  // Averages a block's played cells with equal weight and rounds to a level from 0 to 63; a share
  // of 0.5 gives 31.5, so level 32. Returns -1 when no cell was played. A block that merely
  // touches the unplayed diagonal takes its colour from its other cells.
  const auto level_of = [&](size_t first_row, size_t first_column) {
    double sum = 0;
    size_t played = 0;
    for (size_t row = first_row; row < std::min(n, first_row + block); ++row) {
      for (size_t column = first_column; column < std::min(n, first_column + block); ++column) {
        const size_t a = table[row].entry;
        const size_t b = table[column].entry;
        if (!is_played(setup, a, b)) continue;
        sum += mean_payoff(results, a, b);
        ++played;
      }
    }
    if (played == 0) return -1;
    // A mean can leave the payoff range by a rounding error, and the clamp keeps the level within
    // the scale.
    const double share = std::clamp(payoffs.share(sum / static_cast<double>(played)), 0.0, 1.0);
    return static_cast<int>(std::lround(share * (colour_levels - 1)));
  };
  // The last block may reach past the matrix, so its edge is cut back to column n.
  const auto x_of = [&](size_t column) {
    return at.grid_x + at.cell * static_cast<double>(std::min(column, n));
  };
  for (size_t row = 0; row < n; row += block) {
    const double y = at.grid_y + at.cell * static_cast<double>(row);
    const double height = at.cell * static_cast<double>(std::min(block, n - row));
    size_t run_start = 0;
    int run_level = level_of(row, 0);
    // Goes one block past the end, where level -2 differs from every real level and from -1 and so
    // forces the last run out. With 151 entries and blocks of 2 the columns end at 150 and 152,
    // and the step at 152 draws the final run.
    for (size_t column = block; column <= n + block - 1; column += block) {
      const int level = column < n ? level_of(row, column) : -2;
      if (level == run_level) continue;
      const std::string fill =
          run_level < 0 ? unplayed_grey
                        : hex(viridis(static_cast<double>(run_level) / (colour_levels - 1)));
      // Crisp edges stop neighbouring rects from blending into faint seams where their borders
      // fall between pixels.
      svg.rect(x_of(run_start), y, x_of(column) - x_of(run_start), height, fill,
               "class=\"run\" shape-rendering=\"crispEdges\"");
      run_start = column;
      run_level = level;
    }
  }
}

}  // namespace

std::string format_svg(const run_setup& setup, const round_robin_results& results,
                       figure_size size) {
  const std::vector<standing> table = rank_entries(setup, results);
  const size_t n = table.size();
  const payoff_range payoffs = payoff_range_of(setup.payoffs);
  std::vector<std::string> names;
  for (const standing& s : table) names.push_back(setup.entries[s.entry].name);

  std::vector<double> ticks;
  // When all payoffs are equal there is no range to divide, and the bar gets that one value, which
  // share places at its middle.
  if (payoffs.high > payoffs.low) {
    for (double tick : axis_ticks(payoffs.low, payoffs.high, 5)) {
      if (tick >= payoffs.low - 1e-9 && tick <= payoffs.high + 1e-9) ticks.push_back(tick);
    }
  } else {
    ticks.push_back(payoffs.low);
  }
  const std::vector<std::string> tick_labels = tick_texts(ticks);
  double tick_label_width = 0;
  for (const std::string& text : tick_labels) {
    tick_label_width = std::max(tick_label_width, drawn_width(text));
  }

  // Told to place so that it reserves the line at the bottom; the text itself is drawn last, and
  // only in this case.
  const bool footnote = !setup.self_play;
  const layout at = place(names, tick_label_width, "Mean payoff per round, row against column",
                          {size_line(setup, results), rules_line(setup),
                           "rows and columns in rank order, best first"},
                          size, footnote);
  svg_canvas svg(at.width, at.height, at.heading);
  svg.add(gradient_definition());

  for (size_t k = 0; k < n; k += at.stride) {
    const std::string label = rank_label(k + 1, names[k], at.numbered, at.room);
    const double middle = at.cell * (static_cast<double>(k) + 0.5);
    // The y of SVG text is its baseline, so 4 pixels more set the name about level with the middle
    // of its row.
    svg.text(at.grid_x - label_gap, at.grid_y + middle + 4, label, "end");
    svg.text(at.grid_x + middle, at.grid_y - label_gap, label, "start", label_font_size, "black",
             -45);
    // When some names are left out, a short mark ties each one shown to its own row and column.
    if (at.stride > 1) {
      svg.line(at.grid_x - 5, at.grid_y + middle, at.grid_x, at.grid_y + middle, figure_ink);
      svg.line(at.grid_x + middle, at.grid_y - 5, at.grid_x + middle, at.grid_y, figure_ink);
    }
  }

  if (n > max_cell_rects) {
    draw_blocks(svg, at, setup, results, table);
  } else {
    // Values are shown in every played cell or in none, so the widest is found before any cell is
    // drawn. One text too wide for its cell, with 2 pixels to spare on either side, turns them all
    // off.
    double widest_value = 0;
    for (size_t row = 0; row < n; ++row) {
      for (size_t column = 0; column < n; ++column) {
        if (!is_played(setup, table[row].entry, table[column].entry)) continue;
        const std::string text = fixed_text(mean_payoff(results, table[row].entry, table[column].entry), 2);
        widest_value = std::max(widest_value, drawn_width(text, cell_font_size));
      }
    }
    const bool numbers =
        n <= max_numbered_entries && at.stride == 1 && widest_value + 4 <= at.cell;
    // White lines part the cells while there is room for them.
    const std::string cell_look = at.cell >= 12 ? "class=\"cell\" stroke=\"white\""
                                                : "class=\"cell\" shape-rendering=\"crispEdges\"";
    for (size_t row = 0; row < n; ++row) {
      for (size_t column = 0; column < n; ++column) {
        const size_t a = table[row].entry;
        const size_t b = table[column].entry;
        const double x = at.grid_x + at.cell * static_cast<double>(column);
        const double y = at.grid_y + at.cell * static_cast<double>(row);
        if (!is_played(setup, a, b)) {
          svg.rect(x, y, at.cell, at.cell, unplayed_grey, cell_look);
          continue;
        }
        const double mean = mean_payoff(results, a, b);
        const rgb colour = viridis(payoffs.share(mean));
        svg.rect(x, y, at.cell, at.cell, hex(colour), cell_look);
        if (numbers) {
          svg.text(x + at.cell / 2, y + at.cell / 2 + 4, fixed_text(mean, 2), "middle",
                   cell_font_size, text_colour_on(colour));
        }
      }
    }
  }

  // The colour bar, lowest payoff at the bottom, with its values.
  const double grid_size = at.cell * static_cast<double>(n);
  // The bar starts level with the top of the grid and can end below it, since its height has a
  // minimum of its own.
  const double bar_x = at.grid_x + grid_size + bar_gap;
  const std::string bar_top = coordinate(at.grid_y);
  // A path rather than a rect, which leaves the matrix cells or runs as the figure's only rects.
  svg.add("<path d=\"M" + coordinate(bar_x) + " " + bar_top + "h" + coordinate(bar_width) +
          "v" + coordinate(at.bar_height) + "h-" + coordinate(bar_width) +
          "Z\" fill=\"url(#payoff-scale)\" stroke=\"#444444\" stroke-width=\"0.5\"/>");
  // The y axis points down, so the share is turned round: with payoffs from 0 to 5 and a bar of
  // 160 pixels, 3 has share 0.6 and sits 64 pixels below the top.
  for (size_t k = 0; k < ticks.size(); ++k) {
    const double y = at.grid_y + at.bar_height * (1 - payoffs.share(ticks[k]));
    svg.line(bar_x + bar_width, y, bar_x + bar_width + 4, y, "#444444");
    svg.text(bar_x + bar_width + 6, y + 4, tick_labels[k], "start");
  }
  const double caption_x = bar_x + bar_width + 6 + tick_label_width + 12;
  // Turned by 90 degrees to read downwards, so its length is limited by the bar's height; the 20
  // extra pixels let it overhang by 10 at either end.
  svg.text(caption_x, at.grid_y + at.bar_height / 2,
           fitted_text("payoff per round", at.bar_height + 20), "middle", label_font_size,
           "black", 90);
  if (footnote) {
    svg.text(figure_margin, at.height - figure_margin,
             fitted_text("grey: not played (self-play left out)", at.width - 2 * figure_margin),
             "start", label_font_size, "#444444");
  }
  return svg.finish();
}

}  // namespace dilemma
