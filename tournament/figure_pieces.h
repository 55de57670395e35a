#ifndef DILEMMA_TOURNAMENT_FIGURE_PIECES_H_
#define DILEMMA_TOURNAMENT_FIGURE_PIECES_H_

// What the tournament's figures share: the payoff range their values lie
// in, and the labels of entries in rank order.

#include <cstddef>
#include <string>
#include <vector>

#include "research/reports/strategy_looks.h"
#include "research/setup/run_setup.h"

namespace dilemma {

// What one round can pay, least to most: the smallest and the largest of
// R, S, T, P. Every mean payoff per round lies in it.
struct payoff_range {
  double low = 0, high = 0;
  // Where `value` lies, 0 at low and 1 at high; 0.5 when the range is a point.
  double share(double value) const { return high > low ? (value - low) / (high - low) : 0.5; }
};
payoff_range payoff_range_of(const payoff_values& payoffs);

// The value axis of mean payoffs per round: from the least to the most a
// round pays (half a unit more either way when they are equal), with
// about `count` round values within it, and the drawn width of the
// widest of their texts.
struct payoff_axis {
  double low = 0, high = 1;
  std::vector<double> ticks;
  double widest_tick = 0;
};
payoff_axis payoff_axis_of(const payoff_values& payoffs, int count);

// Each entry's look, in the entries' order: its name's colour, and a
// variant when an earlier entry's name has the same colour. Kept to the
// entries' order so that a name looks the same whatever its rank.
std::vector<series_look> entry_looks(const run_setup& setup);

// The least distance between two labels' lines, in pixels: 12-pixel
// text with a little air.
constexpr double min_label_pitch = 14;

// The label of the entry at rank `rank` (1 for the best): its name, or
// "RANK. NAME" when `numbered` (only some are labelled, and the rank says
// which row it is), cut to `room` pixels.
std::string rank_label(size_t rank, const std::string& name, bool numbered, double room);

// The widest drawn label that rank_label would give any of `names`
// (in any order) before cutting.
double widest_rank_label(const std::vector<std::string>& names, bool numbered);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_FIGURE_PIECES_H_
