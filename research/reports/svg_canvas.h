#ifndef DILEMMA_RESEARCH_REPORTS_SVG_CANVAS_H_
#define DILEMMA_RESEARCH_REPORTS_SVG_CANVAS_H_

// What the figures share: an SVG document built element by element, its
// heading and value axis, the colour scale and the text measures that size
// the margins.

#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"

namespace dilemma {

// The blank border of every figure.
constexpr double figure_margin = 16;
// The colour of axes and marks.
constexpr const char* figure_ink = "#222222";
// sin 45 degrees: how far a name slanted at 45 degrees reaches across and down.
constexpr double sine_45 = 0.7071067811865476;

// The font size of labels, and the width a character takes at it: the
// figures leave this much room per character of a name.
constexpr double label_font_size = 12;
constexpr double label_char_width = 7;

// The width that `text` takes at `font_size`, counting each UTF-8
// character once.
double text_width(const std::string& text, double font_size = label_font_size);

// The widest of the entries' names (0 without entries), and of the values
// of `ticks` as the axes write them, at label_font_size.
double widest_name(const std::vector<strategy_spec>& entries);
double widest_tick_label(const std::vector<double>& ticks);

// `text` with &, <, > and both quotes replaced by XML references.
std::string xml_escaped(const std::string& text);

struct rgb {
  int red = 0, green = 0, blue = 0;
};

// The colour of `share` (0 to 1, clamped) on a viridis-like scale: dark
// purple through blue and green to yellow, even in lightness, readable with
// every common colour-vision deficiency and in grey.
rgb viridis(double share);

// The anchors that viridis() interpolates, at equal steps from 0 to 1.
const std::vector<rgb>& viridis_anchors();

// "#rrggbb".
std::string hex(rgb colour);

// The sRGB relative luminance, 0 for black to 1 for white.
double relative_luminance(rgb colour);

// Black or white, whichever contrasts more with `background`.
std::string text_colour_on(rgb background);

// Round values from `low` to `high` for an axis, about `count` of them,
// steps of 1, 2, 2.5 or 5 times a power of ten; the first at or below
// `low`, the last at or above `high`. REQUIRES: low < high.
std::vector<double> axis_ticks(double low, double high, int count);

// A plot's rectangle and the values that its height spans, `low` at the
// bottom edge and `high` at the top. REQUIRES: low < high.
struct value_frame {
  double x = 0, y = 0, width = 0, height = 0;
  double low = 0, high = 1;

  double y_of(double value) const { return y + height * (high - value) / (high - low); }
};

// The size a figure is asked to take (--svg-size WxH), in pixels; zero
// for the figure's own size. A figure fits its contents to it.
struct figure_size {
  double width = 0, height = 0;
  bool given() const { return width > 0; }
};
constexpr double min_figure_side = 200;
constexpr double max_figure_side = 16384;

// An SVG document of the given size, white, with a title, a subtitle of
// one or more lines, and then its elements.
class svg_canvas {
 public:
  svg_canvas(double width, double height, const std::string& title,
             const std::vector<std::string>& subtitle_lines);

  // The height that the title and subtitle lines take at the top, and the
  // width that they take with the margins on both sides.
  static double heading_height(size_t subtitle_lines);
  static double heading_width(const std::string& title,
                              const std::vector<std::string>& subtitle_lines);

  // Raw markup, already escaped, for what the helpers below do not draw.
  void add(const std::string& markup);

  // `fill` and `extra` are attribute values and attributes written as given.
  void rect(double x, double y, double width, double height, const std::string& fill,
            const std::string& extra = "");
  void line(double x1, double y1, double x2, double y2, const std::string& stroke,
            double stroke_width = 1);
  // `anchor` is start, middle or end; `rotation` in degrees about (x, y).
  void text(double x, double y, const std::string& content, const std::string& anchor,
            double font_size = label_font_size, const std::string& fill = "black",
            double rotation = 0);

  // The frame's left axis with a light grid line, a mark and the value at
  // each of `ticks`, its bottom axis, and `label` read upwards, centred at
  // label_x.
  void value_axis(const value_frame& frame, const std::vector<double>& ticks,
                  const std::string& label, double label_x);

  // The document, ending with a line break.
  std::string finish() const;

 private:
  std::string body_;
};

// A coordinate with at most two decimals and no trailing zeros.
std::string coordinate(double value);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_SVG_CANVAS_H_
