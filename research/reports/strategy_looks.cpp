/*
 * Gives strategies their colours, dash patterns and markers, and picks the entries a legend names.
 * A hash of the name's bytes points to a palette colour; figure_looks() then settles clashes, by
 * moving names to unused colours while the palette suffices and by counting up a variant beyond
 * that. dash_pattern() and marker_markup() turn such a variant into a visible difference.
 */
#include "research/reports/strategy_looks.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace dilemma {

const std::vector<rgb>& strategy_palette() {
  static const std::vector<rgb> palette = {
      {0xE6, 0x9F, 0x00}, {0x56, 0xB4, 0xE9}, {0x00, 0x9E, 0x73}, {0xF0, 0xE4, 0x42},
      {0x00, 0x72, 0xB2}, {0xD5, 0x5E, 0x00}, {0xCC, 0x79, 0xA7}, {0x00, 0x00, 0x00},
  };
  return palette;
}

namespace {

// The place of `name`'s colour in the palette.
size_t colour_slot(const std::string& name) {
  // FNV-1a: a hash fixed by the bytes alone, the same on every machine.
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash % strategy_palette().size();
}

// At most a palette's worth of names, each with a colour of its own: the
// names alone on their colour keep it, the others take the colours left,
// in the palette's order, in the order of their names (not of the figure,
// so that the same names get the same colours in every figure).
std::vector<series_look> distinct_looks(const std::vector<std::string>& names) {
  const std::vector<rgb>& palette = strategy_palette();
  std::vector<size_t> slots(names.size());
  // How many names hash to each colour; a count of one means that the name keeps it.
  std::vector<size_t> wanted(palette.size(), 0);
  for (size_t k = 0; k < names.size(); ++k) {
    slots[k] = colour_slot(names[k]);
    ++wanted[slots[k]];
  }
  std::vector<bool> taken(palette.size(), false);
  std::vector<size_t> moving;
  for (size_t k = 0; k < names.size(); ++k) {
    if (wanted[slots[k]] == 1) {
      taken[slots[k]] = true;
    } else {
      moving.push_back(k);
    }
  }
  // Sorting by name makes the result independent of the figure's order. With three names on
  // colours 2, 2 and 5, the last keeps 5 and the other two, in name order, move to 0 and 1;
  // neither stays on 2.
  std::stable_sort(moving.begin(), moving.end(),
                   [&](size_t a, size_t b) { return names[a] < names[b]; });
  // The search needs no end check: there are no more names than colours, so a free one is left for
  // every name still moving.
  size_t free = 0;
  for (const size_t k : moving) {
    while (taken[free]) ++free;
    taken[free] = true;
    slots[k] = free;
  }
  std::vector<series_look> looks;
  for (const size_t slot : slots) looks.push_back({palette[slot], 0});
  return looks;
}

}  // namespace

rgb strategy_colour(const std::string& name) { return strategy_palette()[colour_slot(name)]; }

std::vector<series_look> figure_looks(const std::vector<std::string>& names) {
  const std::vector<rgb>& palette = strategy_palette();
  if (names.size() <= palette.size()) return distinct_looks(names);
  std::vector<series_look> looks;
  std::vector<int> taken(palette.size(), 0);
  for (const std::string& name : names) {
    const size_t slot = colour_slot(name);
    // The count before the increment is the variant: the first name on a colour gets 0, the next
    // 1.
    looks.push_back({palette[slot], taken[slot]++});
  }
  return looks;
}

// The variant must not be negative, since it indexes the table through a remainder. Variant 12 is
// solid again.
std::string dash_pattern(int variant) {
  static const char* const patterns[] = {
      "",        "7 3",     "2 2",         "9 3 2 3", "4 4",     "1 3",
      "12 3 3 3", "6 2 2 2 2 2", "3 6",     "10 2",    "2 4 6 4", "14 4"};
  constexpr int count = sizeof patterns / sizeof patterns[0];
  return patterns[variant % count];
}

std::string marker_markup(int variant, double x, double y, double size, const std::string& fill) {
  const int shape = variant % 4;
  // Variants 0 to 3 are filled and 4 to 7 hollow; 8 is the filled circle again. A hollow marker
  // carries its colour in the outline, a filled one in its area.
  const bool hollow = (variant / 4) % 2 == 1;
  const std::string paint = hollow ? "fill=\"white\" stroke=\"" + fill + "\" stroke-width=\"2\""
                                   : "fill=\"" + fill + "\" stroke=\"" +
                                         std::string(figure_ink) + "\" stroke-width=\"0.8\"";
  const double s = size;
  switch (shape) {
    case 0:
      return "<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) + "\" r=\"" +
             coordinate(s) + "\" " + paint + "/>";
    case 1:
      // The side is twice the offset of the corner, which keeps the square centred on the point.
      return "<path d=\"M" + coordinate(x - s * 0.9) + " " + coordinate(y - s * 0.9) + "h" +
             coordinate(1.8 * s) + "v" + coordinate(1.8 * s) + "h" + coordinate(-1.8 * s) +
             "Z\" " + paint + "/>";
    case 2:
      return "<path d=\"M" + coordinate(x) + " " + coordinate(y - 1.15 * s) + "L" +
             coordinate(x + s) + " " + coordinate(y + 0.75 * s) + "L" + coordinate(x - s) + " " +
             coordinate(y + 0.75 * s) + "Z\" " + paint + "/>";
    default:
      return "<path d=\"M" + coordinate(x) + " " + coordinate(y - 1.2 * s) + "L" +
             coordinate(x + 1.2 * s) + " " + coordinate(y) + "L" + coordinate(x) + " " +
             coordinate(y + 1.2 * s) + "L" + coordinate(x - 1.2 * s) + " " + coordinate(y) +
             "Z\" " + paint + "/>";
  }
}

std::vector<size_t> legend_choice(const std::vector<double>& weights) {
  std::vector<size_t> order(weights.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // With 13 entries all are listed in the given order; with 14 only the 12 heaviest remain.
  if (weights.size() <= legend_limit + 1) return order;
  // NaN weights sort last.
  auto weight = [&](size_t e) { return weights[e] == weights[e] ? weights[e] : -1e300; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return weight(a) > weight(b); });
  order.resize(legend_limit);
  return order;
}

}  // namespace dilemma
