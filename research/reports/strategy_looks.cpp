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

rgb strategy_colour(const std::string& name) {
  // FNV-1a: a hash fixed by the bytes alone, the same on every machine.
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  const std::vector<rgb>& palette = strategy_palette();
  return palette[hash % palette.size()];
}

std::vector<series_look> figure_looks(const std::vector<std::string>& names) {
  std::vector<series_look> looks;
  std::vector<int> taken(strategy_palette().size(), 0);
  for (const std::string& name : names) {
    const rgb colour = strategy_colour(name);
    const std::vector<rgb>& palette = strategy_palette();
    size_t slot = 0;
    while (palette[slot].red != colour.red || palette[slot].green != colour.green ||
           palette[slot].blue != colour.blue) {
      ++slot;
    }
    looks.push_back({colour, taken[slot]++});
  }
  return looks;
}

std::string dash_pattern(int variant) {
  static const char* const patterns[] = {
      "",        "7 3",     "2 2",         "9 3 2 3", "4 4",     "1 3",
      "12 3 3 3", "6 2 2 2 2 2", "3 6",     "10 2",    "2 4 6 4", "14 4"};
  constexpr int count = sizeof patterns / sizeof patterns[0];
  return patterns[variant % count];
}

std::string marker_markup(int variant, double x, double y, double size, const std::string& fill) {
  const int shape = variant % 4;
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
  if (weights.size() <= legend_limit + 1) return order;
  // NaN weights sort last.
  auto weight = [&](size_t e) { return weights[e] == weights[e] ? weights[e] : -1e300; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return weight(a) > weight(b); });
  order.resize(legend_limit);
  return order;
}

}  // namespace dilemma
