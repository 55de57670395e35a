// Tests for the lattice's pictures: evolve/lattice_colours (palettes, the
// four-colour rule, the default cell size), evolve/png_image and
// evolve/gif_animation, whose bytes are decoded here with libpng and
// giflib and compared pixel by pixel with the colours the rules give, and
// evolve/lattice_legend.

#include "evolve/gif_animation.h"
#include "evolve/lattice_colours.h"
#include "evolve/lattice_legend.h"
#include "evolve/png_image.h"

#include <gif_lib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "research/setup/usage_error.h"
#include "tests/support/xml_check.h"

namespace dilemma {
namespace {

const char* const blue = "#0000ff";
const char* const red = "#ff0000";
const char* const green = "#00c000";
const char* const yellow = "#ffff00";

std::vector<std::string> hexes(const std::vector<rgb>& colours) {
  std::vector<std::string> out;
  for (const rgb& colour : colours) out.push_back(hex(colour));
  return out;
}

// A picture decoded: its size and each pixel's colour as "#rrggbb", row
// by row.
struct picture {
  uint32_t width = 0, height = 0;
  std::vector<std::string> pixels;
};

// Empty when every pixel of `shown` is the colour of its cell's index in
// `indices` (a size x size lattice, cells of cell_pixels pixels); else the
// first pixel that is not.
std::string pixel_fault(const picture& shown, const std::vector<uint16_t>& indices, uint32_t size,
                        uint32_t cell_pixels, const std::vector<rgb>& palette) {
  const uint32_t width = size * cell_pixels;
  if (shown.width != width || shown.height != width || shown.pixels.size() != size_t{width} * width) {
    return "picture of " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
  }
  for (uint32_t y = 0; y < width; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const std::string expected =
          hex(palette[indices[size_t{y / cell_pixels} * size + x / cell_pixels]]);
      const std::string& got = shown.pixels[size_t{y} * width + x];
      if (got != expected) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + got +
               ", not " + expected;
      }
    }
  }
  return {};
}

uint32_t big_endian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

// The PNG's header fields, read from the bytes: the signature (8 bytes),
// the IHDR chunk's length and name (8), width, height, bit depth, colour
// type.
struct png_header {
  uint32_t width = 0, height = 0;
  int bit_depth = 0, colour_type = -1;
};

png_header header_of(const std::string& bytes) {
  png_header header;
  if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    ADD_FAILURE() << "no PNG header";
    return header;
  }
  header.width = big_endian(bytes, 16);
  header.height = big_endian(bytes, 20);
  header.bit_depth = static_cast<unsigned char>(bytes[24]);
  header.colour_type = static_cast<unsigned char>(bytes[25]);
  return header;
}

picture decode_png(const std::string& bytes) {
  picture out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << image.message;
    return out;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
    return out;
  }
  out.width = image.width;
  out.height = image.height;
  for (size_t k = 0; k + 2 < buffer.size(); k += 3) {
    out.pixels.push_back(hex({buffer[k], buffer[k + 1], buffer[k + 2]}));
  }
  png_image_free(&image);
  return out;
}

// A GIF decoded with DGifSlurp.
struct animation {
  std::string version;  // "GIF89a"
  uint32_t width = 0, height = 0;
  std::vector<picture> frames;
  std::vector<int> delays;  // centiseconds, per frame
  // Whether the Netscape extension with a loop count of 0 (forever)
  // comes before the first frame.
  bool loops_forever = false;
};

struct gif_reader {
  const std::string* bytes;
  size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* into, int length) {
  auto* reader = static_cast<gif_reader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(length), reader->bytes->size() - reader->at);
  std::memcpy(into, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

animation decode_gif(const std::string& bytes) {
  animation out;
  out.version = bytes.substr(0, 6);
  gif_reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read_bytes, &error);
  if (gif == nullptr) {
    ADD_FAILURE() << GifErrorString(error);
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = static_cast<uint32_t>(gif->SWidth);
  out.height = static_cast<uint32_t>(gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    picture frame;
    frame.width = static_cast<uint32_t>(image.ImageDesc.Width);
    frame.height = static_cast<uint32_t>(image.ImageDesc.Height);
    EXPECT_EQ(0, image.ImageDesc.Left);
    EXPECT_EQ(0, image.ImageDesc.Top);
    for (size_t k = 0; k < size_t{frame.width} * frame.height; ++k) {
      const GifColorType& c = map->Colors[image.RasterBits[k]];
      frame.pixels.push_back(hex({c.Red, c.Green, c.Blue}));
    }
    out.frames.push_back(frame);
    GraphicsControlBlock control;
    out.delays.push_back(DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK ? control.DelayTime
                                                                             : -1);
    if (i == 0) {
      for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
        const ExtensionBlock& app = image.ExtensionBlocks[b];
        const ExtensionBlock& sub = image.ExtensionBlocks[b + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 &&
            sub.Function == CONTINUE_EXT_FUNC_CODE && sub.ByteCount == 3 && sub.Bytes[0] == 1 &&
            sub.Bytes[1] == 0 && sub.Bytes[2] == 0) {
          out.loops_forever = true;
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

// A lattice of `size` x `size` cells with indices running through the
// palette, so that every colour appears and neighbours differ.
std::vector<uint16_t> running_indices(uint32_t size, size_t colours) {
  std::vector<uint16_t> indices(size_t{size} * size);
  for (size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<uint16_t>(k % colours);
  return indices;
}

// Okabe and Ito's eight colours come first, in their order; the colours
// beyond are generated, all distinct, and a longer list begins with the
// shorter one. Two entries get the classic four colours.
TEST(LatticeColoursTest, Palettes) {
  const std::vector<std::string> okabe_ito = {"#0072b2", "#d55e00", "#009e73", "#f0e442",
                                              "#56b4e9", "#e69f00", "#cc79a7", "#000000"};
  EXPECT_EQ(okabe_ito, hexes(entry_colours(8)));
  const std::vector<std::string> three = {"#0072b2", "#d55e00", "#009e73"};
  EXPECT_EQ(three, hexes(entry_colours(3)));
  EXPECT_TRUE(entry_colours(0).empty());

  // As many entries as a lattice cell can name.
  const std::vector<std::string> many = hexes(entry_colours(65535));
  ASSERT_EQ(65535u, many.size());
  EXPECT_EQ(65535u, std::set<std::string>(many.begin(), many.end()).size());
  EXPECT_EQ(okabe_ito, std::vector<std::string>(many.begin(), many.begin() + 8));
  const std::vector<std::string> twenty = hexes(entry_colours(20));
  EXPECT_EQ(twenty, std::vector<std::string>(many.begin(), many.begin() + 20));

  // The first generated colours keep away from every colour before them.
  const std::vector<rgb> first = entry_colours(distinct_colours);
  for (size_t k = 8; k < first.size(); ++k) {
    for (size_t j = 0; j < k; ++j) {
      EXPECT_GE(colour_distance(first[k], first[j]), alike_distance)
          << hex(first[k]) << " and " << hex(first[j]);
    }
  }

  const std::vector<std::string> four = {blue, red, green, yellow};
  EXPECT_EQ(four, hexes(four_colour_palette()));
  EXPECT_EQ(four, hexes(picture_palette(2)));
  EXPECT_EQ(okabe_ito, hexes(picture_palette(8)));
  EXPECT_EQ(std::vector<std::string>{"#0072b2"}, hexes(picture_palette(1)));
}

// Redmean: black to white is 255 sqrt(2 (2 + 127.5 / 256) + 4) = 764.83;
// pure red to black 255 sqrt(2 + 127.5 / 256) = 403.03 (mean red 127.5);
// pure blue to black 255 sqrt(2 + 255 / 256) = 441.39 (mean red 0); pure
// green to black 255 sqrt(4) = 510.
TEST(LatticeColoursTest, ColourDistance) {
  EXPECT_NEAR(764.83, colour_distance({0, 0, 0}, {255, 255, 255}), 0.01);
  EXPECT_NEAR(403.03, colour_distance({255, 0, 0}, {0, 0, 0}), 0.01);
  EXPECT_NEAR(441.39, colour_distance({0, 0, 0}, {0, 0, 255}), 0.01);
  EXPECT_NEAR(510.0, colour_distance({0, 255, 0}, {0, 0, 0}), 0.01);
  EXPECT_EQ(0.0, colour_distance({12, 34, 56}, {12, 34, 56}));
}

TEST(LatticeColoursTest, Labels) {
  const std::vector<std::string> two = {"allc", "alld"};
  const std::vector<std::string> four = {"allc (staying)", "alld (staying)", "newly allc",
                                         "newly alld"};
  EXPECT_EQ(four, picture_labels(two));
  const std::vector<std::string> three = {"allc", "alld", "tft"};
  EXPECT_EQ(three, picture_labels(three));
}

// The four-colour rule, one cell per case, on a 3 x 3 lattice: entry 0
// staying is blue, entry 1 staying red, newly 0 green, newly 1 yellow;
// without a previous lattice every cell stays; with three entries a cell
// has its entry's colour whatever it played before.
TEST(LatticeColoursTest, FourColourRule) {
  struct case_ {
    const char* what;
    std::vector<uint16_t> previous, cells;
    size_t entries;
    std::vector<uint16_t> indices;
  };
  const std::vector<case_> cases = {
      {"0 stays, 1 stays, 1 -> 0, 0 -> 1",
       {0, 1, 1, 0, 0, 0, 0, 0, 0},
       {0, 1, 0, 1, 0, 0, 0, 0, 0},
       2,
       {0, 1, 2, 3, 0, 0, 0, 0, 0}},
      {"every cell changed",
       {1, 1, 1, 1, 1, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 1, 1, 1, 1},
       2,
       {2, 2, 2, 2, 2, 3, 3, 3, 3}},
      {"no previous lattice", {}, {0, 1, 0, 1, 1, 0, 0, 0, 1}, 2, {0, 1, 0, 1, 1, 0, 0, 0, 1}},
      {"three entries, changes ignored",
       {2, 0, 1, 0, 0, 0, 0, 0, 0},
       {0, 1, 2, 0, 0, 0, 0, 0, 2},
       3,
       {0, 1, 2, 0, 0, 0, 0, 0, 2}},
  };
  for (const case_& c : cases) {
    EXPECT_EQ(c.indices, picture_indices(c.cells, c.previous, 3, c.entries)) << c.what;
  }
}

// 1000 / size rounded, halves up, at least 1.
TEST(LatticeColoursTest, DefaultCellPixels) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {
      {1, 1000}, {3, 333}, {99, 10}, {400, 3}, {600, 2}, {1000, 1}, {2000, 1}, {2001, 1},
      {4096, 1}};
  for (const auto& [size, pixels] : cases) EXPECT_EQ(pixels, default_cell_pixels(size)) << size;
}

// The smallest palette PNG that holds the palette, RGB beyond 256
// colours; every pixel of each cell's square in its colour.
TEST(PngImageTest, EveryPixelInItsCellsColour) {
  struct case_ {
    uint32_t size, cell_pixels;
    size_t colours;
    int bit_depth, colour_type;
  };
  const std::vector<case_> cases = {
      {3, 1, 2, 1, PNG_COLOR_TYPE_PALETTE},   {3, 4, 2, 1, PNG_COLOR_TYPE_PALETTE},
      {5, 4, 4, 2, PNG_COLOR_TYPE_PALETTE},   {5, 3, 3, 2, PNG_COLOR_TYPE_PALETTE},
      {5, 1, 5, 4, PNG_COLOR_TYPE_PALETTE},   {7, 2, 16, 4, PNG_COLOR_TYPE_PALETTE},
      {7, 3, 17, 8, PNG_COLOR_TYPE_PALETTE},  {17, 1, 256, 8, PNG_COLOR_TYPE_PALETTE},
      {20, 2, 257, 8, PNG_COLOR_TYPE_RGB},    {20, 1, 300, 8, PNG_COLOR_TYPE_RGB},
      {3, 5, 1, 1, PNG_COLOR_TYPE_PALETTE},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.size) + " cells of " +
                 std::to_string(c.cell_pixels) + " pixels, " + std::to_string(c.colours) +
                 " colours");
    const std::vector<rgb> palette = entry_colours(c.colours);
    const std::vector<uint16_t> indices = running_indices(c.size, c.colours);
    const std::string bytes = png_bytes(indices, c.size, c.cell_pixels, palette);
    const png_header header = header_of(bytes);
    EXPECT_EQ(c.size * c.cell_pixels, header.width);
    EXPECT_EQ(c.size * c.cell_pixels, header.height);
    EXPECT_EQ(c.bit_depth, header.bit_depth);
    EXPECT_EQ(c.colour_type, header.colour_type);
    EXPECT_EQ("", pixel_fault(decode_png(bytes), indices, c.size, c.cell_pixels, palette));
  }
}

// A 3 x 3 lattice after one generation, drawn with the four colours in
// squares of 4 pixels: the colours checked are written out by hand.
TEST(PngImageTest, FourColourPictureByHand) {
  const std::vector<uint16_t> previous = {0, 0, 1, 1, 1, 0, 0, 1, 0};
  const std::vector<uint16_t> cells = {0, 1, 1, 0, 1, 0, 1, 1, 0};
  const std::vector<std::string> colours = {blue, yellow, red, green, red, blue, yellow, red, blue};
  const std::string bytes =
      png_bytes(picture_indices(cells, previous, 3, 2), 3, 4, four_colour_palette());
  const picture shown = decode_png(bytes);
  ASSERT_EQ(12u, shown.width);
  ASSERT_EQ(12u, shown.height);
  for (uint32_t y = 0; y < 12; ++y) {
    for (uint32_t x = 0; x < 12; ++x) {
      EXPECT_EQ(colours[(y / 4) * 3 + x / 4], shown.pixels[y * 12 + x]) << x << ", " << y;
    }
  }
}

// libpng's refusal (wider than the million pixels it writes) becomes an
// error of one line.
TEST(PngImageTest, RefusalIsOneLineError) {
  const std::vector<uint16_t> indices(9, 0);
  try {
    png_bytes(indices, 3, 400000, four_colour_palette());
    FAIL() << "no error";
  } catch (const run_error& error) {
    const std::string message = error.what();
    EXPECT_EQ(0u, message.find("cannot encode the PNG picture: ")) << message;
    EXPECT_GT(message.size(), std::string("cannot encode the PNG picture: ").size());
    EXPECT_EQ(std::string::npos, message.find('\n')) << message;
    EXPECT_EQ(exit_failure, error.status());
  }
}

// Frames in order, each shown for the delay but the last, two seconds
// longer (at most the 65535 a GIF holds); the loop forever before the
// first frame; each pixel in its cell's colour.
TEST(GifAnimationTest, FramesDelaysAndLoop) {
  struct case_ {
    uint32_t size, cell_pixels;
    size_t colours;
    size_t frames;
    unsigned delay;
    std::vector<int> delays;
  };
  const std::vector<case_> cases = {
      {5, 4, 4, 3, 7, {7, 7, 207}},
      {3, 1, 2, 1, 0, {200}},
      {3, 2, 3, 2, 10, {10, 210}},
      {4, 3, 9, 2, 65535, {65535, 65535}},
      {17, 1, 256, 2, 5, {5, 205}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.size) + " x " +
                 std::to_string(c.size) + " cells of " + std::to_string(c.cell_pixels) +
                 " pixels, " + std::to_string(c.colours) + " colours");
    const std::vector<rgb> palette = entry_colours(c.colours);
    std::vector<std::vector<uint16_t>> frames;
    gif_animation gif(c.size, c.cell_pixels, palette, c.delay);
    for (size_t f = 0; f < c.frames; ++f) {
      // Each frame shifted by one colour, so that frames differ.
      std::vector<uint16_t> indices = running_indices(c.size, c.colours);
      for (uint16_t& index : indices) index = static_cast<uint16_t>((index + f) % c.colours);
      gif.add(indices);
      frames.push_back(indices);
    }
    const animation decoded = decode_gif(gif.finish());
    EXPECT_EQ("GIF89a", decoded.version);
    EXPECT_EQ(c.size * c.cell_pixels, decoded.width);
    EXPECT_EQ(c.size * c.cell_pixels, decoded.height);
    EXPECT_TRUE(decoded.loops_forever);
    EXPECT_EQ(c.delays, decoded.delays);
    ASSERT_EQ(c.frames, decoded.frames.size());
    for (size_t f = 0; f < c.frames; ++f) {
      EXPECT_EQ("", pixel_fault(decoded.frames[f], frames[f], c.size, c.cell_pixels, palette))
          << "frame " << f;
    }
  }
}

// A GIF's colour table holds 256 colours, and its width 65535 pixels.
TEST(GifAnimationTest, RefusesWhatGifCannotHold) {
  struct case_ {
    uint32_t size, cell_pixels;
    size_t colours;
    const char* part;
  };
  const std::vector<case_> cases = {
      {5, 1, 257, "at most 256 colours, not 257"},
      {3, 1, 1000, "at most 256 colours, not 1000"},
      {4096, 16, 2, "at most 65535 pixels wide, not 65536"},
  };
  for (const case_& c : cases) {
    try {
      gif_animation gif(c.size, c.cell_pixels, entry_colours(c.colours), 10);
      ADD_FAILURE() << "no error for " << c.part;
    } catch (const run_error& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(c.part)) << error.what();
    }
  }
}

// The number in attribute `name` of the first element after `from`.
double attribute_after(const std::string& svg, size_t from, const std::string& name) {
  const size_t at = svg.find(" " + name + "=\"", from);
  if (at == std::string::npos) return -1;
  return std::stod(svg.substr(at + name.size() + 3));
}

// Well-formed, each label escaped with its swatch's colour, and wide and
// high enough for every label at the figures' 7 pixels per character.
TEST(LatticeLegendTest, SwatchesAndLabels) {
  const std::vector<std::vector<std::string>> name_lists = {
      {"a<b&c", "alld"},
      {"allc", "alld", "tft"},
      {"a", "b", "c", "d", "e", std::string(60, 'x') + "\"q'"},
  };
  for (const std::vector<std::string>& names : name_lists) {
    SCOPED_TRACE(names[0]);
    const std::vector<std::string> labels = picture_labels(names);
    const std::vector<rgb> colours = picture_palette(names.size());
    const std::string svg = legend_svg(labels, colours);
    EXPECT_EQ("", test_support::xml_fault(svg));
    const double width = attribute_after(svg, 0, "width");
    const double height = attribute_after(svg, 0, "height");
    for (size_t k = 0; k < labels.size(); ++k) {
      const std::string escaped = xml_escaped(labels[k]);
      const size_t text = svg.find(">" + escaped + "</text>");
      ASSERT_NE(std::string::npos, text) << escaped;
      const size_t element = svg.rfind("<text", text);
      const double x = attribute_after(svg, element, "x");
      const double y = attribute_after(svg, element, "y");
      EXPECT_LE(x + 7.0 * static_cast<double>(labels[k].size()), width) << labels[k];
      EXPECT_LE(y, height) << labels[k];
      // The swatch just before the label, in its colour.
      const size_t swatch = svg.rfind("<rect", element);
      ASSERT_NE(std::string::npos, swatch);
      const size_t fill = svg.find(" fill=\"", swatch);
      ASSERT_LT(fill, element);
      EXPECT_EQ(hex(colours[k]), svg.substr(fill + 7, 7)) << labels[k];
    }
    EXPECT_EQ(std::string::npos, svg.find("a<b")) << "unescaped name";
  }
}

}  // namespace
}  // namespace dilemma
