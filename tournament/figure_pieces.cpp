/*
 * Measures and labels shared by the figures: the range one round can pay, an axis over it, and the
 * names of ranked entries. The axis and the label widths are measured in drawn pixels, so a figure
 * can reserve room for its texts before it places anything.
 */
#include "tournament/figure_pieces.h"

#include <algorithm>

#include "research/reports/svg_canvas.h"

namespace dilemma {

payoff_range payoff_range_of(const payoff_values& p) {
  return {std::min({p.reward, p.sucker, p.temptation, p.punishment}),
          std::max({p.reward, p.sucker, p.temptation, p.punishment})};
}

payoff_axis payoff_axis_of(const payoff_values& payoffs, int count) {
  const payoff_range range = payoff_range_of(payoffs);
  payoff_axis axis{range.low, range.high, {}};
  // Equal payoffs would leave an axis of no height: if all four are 3, it runs from 2.5 to 3.5.
  if (!(range.high > range.low)) {
    axis.low -= 0.5;
    axis.high += 0.5;
  }
  // Ticks are computed in floating point and may miss an end by a rounding error. The slack grows
  // with the axis, so an end tick is kept at any scale of payoffs.
  const double step_room = 1e-9 * (axis.high - axis.low);
  for (const double tick : axis_ticks(axis.low, axis.high, count)) {
    if (tick >= axis.low - step_room && tick <= axis.high + step_room) axis.ticks.push_back(tick);
  }
  for (const std::string& text : tick_texts(axis.ticks)) {
    axis.widest_tick = std::max(axis.widest_tick, drawn_width(text));
  }
  return axis;
}

std::vector<series_look> entry_looks(const run_setup& setup) {
  std::vector<std::string> names;
  for (const strategy_spec& entry : setup.entries) names.push_back(entry.name);
  return figure_looks(names);
}

std::string rank_label(size_t rank, const std::string& name, bool numbered, double room) {
  return fitted_text(numbered ? std::to_string(rank) + ". " + name : name, room);
}

// Pairs the widest name with the last rank, so the result can exceed every real label but leaves
// room for them.
double widest_rank_label(const std::vector<std::string>& names, bool numbered) {
  double widest = 0;
  for (const std::string& name : names) widest = std::max(widest, drawn_width(name));
  // The longest rank takes as many characters as the number of entries.
  if (numbered) widest += drawn_width(std::to_string(names.size()) + ". ");
  return widest;
}

}  // namespace dilemma
