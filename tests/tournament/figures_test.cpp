// Tests for the figures: research/reports/svg_canvas (colour scale,
// contrast, axis values and their texts, value frames, text measures,
// cutting and wrapping, escaping), tournament/heatmap_svg and
// tournament/boxplot_svg (box plots, and interval plots for many entries)
// on results written by hand, and both for 2 to 1000 entries at their own
// size and at sizes asked for. Every figure is checked to be well-formed
// XML.

#include "research/reports/strategy_looks.h"
#include "research/reports/svg_canvas.h"
#include "tests/support/occurrences.h"
#include "tournament/boxplot_svg.h"
#include "tournament/heatmap_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/xml_check.h"
#include "tests/tournament/hand_results.h"
#include "tournament/figure_pieces.h"
#include "tournament/standings.h"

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

using test_support::occurrences;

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
  // The widest name.
  EXPECT_DOUBLE_EQ(6 * label_char_width,
                   widest_name({parse_strategy_spec("tft"), parse_strategy_spec("pavlov")}));
  EXPECT_DOUBLE_EQ(0, widest_name({}));
  // The widest value as the axes write them: "10.00", all with two decimals.
  EXPECT_DOUBLE_EQ(5 * label_char_width, widest_tick_label({0, 0.25, 1, 10}));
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

// A 60-character name is cut short with an ellipsis to the quarter of a
// page's width (680) that names may take: the row label ends left of the cells
// and starts inside the figure; the slanted column label rises (by its
// width times sin 45) no higher than just under the subtitle and ends
// inside the figure. The whole name stays in no text.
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
  EXPECT_LE(width, 680);
  EXPECT_EQ(std::string::npos, svg.find(name));
  const std::string cut = ">nnnnnnnnnn";
  ASSERT_EQ(2u, occurrences(svg, cut));
  const size_t start = svg.find(cut) + 1;
  const std::string label = svg.substr(start, svg.find("</text>", start) - start);
  EXPECT_EQ("\xE2\x80\xA6", label.substr(label.size() - 3)) << label;
  EXPECT_EQ(std::string(label.size() - 3, 'n'), label.substr(0, label.size() - 3));
  EXPECT_LE(drawn_width(label), 680.0 / 4);
  const double label_width = drawn_width(label);
  const double row_label_end = attribute_near(svg, "text-anchor=\"end\">" + label, "x");
  EXPECT_GE(row_label_end - label_width, 0);
  EXPECT_LE(row_label_end, attribute_near(svg, "class=\"cell\"", "x"));
  const double column_x = attribute_near(svg, "rotate(-45", "x", 1);
  const double column_y = attribute_near(svg, "rotate(-45", "y", 1);
  const double subtitle_y = attribute_near(svg, "rows and columns in rank order", "y");
  EXPECT_GE(column_y - label_width * std::sqrt(0.5), subtitle_y);
  EXPECT_LE(column_x + label_width * std::sqrt(0.5), width);
}

// Box plots of per-repetition means, no self-play, default payoffs: the
// axis spans 0 to 5 whatever the values. Entry 0 over nine repetitions
// 0.05 to 0.4 in steps of 0.05 and 5 (mean 6.8 / 9): quartiles 0.15 and
// 0.35, median 0.25, whiskers 0.05 and 0.4, the maximum 5 beyond them as
// a circle, the minimum not. Entry 1 always 3: a box of no height, no
// circle. Each box has its name's colour; the means' markers too.
TEST(FiguresTest, BoxPlotByHand) {
  run_setup setup = setup_named({"tft", "alld"}, 10, 9, false);
  setup.entries[1].name = "say <D>";
  round_robin_results results(2, 9);
  set_pair(results, 0, 1, {}, 6.8 / 9, 3, 9, 0, 0);
  const double values[9] = {0.25, 0.05, 0.4, 5, 0.1, 0.35, 0.15, 0.3, 0.2};
  for (uint64_t k = 0; k < 9; ++k) {
    results.repetition_mean(0, k) = values[k];
    results.repetition_mean(1, k) = 3;
  }
  const std::string svg = format_boxplot(setup, results);
  EXPECT_EQ("", xml_fault(svg)) << svg;
  EXPECT_EQ(2u, occurrences(svg, "<rect "));
  EXPECT_EQ(2u, occurrences(svg, "class=\"box\""));
  EXPECT_EQ(1u, occurrences(svg, "class=\"outlier\""));
  EXPECT_EQ(2u, occurrences(svg, "<g class=\"mean\">"));
  EXPECT_EQ(1u, occurrences(svg, ">say &lt;D&gt;</text>"));
  EXPECT_EQ(1u, occurrences(svg, "fill=\"" + hex(strategy_colour("tft")) + "\" class=\"box\""));
  EXPECT_EQ(1u,
            occurrences(svg, "fill=\"" + hex(strategy_colour("say <D>")) + "\" class=\"box\""));
  for (const char* value : {">0</text>", ">1</text>", ">5</text>"}) {
    EXPECT_EQ(1u, occurrences(svg, value)) << value;
  }
  // Tick labels sit 4 below their value's line.
  const double zero = attribute_near(svg, ">0</text>", "y") - 4;
  const double five = attribute_near(svg, ">5</text>", "y") - 4;
  auto y_of = [&](double value) { return zero + (five - zero) * value / 5; };
  // Rank order: the other (3) first, left of tft (6.8 / 9).
  EXPECT_NEAR(y_of(3), attribute_near(svg, "class=\"box\"", "y"), 0.01);
  EXPECT_NEAR(0, attribute_near(svg, "class=\"box\"", "height"), 0.01);
  EXPECT_NEAR(y_of(0.35), attribute_near(svg, "class=\"box\"", "y", 1), 0.01);
  EXPECT_NEAR(y_of(0.15) - y_of(0.35), attribute_near(svg, "class=\"box\"", "height", 1), 0.02);
  EXPECT_NEAR(y_of(5), attribute_near(svg, "class=\"outlier\"", "cy"), 0.01);
  EXPECT_GT(attribute_near(svg, ">tft</text>", "x"), attribute_near(svg, ">say &lt;D&gt;</text>", "x"));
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
  EXPECT_LE(occurrences(svg, "class=\"outlier\""), 6u);
  EXPECT_EQ(3u, occurrences(svg, "<rect "));
}

// The values of an axis all with the decimals the finest of them needs.
TEST(FiguresTest, TickTextsShareDecimals) {
  static const struct {
    std::vector<double> ticks;
    std::vector<std::string> texts;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5}, {"0", "1", "2", "3", "4", "5"}},
      {{2.5, 2.75, 3}, {"2.50", "2.75", "3.00"}},
      {{0, 0.2, 0.4, 0.6, 0.8, 1}, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {{-1, -0.5, 0, 0.5}, {"-1.0", "-0.5", "0.0", "0.5"}},
      {{2.31, 2.32, 2.33}, {"2.31", "2.32", "2.33"}},
      {{0, 250000, 500000, 1000000}, {"0", "250000", "500000", "1000000"}},
      {{1e-7, 2e-7}, {"0.000000", "0.000000"}},  // six decimals at most
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.texts, tick_texts(c.ticks));
  // The figures measure the values as written.
  EXPECT_DOUBLE_EQ(3 * label_char_width, widest_tick_label({0, 0.5, 1}));
}

// Labels go every 1, 2, 5, 10, 20, 50, ... rows: the least that gives
// them their pitch.
TEST(FiguresTest, LabelStride) {
  static const struct {
    double pitch, min_pitch;
    size_t stride;
  } cases[] = {
      {46, 14, 1}, {14, 14, 1}, {13.9, 14, 2}, {7, 14, 2}, {6.9, 14, 5}, {2.8, 14, 5},
      {2.7, 14, 10}, {0.7, 14, 20}, {0.69, 14, 50}, {0.0141, 14, 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.stride, label_stride(c.pitch, c.min_pitch)) << c.pitch;
  }
}

// A name too wide for its room loses characters, whole UTF-8 ones, for an
// ellipsis; one that fits stays whole.
TEST(FiguresTest, FittedText) {
  const std::string ellipsis = "\xE2\x80\xA6";
  EXPECT_EQ("tft", fitted_text("tft", drawn_width("tft")));
  EXPECT_EQ("abcd" + ellipsis, fitted_text("abcdefgh", drawn_width("abcde")));
  EXPECT_EQ("d\xC3\xA9" + ellipsis, fitted_text("d\xC3\xA9j\xC3\xA0vu", drawn_width("abc")));
  EXPECT_EQ(ellipsis, fitted_text("abcdefgh", drawn_width("a")));
  EXPECT_EQ("", fitted_text("abcdefgh", 1));
  EXPECT_LE(drawn_width(fitted_text(std::string(100, 'x'), 300)), 300);
}

// A heading wider than its figure breaks at blanks; one too tall for the
// height it may take loses subtitle lines from the end, then title lines.
TEST(FiguresTest, HeadingFitsItsFigure) {
  const std::string title = "Mean payoff per round, row against column";
  const std::vector<std::string> subtitle = {"9 strategies, 10 rounds, 100 repetitions, seed 1",
                                             "payoffs R=3 S=0 T=5 P=1, noise 0, self-play included"};
  const heading_lines wide = fit_heading(title, subtitle, 680);
  EXPECT_EQ(std::vector<std::string>{title}, wide.title_lines);
  EXPECT_EQ(subtitle, wide.subtitle_lines);
  for (const double width : {200.0, 340.0}) {
    const heading_lines narrow = fit_heading(title, subtitle, width);
    EXPECT_GT(narrow.title_lines.size(), 1u) << width;
    EXPECT_GT(narrow.subtitle_lines.size(), 2u) << width;
    std::string joined;
    for (const std::string& line : narrow.title_lines) {
      EXPECT_LE(drawn_width(line, 16), width - 2 * figure_margin) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(title, joined) << width;
    for (const std::string& line : narrow.subtitle_lines) {
      EXPECT_LE(drawn_width(line), width - 2 * figure_margin) << line;
    }
  }
  const heading_lines low = fit_heading(title, subtitle, 200, 80);
  EXPECT_LE(svg_canvas::heading_height(low), 80);
  EXPECT_EQ(1u, low.title_lines.size());
}

// --- figures for 2 to 1000 entries at their own and at asked sizes -------

// A text element of a figure: where it is anchored, how, and what it says
// (references counted as one character).
struct drawn_text {
  double x = 0, y = 0, font_size = label_font_size, rotation = 0;
  std::string anchor = "start", content;
};

std::string attribute(const std::string& element, const std::string& name) {
  const size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t start = at + name.size() + 3;
  return element.substr(start, element.find('"', start) - start);
}

std::string unescaped(const std::string& text) {
  std::string plain;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '&') {
      k = text.find(';', k);
      plain += '?';
    } else {
      plain += text[k];
    }
  }
  return plain;
}

std::vector<drawn_text> texts_of(const std::string& svg) {
  std::vector<drawn_text> texts;
  for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
    const size_t close = svg.find('>', at);
    const std::string element = svg.substr(at, close - at);
    drawn_text text;
    text.x = std::stod(attribute(element, "x"));
    text.y = std::stod(attribute(element, "y"));
    if (!attribute(element, "font-size").empty()) text.font_size = std::stod(attribute(element, "font-size"));
    if (!attribute(element, "text-anchor").empty()) text.anchor = attribute(element, "text-anchor");
    const std::string transform = attribute(element, "transform");
    if (!transform.empty()) text.rotation = std::stod(transform.substr(7));
    text.content = unescaped(svg.substr(close + 1, svg.find("</text>", close) - close - 1));
    texts.push_back(text);
  }
  return texts;
}

// Whether the box a text takes (its drawn width along its baseline, 0.8
// of its size above it and 0.25 below), turned by its rotation, lies in
// the canvas.
bool inside(const drawn_text& text, double width, double height) {
  const double length = drawn_width(text.content, text.font_size);
  const double from = text.anchor == "start" ? 0 : text.anchor == "middle" ? -length / 2 : -length;
  const double angle = text.rotation * std::numbers::pi / 180;
  for (const double along : {from, from + length}) {
    for (const double across : {-0.8 * text.font_size, 0.25 * text.font_size}) {
      const double x = text.x + along * std::cos(angle) - across * std::sin(angle);
      const double y = text.y + along * std::sin(angle) + across * std::cos(angle);
      if (x < -0.5 || x > width + 0.5 || y < -0.5 || y > height + 0.5) return false;
    }
  }
  return true;
}

bool is_number(const std::string& text) {
  return !text.empty() && text.find_first_not_of("-0123456789.") == std::string::npos;
}

size_t decimals_of(const std::string& text) {
  const size_t point = text.find('.');
  return point == std::string::npos ? 0 : text.size() - point - 1;
}

// `n` entries, most named "entry-K", every seventh with a name of 40
// characters; `repetitions` per pair; pair means spread over 0 to 5 and
// each entry's per-repetition means spread about its score.
struct field {
  run_setup setup;
  round_robin_results results;
};

field field_of(size_t n, uint64_t repetitions, const payoff_values& payoffs = {3, 0, 5, 1}) {
  run_setup setup;
  setup.repetitions = repetitions;
  setup.rounds = 5;
  setup.seed = 7;
  setup.payoffs = payoffs;
  const payoff_range range = payoff_range_of(payoffs);
  for (size_t e = 0; e < n; ++e) {
    setup.entries.push_back(parse_strategy_spec("tft"));
    setup.entries.back().name =
        e % 7 == 3 ? "a-rather-long-name-for-entry-" + std::to_string(e) + "-of-the-field" :
                     "entry-" + std::to_string(e);
    setup.entries.back().name.resize(std::min<size_t>(setup.entries.back().name.size(), 40));
  }
  round_robin_results results(n, repetitions);
  const auto value = [&](size_t a, size_t b) {
    return range.low + (range.high - range.low) * static_cast<double>((a * 7 + b * 3) % 11) / 10;
  };
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = row; column < n; ++column) {
      set_pair(results, row, column, {}, value(row, column), value(column, row), 0, 0, 1);
    }
  }
  for (size_t e = 0; e < n; ++e) {
    for (uint64_t k = 0; k < repetitions; ++k) {
      results.repetition_mean(e, k) = value(e, k) * 0.2 + range.low * 0.8;
    }
  }
  return {setup, results};
}

struct frame_line {
  double x1, y1, x2, y2;
};

// The longest line of the axes' ink, across (`across`) or upright.
frame_line longest_axis(const std::string& svg, bool across) {
  frame_line longest{0, 0, 0, 0};
  double length = -1;
  for (size_t at = svg.find("<line "); at != std::string::npos; at = svg.find("<line ", at + 1)) {
    const std::string element = svg.substr(at, svg.find('>', at) - at);
    if (attribute(element, "stroke") != figure_ink) continue;
    const frame_line line{std::stod(attribute(element, "x1")), std::stod(attribute(element, "y1")),
                          std::stod(attribute(element, "x2")), std::stod(attribute(element, "y2"))};
    const bool is_across = line.y1 == line.y2;
    const double span = across ? std::fabs(line.x2 - line.x1) : std::fabs(line.y2 - line.y1);
    if (is_across == across && span > length) {
      length = span;
      longest = line;
    }
  }
  return longest;
}

// What every figure owes at every size: well-formed; as large as asked,
// or at most a page wide; every text inside; labelled rows and columns
// at least a font size apart, rank 1 among them.
void check_layout(const std::string& svg, figure_size size, const std::string& best,
                  const std::string& tag) {
  EXPECT_EQ("", xml_fault(svg)) << tag;
  const double width = attribute_near(svg, "<svg ", "width");
  const double height = attribute_near(svg, "<svg ", "height");
  if (size.given()) {
    EXPECT_EQ(size.width, width) << tag;
    EXPECT_EQ(size.height, height) << tag;
  } else {
    EXPECT_LE(width, 680) << tag;
  }
  const std::vector<drawn_text> texts = texts_of(svg);
  std::vector<double> rows, columns;
  std::vector<std::string> row_labels, column_labels;
  for (const drawn_text& text : texts) {
    EXPECT_TRUE(inside(text, width, height))
        << tag << ": \"" << text.content << "\" at " << text.x << "," << text.y;
    if (text.rotation == 0 && text.anchor == "end" && !is_number(text.content)) {
      rows.push_back(text.y);
      row_labels.push_back(text.content);
    }
    if (text.rotation == -45) {
      columns.push_back(text.x);
      column_labels.push_back(text.content);
    }
  }
  for (size_t k = 1; k < rows.size(); ++k) {
    EXPECT_GE(rows[k] - rows[k - 1], label_font_size) << tag << ": row label " << k;
  }
  for (size_t k = 1; k < columns.size(); ++k) {
    EXPECT_GE((columns[k] - columns[k - 1]) * sine_45, label_font_size) << tag << ": column label " << k;
  }
  const std::vector<std::string>& labels = row_labels.empty() ? column_labels : row_labels;
  const std::string first = labels.empty() ? "" : labels.front();
  const std::string rank_one = first.rfind("1. ", 0) == 0 ? first.substr(3) : first;
  if (!labels.empty()) {
    // The label may be cut short: it begins as rank 1's name does.
    const std::string shown = rank_one.substr(0, rank_one.find("\xE2\x80\xA6"));
    EXPECT_EQ(0u, best.rfind(shown, 0)) << tag << ": the first row label is " << first;
    EXPECT_FALSE(shown.empty()) << tag;
  }
}

const figure_size asked_sizes[] = {{}, {340, 340}, {680, 480}, {200, 200}, {1200, 300}};

TEST(FiguresTest, HeatmapAtEverySize) {
  for (const size_t n : {2u, 9u, 30u, 100u, 1000u}) {
    const field f = field_of(n, 1);
    const std::vector<standing> ranking = rank_entries(f.setup, f.results);
    const std::string best = f.setup.entries[ranking[0].entry].name;
    for (const figure_size& size : asked_sizes) {
      const std::string tag = std::to_string(n) + " entries, " +
                              std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
      const std::string svg = format_svg(f.setup, f.results, size);
      check_layout(svg, size, best, tag);
      const size_t values = occurrences(svg, "font-size=\"11\"");
      if (n > 25) {
        EXPECT_EQ(0u, values) << tag;
      }
      if (n == 9 && !size.given()) {
        EXPECT_EQ(81u, values) << tag;
      }
      if (n <= 150) {
        EXPECT_EQ(n * n, occurrences(svg, "class=\"cell\"")) << tag;
      } else {
        EXPECT_EQ(0u, occurrences(svg, "class=\"cell\"")) << tag;
        EXPECT_GT(occurrences(svg, "class=\"run\""), 0u) << tag;
        EXPECT_LT(svg.size(), 4000000u) << tag;
      }
      // The colour bar's values: 0 to 5, no decimals needed.
      std::vector<std::string> bar;
      for (const drawn_text& text : texts_of(svg)) {
        if (text.anchor == "start" && is_number(text.content)) bar.push_back(text.content);
      }
      EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5"}), bar) << tag;
    }
  }
}

// Above 150 entries the cells, averaged in blocks, are drawn as runs of
// one colour along a row: a matrix of one value is one run per row of
// blocks, each across the whole matrix.
TEST(FiguresTest, HeatmapRunsOfOneColour) {
  field f = field_of(400, 1);
  for (size_t row = 0; row < 400; ++row) {
    for (size_t column = row; column < 400; ++column) {
      set_pair(f.results, row, column, {}, 3, 3, 0, 0, 1);
    }
  }
  const std::string svg = format_svg(f.setup, f.results);
  const size_t runs = occurrences(svg, "class=\"run\"");
  // 3 on the scale 0 to 5 is level 0.6 * 63 = 37.8, rounded to 38 of 63.
  EXPECT_EQ(runs, occurrences(svg, "fill=\"" + hex(viridis(38.0 / 63)) + "\" class=\"run\""));
  const double first_width = attribute_near(svg, "class=\"run\"", "width");
  const double cell_width = first_width / 400;
  const size_t block = static_cast<size_t>(std::ceil(2 / cell_width - 1e-9));
  EXPECT_EQ((400 + block - 1) / block, runs);
}

TEST(FiguresTest, BoxAndIntervalPlotsAtEverySize) {
  static const struct {
    payoff_values payoffs;
    std::vector<std::string> ends;  // the values at the axis's ends
    size_t decimals;
  } payoff_cases[] = {
      {{3, 0, 5, 1}, {"0", "5"}, 0},
      {{3, 0.5, 3.5, 1}, {"0.5", "3.5"}, 1},
  };
  for (const auto& pc : payoff_cases) {
    for (const size_t n : {2u, 9u, 30u, 100u, 1000u}) {
      for (const uint64_t repetitions : {1u, 3u}) {
        const field f = field_of(n, repetitions, pc.payoffs);
        const std::vector<standing> ranking = rank_entries(f.setup, f.results);
        const std::string best = f.setup.entries[ranking[0].entry].name;
        for (const figure_size& size : asked_sizes) {
          const std::string tag = std::to_string(n) + " entries, " + std::to_string(repetitions) +
                                  " repetitions, " + std::to_string(int(size.width)) + "x" +
                                  std::to_string(int(size.height)) + ", payoffs from " +
                                  pc.ends.front();
          const std::string svg = format_boxplot(f.setup, f.results, size);
          check_layout(svg, size, best, tag);
          std::vector<drawn_text> ticks;
          for (const drawn_text& text : texts_of(svg)) {
            if (is_number(text.content)) ticks.push_back(text);
          }
          ASSERT_GE(ticks.size(), 2u) << tag;
          for (const drawn_text& tick : ticks) {
            EXPECT_EQ(pc.decimals, decimals_of(tick.content)) << tag << ": " << tick.content;
          }
          if (n <= max_box_plots) {
            EXPECT_EQ(n, occurrences(svg, "class=\"box\"")) << tag;
            EXPECT_EQ(0u, occurrences(svg, "class=\"entry\"")) << tag;
            // The value axis spans the payoffs: its ends are at the lowest
            // and the highest mark, which read the payoffs' bounds.
            std::sort(ticks.begin(), ticks.end(),
                      [](const drawn_text& a, const drawn_text& b) { return a.y > b.y; });
            EXPECT_EQ(pc.ends.front(), ticks.front().content) << tag;
            EXPECT_EQ(pc.ends.back(), ticks.back().content) << tag;
            const frame_line axis = longest_axis(svg, false);
            EXPECT_NEAR(std::max(axis.y1, axis.y2), ticks.front().y - 4, 0.01) << tag;
            EXPECT_NEAR(std::min(axis.y1, axis.y2), ticks.back().y - 4, 0.01) << tag;
          } else {
            EXPECT_EQ(n, occurrences(svg, "class=\"entry\"")) << tag;
            EXPECT_EQ(0u, occurrences(svg, "<rect ")) << tag;
            // One interval per row from two repetitions on.
            EXPECT_EQ(repetitions > 1 ? n : 0u, occurrences(svg, "class=\"interval\"")) << tag;
            std::sort(ticks.begin(), ticks.end(),
                      [](const drawn_text& a, const drawn_text& b) { return a.x < b.x; });
            EXPECT_EQ(pc.ends.front(), ticks.front().content) << tag;
            EXPECT_EQ(pc.ends.back(), ticks.back().content) << tag;
            const frame_line axis = longest_axis(svg, true);
            EXPECT_NEAR(std::min(axis.x1, axis.x2), ticks.front().x, 0.01) << tag;
            EXPECT_NEAR(std::max(axis.x1, axis.x2), ticks.back().x, 0.01) << tag;
          }
        }
      }
    }
  }
}

// A name keeps its colour and marker in the interval plot whatever its
// rank: the same field ranked one way and the reverse way.
TEST(FiguresTest, IntervalPlotLooksFollowNames) {
  field f = field_of(30, 3);
  const auto row_of = [](const std::string& svg, size_t rank) {
    size_t at = svg.find("<g class=\"entry\">");
    for (size_t k = 0; k < rank; ++k) at = svg.find("<g class=\"entry\">", at + 1);
    return svg.substr(at, svg.find("</g>", at) - at);
  };
  std::vector<std::string> rows_before(30), rows_after(30);
  for (const bool reversed : {false, true}) {
    for (size_t row = 0; row < 30; ++row) {
      for (size_t column = row; column < 30; ++column) {
        // Entry e scores 5 (29 - e) / 29, or 5 e / 29 reversed.
        const double a = 5.0 * static_cast<double>(reversed ? row : 29 - row) / 29;
        const double b = 5.0 * static_cast<double>(reversed ? column : 29 - column) / 29;
        set_pair(f.results, row, column, {}, a, b, 0, 0, 1);
      }
    }
    const std::string svg = format_boxplot(f.setup, f.results);
    for (size_t e = 0; e < 30; ++e) {
      (reversed ? rows_after : rows_before)[e] = row_of(svg, reversed ? 29 - e : e);
    }
  }
  for (size_t e = 0; e < 30; ++e) {
    const std::string& name = f.setup.entries[e].name;
    const std::string colour = "\"" + hex(strategy_colour(name)) + "\"";
    EXPECT_NE(std::string::npos, rows_before[e].find(colour)) << name << ": " << rows_before[e];
    // The same marks, only moved: the same shape and colours.
    const auto shape = [](std::string row) {
      for (const char* coordinate : {" x1=\"", " x2=\"", " y1=\"", " y2=\"", " cx=\"", " cy=\"", " d=\""}) {
        for (size_t at = row.find(coordinate); at != std::string::npos; at = row.find(coordinate, at + 1)) {
          const size_t start = at + std::string(coordinate).size();
          row.erase(start, row.find('"', start) - start);
        }
      }
      return row;
    };
    EXPECT_EQ(shape(rows_before[e]), shape(rows_after[e])) << name;
  }
}

}  // namespace
}  // namespace dilemma
