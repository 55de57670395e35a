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

// The room that `text` may take once drawn: text_width with a tenth more,
// as wide as DejaVu Sans's digits (the widest of its lowercase letters
// but m and w), so that a text fitted to a width by this measure stays
// inside it on screen.
double drawn_width(const std::string& text, double font_size = label_font_size);

// `text` as it is when its drawn_width fits `width`, otherwise cut short
// (at a whole UTF-8 character) and ended with an ellipsis; "" when not
// even the ellipsis fits.
std::string fitted_text(const std::string& text, double width,
                        double font_size = label_font_size);

// The values of `ticks` as an axis writes them: all with the same number
// of decimals, the fewest that show each value ("2.5", "3.0"; "0", "1");
// at most six.
std::vector<std::string> tick_texts(const std::vector<double>& ticks);

// Every how many rows (or columns) a label goes when rows are `pitch`
// apart and labels need `min_pitch`: 1, 2, 5, 10, 20, 50, ... the least
// that gives them the room. 1 when pitch >= min_pitch.
size_t label_stride(double pitch, double min_pitch);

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

// A plot's rectangle and the values that its width spans, `low` at the
// left edge and `high` at the right. REQUIRES: low < high.
struct value_span {
  double x = 0, y = 0, width = 0, height = 0;
  double low = 0, high = 1;

  double x_of(double value) const { return x + width * (value - low) / (high - low); }
};

// How far below the bottom edge horizontal_value_axis reaches: the values
// and the label under them.
constexpr double horizontal_axis_depth = 40;

// The size a figure is asked to take (--svg-size WxH), in pixels; zero
// for the figure's own size. A figure fits its contents to it.
struct figure_size {
  double width = 0, height = 0;
  bool given() const { return width > 0; }
};
constexpr double min_figure_side = 200;
constexpr double max_figure_side = 16384;

// A figure's heading as drawn: the title and the subtitle broken at
// blanks into lines that fit the figure's width.
struct heading_lines {
  std::string title;  // whole, for the document's <title>
  std::vector<std::string> title_lines, subtitle_lines;
};

// `title` and `subtitle` wrapped to a figure `width` wide (margins on both
// sides); a word too long for a line is cut short. When `max_height` is
// positive and the heading is taller: the title is kept to one line if it
// alone is too tall, then subtitle lines are dropped from the end until it
// is no taller.
heading_lines fit_heading(const std::string& title, const std::vector<std::string>& subtitle,
                          double width, double max_height = 0);

// An SVG document of the given size, white, with a title, a subtitle of
// one or more lines, and then its elements.
class svg_canvas {
 public:
  svg_canvas(double width, double height, const std::string& title,
             const std::vector<std::string>& subtitle_lines);
  // With a heading fitted by fit_heading.
  svg_canvas(double width, double height, const heading_lines& heading);

  // The height that the title and subtitle lines take at the top, and the
  // width that they take with the margins on both sides.
  static double heading_height(size_t subtitle_lines);
  static double heading_height(const heading_lines& heading);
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
  // each of `ticks` (written by tick_texts), its bottom axis, and `label`
  // read upwards, centred at label_x.
  void value_axis(const value_frame& frame, const std::vector<double>& ticks,
                  const std::string& label, double label_x);

  // The same with the values along the bottom edge, `low` at the left:
  // a light grid line, a mark and the value under it at each tick, both
  // axes, and `label` centred under the values.
  void horizontal_value_axis(const value_span& frame, const std::vector<double>& ticks,
                             const std::string& label);

  // The document, ending with a line break.
  std::string finish() const;

 private:
  void heading(const heading_lines& heading);

  std::string body_;
};

// A coordinate with at most two decimals and no trailing zeros.
std::string coordinate(double value);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_SVG_CANVAS_H_
