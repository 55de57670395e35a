/*
 * Builds an SVG figure as one growing string and works out what such a figure needs: text widths,
 * tick values, labels and colours. Widths are estimated from character counts, and wrapping and
 * cutting rest on those estimates. A canvas opens the document and draws its heading on
 * construction; each later drawing call appends markup, so later elements are painted over earlier
 * ones. finish() supplies the closing tag. The axis methods get positions from the frame passed in
 * and labels from tick_texts(), which widest_tick_label() also measures.
 */
#include "research/reports/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/require.h"
#include "research/reports/number_text.h"

namespace dilemma {

namespace {

constexpr double title_font_size = 16;
constexpr double title_line = 22;
constexpr double subtitle_font_size = 12;
constexpr double subtitle_line = 16;

// Undoes the sRGB transfer curve for a channel from 0 to 255, giving linear light from 0 to 1, as
// the luminance sum needs.
double linear_channel(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx), then scales the
// average character width with the font size. An accented letter of two bytes counts once.
double text_width(const std::string& text, double font_size) {
  size_t characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * label_char_width * font_size / label_font_size;
}

double widest_name(const std::vector<strategy_spec>& entries) {
  double widest = 0;
  for (const strategy_spec& entry : entries) widest = std::max(widest, text_width(entry.name));
  return widest;
}

// Measures the same texts the axes draw, so the room reserved for labels follows their shared
// number of decimals.
double widest_tick_label(const std::vector<double>& ticks) {
  double widest = 0;
  for (const std::string& text : tick_texts(ticks)) widest = std::max(widest, text_width(text));
  return widest;
}

// Adds a tenth to the estimate as a margin for text wider than average; fitting decisions use this
// width.
double drawn_width(const std::string& text, double font_size) {
  return 1.1 * text_width(text, font_size);
}

std::string fitted_text(const std::string& text, double width, double font_size) {
  if (drawn_width(text, font_size) <= width) return text;
  static const std::string ellipsis = "\xE2\x80\xA6";
  // Whole characters while the ellipsis still fits after them.
  std::string kept;
  // The end of the part kept, moved only by whole characters so that the cut never splits a UTF-8
  // sequence.
  size_t end = 0;
  while (end < text.size()) {
    size_t next = end + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    if (drawn_width(text.substr(0, next) + ellipsis, font_size) > width) break;
    end = next;
  }
  // Where not even the ellipsis fits, the text is left out altogether.
  if (drawn_width(ellipsis, font_size) > width) return "";
  return text.substr(0, end) + ellipsis;
}

// Gives all ticks the decimals of the one that needs most, six at the utmost: 0, 2.5 and 5 become
// 0.0, 2.5 and 5.0. Values that are not finite have no say in the number of decimals.
std::vector<std::string> tick_texts(const std::vector<double>& ticks) {
  int decimals = 0;
  for (const double tick : ticks) {
    if (!std::isfinite(tick)) continue;
    // Relative for large ticks and absolute below 1, so that floating-point noise does not ask for
    // more decimals.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(tick));
    int needed = 0;
    while (needed < 6 &&
           std::fabs(std::round(tick * std::pow(10.0, needed)) / std::pow(10.0, needed) - tick) >
               tolerance) {
      ++needed;
    }
    decimals = std::max(decimals, needed);
  }
  std::vector<std::string> texts;
  for (const double tick : ticks) {
    std::string text = fixed_text(tick, decimals);
    // A value rounding to zero reads as zero, not minus zero.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    texts.push_back(text);
  }
  return texts;
}

// Finds the smallest step among 1, 2, 5, 10, 20, 50 and so on that puts labels at least min_pitch
// apart. For a pitch of 3 and a minimum of 20, strides 2 and 5 give 6 and 15, so 10 is taken.
size_t label_stride(double pitch, double min_pitch) {
  if (pitch >= min_pitch) return 1;
  for (size_t power = 1;; power *= 10) {
    for (const size_t factor : {1, 2, 5}) {
      const size_t stride = factor * power;
      if (stride > 1 && pitch * static_cast<double>(stride) >= min_pitch) return stride;
    }
    // Ends the search for a zero or tiny pitch before the products can overflow.
    if (power > (static_cast<size_t>(-1) / 100)) return power;
  }
}

namespace {

// `line` broken at blanks into lines whose drawn width at `font_size`
// fits `width`; a word longer than a line is cut short.
std::vector<std::string> wrapped(const std::string& line, double width, double font_size) {
  std::vector<std::string> lines;
  std::string current;
  size_t at = 0;
  // The bound includes the size, so an empty line still passes once; the result has at least one
  // line.
  while (at <= line.size()) {
    size_t blank = line.find(' ', at);
    if (blank == std::string::npos) blank = line.size();
    const std::string word = line.substr(at, blank - at);
    const std::string joined = current.empty() ? word : current + " " + word;
    // A word that starts a line is accepted whatever its width; the loop at the end cuts it to
    // fit.
    if (drawn_width(joined, font_size) <= width || current.empty()) {
      current = joined;
    } else {
      lines.push_back(current);
      current = word;
    }
    at = blank + 1;
  }
  lines.push_back(current);
  for (std::string& each : lines) each = fitted_text(each, width, font_size);
  return lines;
}

}  // namespace

// Wraps title and subtitle between the margins, then shortens them to max_height; zero or less
// means no limit. The title is cut to one line only if it is too tall by itself, and subtitle
// lines go from the last upwards. One title line stays even if it exceeds the limit. The full
// title is kept beside the drawn lines.
heading_lines fit_heading(const std::string& title, const std::vector<std::string>& subtitle,
                          double width, double max_height) {
  const double room = width - 2 * figure_margin;
  heading_lines heading;
  heading.title = title;
  heading.title_lines = wrapped(title, room, title_font_size);
  for (const std::string& line : subtitle) {
    for (std::string& part : wrapped(line, room, subtitle_font_size)) {
      heading.subtitle_lines.push_back(std::move(part));
    }
  }
  if (max_height > 0) {
    // The title first keeps to one line if it alone is too tall.
    const heading_lines bare{title, heading.title_lines, {}};
    if (svg_canvas::heading_height(bare) > max_height) {
      heading.title_lines = {fitted_text(title, room, title_font_size)};
    }
    while (!heading.subtitle_lines.empty() && svg_canvas::heading_height(heading) > max_height) {
      heading.subtitle_lines.pop_back();
    }
  }
  return heading;
}

// Works character by character, so the ampersands of inserted references are not escaped again.
std::string xml_escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

const std::vector<rgb>& viridis_anchors() {
  // Nine samples of matplotlib's viridis at equal steps.
  static const std::vector<rgb> anchors = {
      {0x44, 0x01, 0x54}, {0x47, 0x2d, 0x7b}, {0x3b, 0x52, 0x8b},
      {0x2c, 0x72, 0x8e}, {0x21, 0x91, 0x8c}, {0x28, 0xae, 0x80},
      {0x5e, 0xc9, 0x62}, {0xad, 0xdc, 0x30}, {0xfd, 0xe7, 0x25},
  };
  return anchors;
}

// Interpolates linearly between neighbouring anchors. A share of 0.3 lies at position 2.4, so red
// goes 0.4 of the way from 59 to 44, which is 53. Shares outside 0 to 1 are clamped, and NaN takes
// the first colour.
rgb viridis(double share) {
  const std::vector<rgb>& anchors = viridis_anchors();
  const double clamped = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
  const double position = clamped * static_cast<double>(anchors.size() - 1);
  // The cap keeps a following anchor in range: a share of 1 gives position 8, becoming anchor 7
  // with t = 1.
  const size_t below = std::min(static_cast<size_t>(position), anchors.size() - 2);
  const double t = position - static_cast<double>(below);
  const rgb& a = anchors[below];
  const rgb& b = anchors[below + 1];
  auto mix = [t](int from, int to) {
    return static_cast<int>(std::lround(from + t * (to - from)));
  };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// The masks hold each channel to two digits, so the text exactly fills the buffer with its
// terminating zero.
std::string hex(rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red & 0xFF, colour.green & 0xFF,
                colour.blue & 0xFF);
  return text;
}

// The weights add up to 1, so black gives 0 and white 1.
double relative_luminance(rgb colour) {
  return 0.2126 * linear_channel(colour.red) + 0.7152 * linear_channel(colour.green) +
         0.0722 * linear_channel(colour.blue);
}

std::string text_colour_on(rgb background) {
  // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against black and white.
  const double luminance = relative_luminance(background);
  // Black has luminance 0 and white 1. The two ratios meet near a luminance of 0.18; lighter
  // backgrounds get black text, and so does a tie.
  const double against_black = (luminance + 0.05) / 0.05;
  const double against_white = 1.05 / (luminance + 0.05);
  return against_black >= against_white ? "black" : "white";
}

// Picks the smallest step of 1, 2, 2.5, 5 or 10 times a power of ten that is no less than the
// range divided by count. From 0.3 to 9.7 with a count of 5 the rough step is 1.88, the step 2 and
// the ticks 0, 2, 4, 6, 8, 10: the outer ticks enclose the range.
std::vector<double> axis_ticks(double low, double high, int count) {
  DILEMMA_REQUIRE(low < high && count > 0);
  const double rough = (high - low) / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = 10 * power;
  for (double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  }
  std::vector<double> ticks;
  // The small slack keeps rounding error from adding a tick when a bound already lies on a
  // multiple of the step.
  const double first = std::floor(low / step + 1e-9);
  const double last = std::ceil(high / step - 1e-9);
  for (double k = first; k <= last; ++k) {
    // Multiplying afresh avoids the error that repeated adding of the step would build up.
    const double tick = k * step;
    ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0.0 : tick);
  }
  return ticks;
}

// Two decimals at most, without trailing zeros: 12.50 becomes 12.5 and 100.00 becomes 100. For
// finite values the decimal point stops the stripping, so zeros of the whole part survive.
std::string coordinate(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string result = text;
  while (result.back() == '0') result.pop_back();
  if (result.back() == '.') result.pop_back();
  if (result == "-0") result = "0";
  return result;
}

// Takes the title as a single line, without wrapping or cutting; fit_heading() prepares headings
// that need either.
svg_canvas::svg_canvas(double width, double height, const std::string& title,
                       const std::vector<std::string>& subtitle_lines)
    : svg_canvas(width, height, heading_lines{title, {title}, subtitle_lines}) {}

svg_canvas::svg_canvas(double width, double height, const heading_lines& heading) {
  const std::string& title = heading.title;
  const std::string w = coordinate(std::ceil(width));
  const std::string h = coordinate(std::ceil(height));
  body_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  body_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"" +
           coordinate(label_font_size) + "\">\n";
  // The document's title element gets the whole title, even where the drawn lines are cut.
  body_ += "<title>" + xml_escaped(title) + "</title>\n";
  // The background is a path: rect elements are the figure's data.
  body_ += "<path d=\"M0 0H" + w + "V" + h + "H0Z\" fill=\"white\"/>\n";
  // The steps down the page here must agree with heading_height(), which uses the same line
  // constants, or the heading would run into the figure below it.
  double y = figure_margin;
  for (const std::string& line : heading.title_lines) {
    text(figure_margin, y + title_font_size, line, "start", title_font_size);
    y += title_line;
  }
  for (const std::string& line : heading.subtitle_lines) {
    y += subtitle_line;
    text(figure_margin, y - 4, line, "start", subtitle_font_size, "#444444");
  }
}

// Assumes one title line; the overload below counts the lines a fitted heading really has. Both
// end with a gap of 12.
double svg_canvas::heading_height(size_t subtitle_lines) {
  return figure_margin + title_line + static_cast<double>(subtitle_lines) * subtitle_line + 12;
}

double svg_canvas::heading_height(const heading_lines& heading) {
  return figure_margin + static_cast<double>(heading.title_lines.size()) * title_line +
         static_cast<double>(heading.subtitle_lines.size()) * subtitle_line + 12;
}

double svg_canvas::heading_width(const std::string& title,
                                 const std::vector<std::string>& subtitle_lines) {
  double width = 2 * figure_margin + text_width(title, title_font_size);
  for (const std::string& line : subtitle_lines) {
    width = std::max(width, 2 * figure_margin + text_width(line, subtitle_font_size));
  }
  return width;
}

// The markup goes in as it stands, so text within it must already be escaped.
void svg_canvas::add(const std::string& markup) { body_ += markup + "\n"; }

void svg_canvas::rect(double x, double y, double width, double height, const std::string& fill,
                      const std::string& extra) {
  body_ += "<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
           coordinate(width) + "\" height=\"" + coordinate(height) + "\" fill=\"" + fill + "\"" +
           (extra.empty() ? "" : " " + extra) + "/>\n";
}

void svg_canvas::line(double x1, double y1, double x2, double y2, const std::string& stroke,
                      double stroke_width) {
  body_ += "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
           coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\" stroke=\"" + stroke +
           "\" stroke-width=\"" + coordinate(stroke_width) + "\"/>\n";
}

// Attributes equal to the defaults are left out: the size is inherited from the root element,
// black and start are SVG's own. The content is escaped here, so callers pass it plain. A
// rotation, in degrees, turns the text about its own anchor point.
void svg_canvas::text(double x, double y, const std::string& content, const std::string& anchor,
                      double font_size, const std::string& fill, double rotation) {
  body_ += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\"";
  if (anchor != "start") body_ += " text-anchor=\"" + anchor + "\"";
  if (font_size != label_font_size) body_ += " font-size=\"" + coordinate(font_size) + "\"";
  if (fill != "black") body_ += " fill=\"" + fill + "\"";
  if (rotation != 0) {
    body_ += " transform=\"rotate(" + coordinate(rotation) + " " + coordinate(x) + " " +
             coordinate(y) + ")\"";
  }
  body_ += ">" + xml_escaped(content) + "</text>\n";
}

void svg_canvas::value_axis(const value_frame& frame, const std::vector<double>& ticks,
                            const std::string& label, double label_x) {
  const double left = frame.x;
  const double right = frame.x + frame.width;
  const double bottom = frame.y + frame.height;
  const std::vector<std::string> texts = tick_texts(ticks);
  for (size_t k = 0; k < ticks.size(); ++k) {
    const double y = frame.y_of(ticks[k]);
    // Grid lines come before the axis lines, so that the darker axes cover them where they
    // coincide.
    line(left, y, right, y, "#e3e3e3");
    line(left - 4, y, left, y, figure_ink);
    text(left - 7, y + 4, texts[k], "end");
  }
  line(left, frame.y, left, bottom, figure_ink);
  line(left, bottom, right, bottom, figure_ink);
  // Turned by -90 degrees, the label reads upwards, centred on the frame's height.
  text(label_x, frame.y + frame.height / 2, label, "middle", label_font_size, "black", -90);
}

void svg_canvas::horizontal_value_axis(const value_span& frame, const std::vector<double>& ticks,
                                       const std::string& label) {
  const double top = frame.y;
  const double bottom = frame.y + frame.height;
  const std::vector<std::string> texts = tick_texts(ticks);
  for (size_t k = 0; k < ticks.size(); ++k) {
    const double x = frame.x_of(ticks[k]);
    line(x, top, x, bottom, "#e3e3e3");
    line(x, bottom, x, bottom + 4, figure_ink);
    text(x, bottom + 17, texts[k], "middle");
  }
  line(frame.x, top, frame.x, bottom, figure_ink);
  line(frame.x, bottom, frame.x + frame.width, bottom, figure_ink);
  // The label's place hangs on horizontal_axis_depth, below the tick labels, whose baseline is 17
  // under the frame.
  text(frame.x + frame.width / 2, bottom + horizontal_axis_depth - 5, label, "middle");
}

// Adds the closing tag to a copy: the canvas stays open and can be drawn on and finished again.
std::string svg_canvas::finish() const { return body_ + "</svg>\n"; }

}  // namespace dilemma
