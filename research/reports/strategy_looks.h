#ifndef DILEMMA_RESEARCH_REPORTS_STRATEGY_LOOKS_H_
#define DILEMMA_RESEARCH_REPORTS_STRATEGY_LOOKS_H_

// How a strategy looks in every figure of both programs: a colour keyed by
// its name, so tft has the same colour whatever else is drawn wherever it
// can; in a figure of at most eight names a colour of its own for each;
// above eight, a second channel (a dash pattern for lines, a marker shape
// for points) for names that want the same colour. Which entries a legend
// names when there are too many to list.

#include <cstddef>
#include <string>
#include <vector>

#include "research/reports/svg_canvas.h"

namespace dilemma {

// Okabe and Ito's eight colours, told apart with every common
// colour-vision deficiency.
const std::vector<rgb>& strategy_palette();

// The palette colour of `name`: fixed by the name's bytes (FNV-1a), so the
// same in every figure and every run.
rgb strategy_colour(const std::string& name);

struct series_look {
  rgb colour;
  // 0 for the first name in a figure to take its colour; 1, 2, ... for the
  // later names that take the same colour.
  int variant = 0;
};

// The looks of `names` drawn together in one figure, in the order given
// (the legend's order). At most eight names: each its own colour, variant
// 0; a name keeps its name's colour when no other name here has the same,
// and the names that share one take the colours no name keeps, in the
// palette's order, in the byte order of the names. More names: each its
// name's colour, and a name whose colour an earlier name took the next
// variant of that colour.
std::vector<series_look> figure_looks(const std::vector<std::string>& names);

// The stroke-dasharray of a variant: "" (solid) for 0, then patterns
// distinct from one another; they repeat after a dozen.
std::string dash_pattern(int variant);

// An SVG element drawing the marker of a variant centred at (x, y) with
// radius about `size`: circle, square, triangle, diamond, then the same
// hollow, repeating.
std::string marker_markup(int variant, double x, double y, double size, const std::string& fill);

// The most entries a legend names; the rest are summed up as "others".
constexpr size_t legend_limit = 12;

// The entries a legend names, in its order: every entry in the order given
// when there are at most legend_limit + 1 of them (an "others" line would
// hide just one), otherwise the legend_limit with the largest `weights`
// (a final share, a score), largest first, ties to the earlier entry.
std::vector<size_t> legend_choice(const std::vector<double>& weights);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_STRATEGY_LOOKS_H_
