// Tests for evolve/trajectory_svg and evolve/estimate_panel: the legend
// names at most a dozen entries and "others", every text stays inside the
// canvas at any size, the fixation panel's axis turns logarithmic when
// the values span orders, and its neutral 1/N line sits where the axis
// puts 1/N.

#include "evolve/trajectory_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "evolve/estimate_panel.h"
#include "research/statistics/statistics.h"
#include "tests/support/xml_check.h"

namespace dilemma {
namespace {

struct svg_text {
  double x = 0, y = 0, size = label_font_size, rotation = 0;
  std::string anchor = "start", content;
};

std::string attribute(const std::string& tag, const std::string& name) {
  const std::regex pattern(" " + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(tag, match, pattern) ? match[1].str() : "";
}

std::string unescaped(std::string text) {
  static const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references) {
    for (size_t at; (at = text.find(reference)) != std::string::npos;) {
      text.replace(at, std::string(reference).size(), character);
    }
  }
  return text;
}

std::vector<svg_text> texts_of(const std::string& svg) {
  std::vector<svg_text> texts;
  const std::regex pattern("<text([^>]*)>([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), pattern), end; it != end; ++it) {
    const std::string tag = (*it)[1].str();
    svg_text text;
    text.x = std::stod(attribute(tag, "x"));
    text.y = std::stod(attribute(tag, "y"));
    if (!attribute(tag, "font-size").empty()) text.size = std::stod(attribute(tag, "font-size"));
    if (!attribute(tag, "text-anchor").empty()) text.anchor = attribute(tag, "text-anchor");
    const std::string transform = attribute(tag, "transform");
    if (!transform.empty()) text.rotation = std::stod(transform.substr(7));
    text.content = unescaped((*it)[2].str());
    texts.push_back(text);
  }
  return texts;
}

// The viewBox's width and height.
std::pair<double, double> canvas_of(const std::string& svg) {
  const std::string box = attribute(svg.substr(svg.find("<svg"), 400), "viewBox");
  double x = 0, y = 0, width = 0, height = 0;
  std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x, &y, &width, &height);
  return {width, height};
}

// Every text's box, by the width estimate the figures use, its ascent
// 0.8 and descent 0.25 of the font size, turned by its rotation, within
// the canvas.
void expect_texts_inside(const std::string& svg, const std::string& tag) {
  ASSERT_EQ("", test_support::xml_fault(svg)) << tag;
  const auto [width, height] = canvas_of(svg);
  ASSERT_GT(width, 0) << tag;
  for (const svg_text& text : texts_of(svg)) {
    const double w = text_width(text.content, text.size);
    const double left = text.anchor == "middle" ? -w / 2 : text.anchor == "end" ? -w : 0;
    const double angle = text.rotation * std::acos(-1.0) / 180;
    for (const double dx : {left, left + w}) {
      for (const double dy : {-0.8 * text.size, 0.25 * text.size}) {
        const double x = text.x + dx * std::cos(angle) - dy * std::sin(angle);
        const double y = text.y + dx * std::sin(angle) + dy * std::cos(angle);
        EXPECT_TRUE(x >= -0.5 && x <= width + 0.5 && y >= -0.5 && y <= height + 0.5)
            << tag << ": \"" << text.content << "\" reaches (" << x << ", " << y
            << ") on a canvas of " << width << " x " << height;
      }
    }
  }
}

strategy_spec named(const std::string& name) {
  strategy_spec entry;
  entry.name = entry.spelling = name;
  return entry;
}

// An ecology of `count` entries, entry e's share growing to a final
// weight e + 1 (normalised), with names of a length that varies.
evolution ecology_of(size_t count) {
  evolution run;
  run.options.model = evolve_model::ecology;
  run.options.generations = 50;
  double total = 0;
  for (size_t e = 0; e < count; ++e) {
    run.options.common.setup.entries.push_back(
        named((e % 3 == 2 ? "a-longer-strategy-name-" : "s") + std::to_string(e + 1)));
    run.options.counts.push_back(1);
    total += static_cast<double>(e + 1);
  }
  for (size_t t = 0; t <= 50; ++t) {
    std::vector<double> row;
    for (size_t e = 0; e < count; ++e) {
      const double start = 1.0 / static_cast<double>(count);
      const double end = static_cast<double>(e + 1) / total;
      row.push_back(start + (end - start) * static_cast<double>(t) / 50);
    }
    run.trajectory.push_back(row);
  }
  run.trajectory_end = 50;
  return run;
}

// Moran runs of a population of 100: the first entry fixed in 77 of
// 10000 runs (0.0077), the second in the rest; the others never.
evolution moran_of(size_t count, bool mutating) {
  evolution run = ecology_of(count);
  run.options.model = evolve_model::moran;
  run.options.counts.assign(count, 0);
  run.options.counts[0] = 1;
  run.options.counts[1] = 99;
  run.options.runs = 10000;
  run.options.generations = 1000;
  run.options.mutation = mutating ? 0.01 : 0;
  moran_summary summary;
  summary.runs = 10000;
  summary.fixations.assign(count, 0);
  summary.fixations[0] = 77;
  summary.fixations[1] = 10000 - 77;
  for (const uint64_t fixed : summary.fixations) {
    summary.probability.push_back(static_cast<double>(fixed) / 10000);
    summary.wilson.push_back(wilson_interval(fixed, 10000));
  }
  summary.mean_shares = run.trajectory.back();
  summary.mutating = mutating;
  for (const double share : summary.mean_shares) {
    summary.mean_share_interval.push_back({share * 0.9, std::min(1.0, share * 1.1)});
  }
  run.moran = summary;
  // A band over the runs at three points.
  share_band band;
  band.runs = 10000;
  band.times = {0, 500, 1000};
  for (const size_t t : {size_t{0}, size_t{25}, size_t{50}}) {
    std::vector<double> low, high;
    for (const double share : run.trajectory[t]) {
      low.push_back(share * 0.8);
      high.push_back(std::min(1.0, share * 1.2));
    }
    band.mean.push_back(run.trajectory[t]);
    band.low.push_back(low);
    band.high.push_back(high);
  }
  run.band = band;
  return run;
}

// The legend's lines: the texts at the legend's x, right of the plot.
std::vector<std::string> legend_of(const std::string& svg, const evolution& run) {
  std::vector<std::string> names;
  for (const svg_text& text : texts_of(svg)) {
    bool entry = text.content.rfind("others (", 0) == 0;
    for (const strategy_spec& spec : run.options.common.setup.entries) {
      entry = entry || spec.name == text.content;
    }
    if (entry && text.rotation == 0) names.push_back(text.content);
  }
  return names;
}

TEST(TrajectoryFigureTest, LegendNamesTheLargestFinalSharesAndOthers) {
  const evolution thirty = ecology_of(30);
  std::vector<std::string> expected;
  for (size_t e = 30; e > 18; --e) expected.push_back(thirty.options.common.setup.entries[e - 1].name);
  expected.push_back("others (18)");
  EXPECT_EQ(expected, legend_of(format_trajectory_svg(thirty), thirty));
  // Thirteen or fewer: every entry in the order given, no "others".
  const evolution thirteen = ecology_of(13);
  const std::vector<std::string> legend = legend_of(format_trajectory_svg(thirteen), thirteen);
  ASSERT_EQ(13u, legend.size());
  EXPECT_EQ("s1", legend.front());
  EXPECT_EQ("s13", legend.back());
}

TEST(TrajectoryFigureTest, EveryTextInsideTheCanvasAtAnySize) {
  const std::vector<figure_size> sizes = {{}, {200, 200}, {340, 260}, {680, 480}, {1800, 1200},
                                          {16384, 200}};
  for (const size_t count : {2u, 9u, 30u, 100u}) {
    const std::vector<std::pair<std::string, evolution>> runs = {
        {"ecology", ecology_of(count)},
        {"moran", moran_of(count, false)},
        {"moran with mutation", moran_of(count, true)}};
    for (const auto& [what, run] : runs) {
      for (const figure_size size : sizes) {
        const std::string svg = format_trajectory_svg(run, size);
        const std::string tag = what + " of " + std::to_string(count) + " at " +
                                std::to_string(size.width) + " x " + std::to_string(size.height);
        expect_texts_inside(svg, tag);
        if (size.given()) {
          EXPECT_NE(std::string::npos,
                    svg.find("width=\"" + coordinate(size.width) + "\" height=\"" +
                             coordinate(size.height) + "\""))
              << tag;
        }
      }
    }
  }
}

// 0.0077 (Wilson interval from about 0.0062) beside 0.9923 and 1/N =
// 0.01: from 0.005 to 1, more than two decades, so ticks at the ends and
// the powers of ten; 0.01 is log 2 / log 200 of the way up.
TEST(EstimatePanelTest, AxisLogarithmicAcrossOrdersZoomedWithinOne) {
  const interval rare = wilson_interval(77, 10000), common = wilson_interval(9923, 10000);
  const std::vector<estimate_point> spread = {{"a", 0.0077, rare.low, rare.high, {}},
                                              {"b", 0.9923, common.low, common.high, {}}};
  const estimate_axis log_axis = choose_estimate_axis(spread, reference_line{0.01, ""});
  EXPECT_TRUE(log_axis.logarithmic);
  EXPECT_FALSE(log_axis.zero_at_foot);
  EXPECT_EQ((std::vector<double>{0.005, 0.01, 0.1, 1}), log_axis.ticks);
  EXPECT_NEAR(std::log10(2.0) / std::log10(200.0), log_axis.fraction(0.01), 1e-12);
  EXPECT_NEAR(0.5, log_axis.fraction(std::sqrt(0.005)), 1e-12);

  // Within two decades every 1, 2 and 5: 0.06 to 0.7 spans 0.05 to 1.
  const std::vector<estimate_point> shares = {{"a", 0.2, 0.06, 0.7, {}}};
  EXPECT_EQ((std::vector<double>{0.05, 0.1, 0.2, 0.5, 1}),
            choose_estimate_axis(shares, std::nullopt).ticks);

  // An entry that never fixed: 0 at the foot, a tick of its own, the
  // axis's low end zero_gap above it.
  const interval none = wilson_interval(0, 10000);
  const std::vector<estimate_point> with_none = {{"a", 0, 0, none.high, {}},
                                                 {"b", 1, common.low, 1, {}}};
  const estimate_axis foot = choose_estimate_axis(with_none, std::nullopt);
  EXPECT_TRUE(foot.logarithmic);
  EXPECT_TRUE(foot.zero_at_foot);
  ASSERT_GE(foot.ticks.size(), 2u);
  EXPECT_EQ(0.0, foot.ticks[0]);
  EXPECT_EQ(0.0002, foot.ticks[1]);  // none.high = 3.84 / 10003.84 = 0.000384
  EXPECT_EQ(0.0, foot.fraction(0));
  EXPECT_NEAR(zero_gap, foot.fraction(0.0002), 1e-12);
  EXPECT_NEAR(1, foot.fraction(1), 1e-12);

  // One order, nothing zero: linear, zoomed in above 0.
  const std::vector<estimate_point> close = {{"a", 0.3, 0.25, 0.35, {}},
                                             {"b", 0.5, 0.45, 0.55, {}}};
  const estimate_axis zoomed = choose_estimate_axis(close, std::nullopt);
  EXPECT_FALSE(zoomed.logarithmic);
  EXPECT_GT(zoomed.low, 0);
  EXPECT_LE(zoomed.low, 0.25);
  EXPECT_GE(zoomed.high, 0.55);
  // A zero (an entry that never fixed) among values of one order: from 0.
  const std::vector<estimate_point> with_zero = {{"a", 0.3, 0, 0.6, {}}};
  const estimate_axis from_zero = choose_estimate_axis(with_zero, std::nullopt);
  EXPECT_FALSE(from_zero.logarithmic);
  EXPECT_EQ(0.0, from_zero.low);
}

TEST(EstimatePanelTest, NeutralLineWhereTheAxisPutsOneOverN) {
  const evolution run = moran_of(9, false);
  const std::string svg = format_trajectory_svg(run);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(svg, match, std::regex("<line class=\"reference\"[^>]*>")));
  const double line_y = std::stod(attribute(match[0].str(), "y1"));
  // Tick values of the panel: at the left of the plot, ending at its axis.
  double tick_001 = NAN, tick_01 = NAN;
  for (const svg_text& text : texts_of(svg)) {
    if (text.anchor != "end" || text.rotation != 0) continue;
    if (text.content == "0.001") tick_001 = text.y;
    if (text.content == "0.01") tick_01 = text.y;
  }
  ASSERT_FALSE(std::isnan(tick_001)) << "no 0.001 on the axis";
  ASSERT_FALSE(std::isnan(tick_01)) << "no 0.01 on the axis";
  // N = 100: 1/N is the 0.01 tick itself (its label 4 below the mark).
  EXPECT_NEAR(tick_01 - 4, line_y, 0.011);
  EXPECT_NE(std::string::npos, svg.find(">neutral 1/N = 0.01<"));
  // Every interval drawn at least min_interval_pixels long.
  const std::regex segment(
      "<line x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\" "
      "stroke=\"#222222\" stroke-width=\"1.5\"/>");
  size_t intervals = 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), segment), end; it != end; ++it) {
    if ((*it)[1].str() != (*it)[3].str()) continue;  // the caps
    ++intervals;
    EXPECT_GE(std::abs(std::stod((*it)[2].str()) - std::stod((*it)[4].str())),
              min_interval_pixels - 0.011);
  }
  EXPECT_EQ(9u, intervals);
}

// With mutation the panel shows time-averaged shares, nothing of fixation.
TEST(EstimatePanelTest, MutationShowsTimeAveragedShares) {
  const std::string svg = format_trajectory_svg(moran_of(9, true));
  EXPECT_NE(std::string::npos, svg.find(">Time-averaged share over 10000 runs, with 95% intervals"));
  EXPECT_EQ(std::string::npos, svg.find("Fixation"));
  EXPECT_EQ(std::string::npos, svg.find("class=\"reference\""));
}

}  // namespace
}  // namespace dilemma
