// Tests for the figures: research/reports/svg_canvas (colour scale,
// contrast, axis values, value frames, text measures, escaping),
// tournament/heatmap_svg and
// tournament/boxplot_svg on results written by hand. Every figure is
// checked to be well-formed XML.

#include "research/reports/svg_canvas.h"
#include "tournament/boxplot_svg.h"
#include "tournament/heatmap_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/xml_check.h"
#include "tests/tournament/hand_results.h"

namespace dilemma {
namespace {

using test_support::xml_fault;

// The checker itself tells good documents from bad ones.
TEST(FiguresTest, XmlChecker) {
  static const char* const good[] = {
      "<a/>",
      "<?xml version=\"1.0\"?>\n<a x=\"1\" y='2'><b>t &amp; &#60; &#x3C;</b><!-- c --></a>\n",
  };
  static const char* const bad[] = {
      "",           "<a>",          "<a></b>",         "<a><b></a></b>", "<a/><b/>",
      "<a>x & y</a>", "<a>x < y</a>", "<a x=\"<\"/>",  "<a x=1/>",      "<a x=\"1\" x=\"2\"/>",
      "text<a/>",   "<a x=\"1\"y=\"2\"/>", "<a>&bogus;</a>",
  };
  for (const char* text : good) EXPECT_EQ("", xml_fault(text)) << text;
  for (const char* text : bad) EXPECT_NE("", xml_fault(text)) << text;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The number in attribute `name` of the element where `marker` first
// appears (the marker may be in the element's content).
double attribute_near(const std::string& svg, const std::string& marker, const std::string& name,
                      size_t occurrence = 0) {
  size_t at = svg.find(marker);
  for (size_t k = 0; k < occurrence && at != std::string::npos; ++k) at = svg.find(marker, at + 1);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << marker;
    return NAN;
  }
  const size_t start = svg.rfind('<', at);
  const std::string element = svg.substr(start, svg.find('>', start) - start);
  const size_t value = element.find(" " + name + "=\"");
  if (value == std::string::npos) {
    ADD_FAILURE() << "no " << name << " in " << element;
    return NAN;
  }
  return std::stod(element.substr(value + name.size() + 3));
}

// Viridis anchors at 0, 1/2 and 1; between anchors, a linear mix rounded
// to the nearest unit: 1/16 is half way from #440154 to #472d7b,
// (69.5, 23, 103.5) -> (70, 23, 104) = #461768.
TEST(FiguresTest, ColourScale) {
  EXPECT_EQ("#440154", hex(viridis(0)));
  EXPECT_EQ("#21918c", hex(viridis(0.5)));
  EXPECT_EQ("#fde725", hex(viridis(1)));
  EXPECT_EQ("#461768", hex(viridis(1.0 / 16)));
  EXPECT_EQ("#440154", hex(viridis(-3)));
  EXPECT_EQ("#fde725", hex(viridis(7)));
  // The scale darkens steadily from yellow to purple.
  double previous = 2;
  for (int k = 16; k >= 0; --k) {
    const double luminance = relative_luminance(viridis(k / 16.0));
    EXPECT_LT(luminance, previous) << k;
    previous = luminance;
  }
}

// Relative luminance: 0 for black, 1 for white; black text and white text
// contrast equally at sqrt(1.05 * 0.05) - 0.05 = 0.1791, between grey
// #757575 (0.1779) and #777777 (0.1845).
TEST(FiguresTest, TextColourForContrast) {
  EXPECT_DOUBLE_EQ(0, relative_luminance({0, 0, 0}));
  EXPECT_NEAR(1, relative_luminance({255, 255, 255}), 1e-12);
  EXPECT_NEAR(0.1779, relative_luminance({0x75, 0x75, 0x75}), 1e-3);
  EXPECT_EQ("white", text_colour_on({0x75, 0x75, 0x75}));
  EXPECT_EQ("black", text_colour_on({0x77, 0x77, 0x77}));
  EXPECT_EQ("white", text_colour_on(viridis(0)));
  EXPECT_EQ("black", text_colour_on(viridis(1)));
}

TEST(FiguresTest, AxisTicks) {
  static const struct {
    double low, high;
    int count;
    std::vector<double> ticks;
  } cases[] = {
      {0, 5, 5, {0, 1, 2, 3, 4, 5}},
      {0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {-1, 3.7, 5, {-1, 0, 1, 2, 3, 4}},
      {1, 100, 6, {0, 20, 40, 60, 80, 100}},
      {2.31, 2.34, 4, {2.31, 2.32, 2.33, 2.34}},
      {0.5, 3, 5, {0.5, 1, 1.5, 2, 2.5, 3}},
  };
  for (const auto& c : cases) {
    const std::vector<double> ticks = axis_ticks(c.low, c.high, c.count);
    ASSERT_EQ(c.ticks.size(), ticks.size()) << c.low << " to " << c.high;
    for (size_t k = 0; k < ticks.size(); ++k) {
      EXPECT_NEAR(c.ticks[k], ticks[k], 1e-12) << c.low << " to " << c.high << ", tick " << k;
    }
  }
}

// A frame 100 high from y = 10 spanning -1 to 3: 3 at its top edge, -1 at
// the bottom one, 1 halfway, and a value beyond the span beyond the edge.
TEST(FiguresTest, ValueFrame) {
  const value_frame frame{20, 10, 200, 100, -1, 3};
  EXPECT_DOUBLE_EQ(10, frame.y_of(3));
  EXPECT_DOUBLE_EQ(110, frame.y_of(-1));
  EXPECT_DOUBLE_EQ(60, frame.y_of(1));
  EXPECT_DOUBLE_EQ(135, frame.y_of(-2));
}

TEST(FiguresTest, TextMeasuresAndEscapes) {
  EXPECT_EQ("a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;", xml_escaped("a&b <c> \"d\" 'e'"));
  EXPECT_DOUBLE_EQ(3 * label_char_width, text_width("tft"));
  EXPECT_DOUBLE_EQ(3 * label_char_width, text_width("d\xC3\xA9j"));  // "déj": é is one character
  EXPECT_DOUBLE_EQ(6 * label_char_width, text_width("tft", 2 * label_font_size));
  // The widest name and value as the axes write them ("0.25" is 4 wide).
  EXPECT_DOUBLE_EQ(6 * label_char_width,
                   widest_name({parse_strategy_spec("tft"), parse_strategy_spec("pavlov")}));
  EXPECT_DOUBLE_EQ(0, widest_name({}));
  EXPECT_DOUBLE_EQ(4 * label_char_width, widest_tick_label({0, 0.25, 1, 10}));
  // The heading: its widest line and both margins; the title's characters
  // are 16/12 as wide as a subtitle's.
  EXPECT_DOUBLE_EQ(2 * figure_margin + 4 * label_char_width,
                   svg_canvas::heading_width("ab", {"abc", "abcd"}));
  EXPECT_DOUBLE_EQ(2 * figure_margin + 4 * label_char_width * 16 / 12,
                   svg_canvas::heading_width("abcd", {"abcd"}));
}

// The hand-worked tournament with the default payoffs 0 to 5: value 5 is
// the scale's top (#fde725, black text), 0 its bottom (#440154, white
// text), 3 at 0.6 lies 0.8 of the way from anchor 4 (#21918c) to anchor 5
// (#28ae80): (38.6, 168.2, 130.4) -> #27a882, four cells; 1.4 at 0.28 lies
// 0.24 of the way from #3b528b to #2c728e: (55.4, 89.68, 139.72) -> #375a8c.
TEST(FiguresTest, HeatmapCellsColourBarAndNames) {
  run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3);
  const round_robin_results results = alld_allc_tft(true);
  std::string svg = format_svg(setup, results);
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(0u, svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_EQ(1u, occurrences(svg, "xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_EQ(9u, occurrences(svg, "<rect "));
  EXPECT_EQ(9u, occurrences(svg, "class=\"cell\""));
  EXPECT_EQ(1u, occurrences(svg, "fill=\"#fde725\" class=\"cell\""));
  EXPECT_EQ(1u, occurrences(svg, "fill=\"#440154\" class=\"cell\""));
  EXPECT_EQ(4u, occurrences(svg, "fill=\"#27a882\" class=\"cell\""));
  EXPECT_EQ(1u, occurrences(svg, "fill=\"#375a8c\" class=\"cell\""));
  EXPECT_EQ(1u, occurrences(svg, "font-size=\"11\">5.00</text>"));
  EXPECT_EQ(1u, occurrences(svg, "fill=\"white\">0.00</text>"));
  // The colour bar: a gradient through the nine anchors, the values 0 to 5.
  EXPECT_EQ(1u, occurrences(svg, "<linearGradient id=\"payoff-scale\""));
  EXPECT_EQ(9u, occurrences(svg, "<stop "));
  EXPECT_EQ(1u, occurrences(svg, "fill=\"url(#payoff-scale)\""));
  for (const char* value : {">0</text>", ">1</text>", ">2</text>", ">3</text>", ">4</text>",
                            ">5</text>"}) {
    EXPECT_EQ(1u, occurrences(svg, value)) << value;
  }
  // The settings in the subtitle; each name labels a row and a column.
  EXPECT_EQ(1u, occurrences(svg, ">3 strategies, 10 rounds, 3 repetitions, seed 7</text>"));
  EXPECT_EQ(1u, occurrences(svg, ">payoffs R=3 S=0 T=5 P=1, noise 0, self-play included</text>"));
  for (const char* name : {">alld</text>", ">allc</text>", ">tft</text>"}) {
    EXPECT_EQ(2u, occurrences(svg, name)) << name;
  }
  // Rank order: alld's row first, then tft's, then allc's.
  EXPECT_LT(attribute_near(svg, "end\">alld</text>", "y"), attribute_near(svg, "end\">tft</text>", "y"));
  EXPECT_LT(attribute_near(svg, "end\">tft</text>", "y"), attribute_near(svg, "end\">allc</text>", "y"));
  EXPECT_EQ(svg, format_svg(setup, results));

  setup.entries[0].name = "a&b";
  setup.entries[1].name = "<x>";
  setup.entries[2].name = "say \"D\"";
  svg = format_svg(setup, results);
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(2u, occurrences(svg, ">a&amp;b</text>"));
  EXPECT_EQ(2u, occurrences(svg, ">&lt;x&gt;</text>"));
  EXPECT_EQ(2u, occurrences(svg, ">say &quot;D&quot;</text>"));
  EXPECT_EQ(std::string::npos, svg.find("a&b"));
}

// Without self-play the diagonal is grey and holds no value.
TEST(FiguresTest, HeatmapWithoutSelfPlay) {
  const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, 3, false);
  const std::string svg = format_svg(setup, alld_allc_tft(false));
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(9u, occurrences(svg, "class=\"cell\""));
  EXPECT_EQ(3u, occurrences(svg, "fill=\"#d9d9d9\" class=\"cell\""));
  EXPECT_EQ(6u, occurrences(svg, "font-size=\"11\""));
  EXPECT_EQ(1u, occurrences(svg, "self-play left out</text>"));
}

// A 60-character name: the row label ends left of the cells and starts
// inside the figure; the slanted column label rises (by its width times
// sin 45) no higher than just under the subtitle and ends inside the figure.
TEST(FiguresTest, HeatmapRoomForLongNames) {
  run_setup setup = setup_named({"alld", "allc"}, 10, 1);
  const std::string name(60, 'n');
  setup.entries[1].name = name;
  round_robin_results results(2, 1);
  set_pair(results, 0, 0, {}, 1, 1, 0, 0, 1);
  set_pair(results, 0, 1, {}, 5, 0, 1, 0, 0);
  set_pair(results, 1, 1, {}, 3, 3, 0, 0, 1);
  const std::string svg = format_svg(setup, results);
  EXPECT_EQ("", xml_fault(svg));
  const double width = attribute_near(svg, "<svg ", "width");
  const double label_width = text_width(name);
  const double row_label_end = attribute_near(svg, "text-anchor=\"end\">" + name, "x");
  EXPECT_GE(row_label_end - label_width, 0);
  EXPECT_LE(row_label_end, attribute_near(svg, "class=\"cell\"", "x"));
  const double column_x = attribute_near(svg, "rotate(-45", "x", 1);
  const double column_y = attribute_near(svg, "rotate(-45", "y", 1);
  const double subtitle_y = attribute_near(svg, "rows and columns in rank order", "y");
  EXPECT_GE(column_y - label_width * std::sqrt(0.5), subtitle_y);
  EXPECT_LE(column_x + label_width * std::sqrt(0.5), width);
}

// Box plots of per-repetition means, no self-play. Entry 0 over nine
// repetitions 1 to 8 and 100 (mean 136 / 9): quartiles 3 and 7, median 5,
// whiskers 1 and 8, the maximum 100 beyond them as a circle, the minimum
// not. Entry 1 always 3: a box of no height, no circle. The values run
// from 1 to 100, so the axis reads 0 to 100 in steps of 20.
TEST(FiguresTest, BoxPlotByHand) {
  run_setup setup = setup_named({"tft", "alld"}, 10, 9, false);
  setup.entries[1].name = "say <D>";
  round_robin_results results(2, 9);
  set_pair(results, 0, 1, {}, 136.0 / 9, 3, 9, 0, 0);
  const double values[9] = {5, 1, 8, 100, 2, 7, 3, 6, 4};
  for (uint64_t k = 0; k < 9; ++k) {
    results.repetition_mean(0, k) = values[k];
    results.repetition_mean(1, k) = 3;
  }
  const std::string svg = format_boxplot(setup, results);
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(2u, occurrences(svg, "<rect "));
  EXPECT_EQ(2u, occurrences(svg, "class=\"box\""));
  EXPECT_EQ(1u, occurrences(svg, "<circle "));
  EXPECT_EQ(2u, occurrences(svg, "stroke-width=\"1.2\""));  // the means' diamonds
  EXPECT_EQ(1u, occurrences(svg, ">say &lt;D&gt;</text>"));
  for (const char* value : {">0</text>", ">20</text>", ">100</text>"}) {
    EXPECT_EQ(1u, occurrences(svg, value)) << value;
  }
  // Tick labels sit 4 below their value's line.
  const double zero = attribute_near(svg, ">0</text>", "y") - 4;
  const double hundred = attribute_near(svg, ">100</text>", "y") - 4;
  auto y_of = [&](double value) { return zero + (hundred - zero) * value / 100; };
  EXPECT_NEAR(y_of(7), attribute_near(svg, "class=\"box\"", "y"), 0.01);
  EXPECT_NEAR(y_of(3) - y_of(7), attribute_near(svg, "class=\"box\"", "height"), 0.02);
  EXPECT_NEAR(y_of(100), attribute_near(svg, "<circle ", "cy"), 0.01);
  EXPECT_NEAR(y_of(3), attribute_near(svg, "class=\"box\"", "y", 1), 0.01);
  EXPECT_NEAR(0, attribute_near(svg, "class=\"box\"", "height", 1), 0.01);
  // Rank order: tft (136 / 9) left of the other (3).
  EXPECT_LT(attribute_near(svg, ">tft</text>", "x"), attribute_near(svg, ">say &lt;D&gt;</text>", "x"));
  EXPECT_EQ(svg, format_boxplot(setup, results));
}

// A hundred thousand repetitions draw no more than a handful of elements.
TEST(FiguresTest, BoxPlotSizeDoesNotGrowWithRepetitions) {
  const uint64_t repetitions = 100000;
  const run_setup setup = setup_named({"alld", "allc", "tft"}, 10, repetitions);
  round_robin_results results(3, repetitions);
  for (uint64_t k = 0; k < repetitions; ++k) {
    for (size_t e = 0; e < 3; ++e) {
      results.repetition_mean(e, k) = static_cast<double>((k * (e + 3)) % 1000) / 200;
    }
  }
  const std::string svg = format_boxplot(setup, results);
  EXPECT_EQ("", xml_fault(svg));
  EXPECT_LT(svg.size(), 12000u);
  EXPECT_LE(occurrences(svg, "<circle "), 6u);
  EXPECT_EQ(3u, occurrences(svg, "<rect "));
}

}  // namespace
}  // namespace dilemma
