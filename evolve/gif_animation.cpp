/*
 * Encodes square grids of colour indices as a looping GIF in memory, using giflib. The constructor
 * writes the header, the colour table and the loop extension; add() holds one frame back and
 * writes the one before it; finish() writes the last frame, closes the encoder and hands over the
 * bytes. giflib keeps a pointer to bytes_ and fills it through append(), so the object must stay
 * where it is while the encoder is open. Failed calls become a run_error.
 */
#include "evolve/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <new>
#include <utility>

#include "console/require.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

// The last frame shows this much longer than the others.
constexpr unsigned last_frame_extra = 200;
// GIF stores its dimensions in 16 bits.
constexpr uint64_t widest_frame = 65535;

// giflib's C code calls this, so an exception must not leave it. UserData is the string that was
// passed to EGifOpen().
int append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::string*>(gif->UserData);
  try {
    out->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return 0;  // giflib reports a failed write
  }
  return length;
}

[[noreturn]] void giflib_failed(int code) {
  throw run_error(std::string("cannot encode the GIF animation: ") + GifErrorString(code),
                  exit_failure);
}

// A GIF colour table has a power of two entries, at least 2.
int table_size(size_t colours) {
  // Five colours give a table of 8. The constructor has already limited the palette to 256.
  int size = 2;
  while (static_cast<size_t>(size) < colours) size *= 2;
  return size;
}

}  // namespace

gif_animation::gif_animation(uint32_t size, uint32_t cell_pixels, std::span<const rgb> palette,
                             unsigned delay_centiseconds)
    : size_(size), cell_pixels_(cell_pixels), delay_(delay_centiseconds), colours_(palette.size()) {
  DILEMMA_REQUIRE(size > 0 && cell_pixels > 0 && !palette.empty());
  DILEMMA_REQUIRE(delay_centiseconds <= 65535);
  if (palette.size() > 256) {
    throw run_error(
        "a GIF animation holds at most 256 colours, not " + std::to_string(palette.size()),
        exit_failure);
  }
  // Multiplied in 64 bits: in 32 bits, 65536 cells of 65536 pixels would wrap to 0 and pass the
  // check below.
  const uint64_t width = uint64_t{size} * cell_pixels;
  if (width > widest_frame) {
    throw run_error("a GIF animation is at most " + std::to_string(widest_frame) +
                        " pixels wide, not " + std::to_string(width),
                    exit_failure);
  }
  line_.resize(width);

  int error = 0;
  gif_ = EGifOpen(&bytes_, append, &error);
  if (gif_ == nullptr) giflib_failed(error);
  // A constructor that throws gets no destructor call, so the encoder has to be closed here.
  try {
    // Entries beyond the palette stay zero; add() refuses indices that would reach them.
    std::vector<GifColorType> table(static_cast<size_t>(table_size(palette.size())));
    for (size_t k = 0; k < palette.size(); ++k) {
      table[k] = {static_cast<GifByteType>(palette[k].red),
                  static_cast<GifByteType>(palette[k].green),
                  static_cast<GifByteType>(palette[k].blue)};
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(table.size()), table.data());
    if (map == nullptr) throw std::bad_alloc();
    // Extension blocks belong to GIF89a, and the version has to be set before the screen
    // descriptor writes it out.
    EGifSetGifVersion(gif_, true);
    const int status = EGifPutScreenDesc(gif_, static_cast<int>(width), static_cast<int>(width),
                                         map->BitsPerPixel, 0, map);
    // Freed before the status is checked, because check() may throw and the map would leak.
    GifFreeMapObject(map);
    check(status);
    // The Netscape extension: loop the animation forever (count 0).
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                              'P', 'E', '2', '.', '0'};
    static const GifByteType forever[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif_, sizeof application, application));
    check(EGifPutExtensionBlock(gif_, sizeof forever, forever));
    check(EGifPutExtensionTrailer(gif_));
  } catch (...) {
    EGifCloseFile(gif_, &error);
    throw;
  }
}

gif_animation::~gif_animation() {
  if (gif_ != nullptr) {
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
}

void gif_animation::add(std::span<const uint16_t> indices) {
  DILEMMA_REQUIRE(!finished_);
  DILEMMA_REQUIRE(indices.size() == size_t{size_} * size_);
  DILEMMA_REQUIRE(std::all_of(indices.begin(), indices.end(),
                              [this](uint16_t index) { return index < colours_; }));
  // A frame's delay depends on whether it is the last, which is known only when another frame
  // arrives or finish() is called.
  if (!pending_.empty()) write_pending(delay_);
  pending_.assign(indices.begin(), indices.end());
}

std::string gif_animation::finish() {
  DILEMMA_REQUIRE(!finished_ && !pending_.empty());
  // Set first, so that after a failure below neither add() nor finish() can be used again.
  finished_ = true;
  // A delay of 100 becomes 300 for the last frame; the cap is the largest value the 16-bit delay
  // field holds.
  write_pending(std::min(delay_ + last_frame_extra, 65535u));
  int error = 0;
  const int status = EGifCloseFile(gif_, &error);
  // Cleared even when closing failed, so that the destructor does not close the encoder a second
  // time.
  gif_ = nullptr;
  if (status != GIF_OK) giflib_failed(error);
  return std::move(bytes_);
}

void gif_animation::write_pending(unsigned delay) {
  GraphicsControlBlock control;
  // Every frame covers the whole screen, so nothing needs clearing between frames.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(delay);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  // A graphics control extension applies to the image after it, so it goes before the descriptor.
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));

  const int width = static_cast<int>(line_.size());
  check(EGifPutImageDesc(gif_, 0, 0, width, width, false, nullptr));
  // Each cell becomes a square: with 2 cells a side and 3 pixels per cell, a line has 6 pixels and
  // is written 3 times, for 6 lines in all.
  for (uint32_t r = 0; r < size_; ++r) {
    const uint16_t* cells = pending_.data() + size_t{r} * size_;
    auto out = line_.begin();
    for (uint32_t c = 0; c < size_; ++c, out += cell_pixels_) {
      // The index fits a byte: add() keeps it below the palette's size, which is at most 256.
      std::fill_n(out, cell_pixels_, static_cast<unsigned char>(cells[c]));
    }
    // giflib masks the line to the table's bits in place, which leaves
    // indices below the palette's size as they are.
    for (uint32_t k = 0; k < cell_pixels_; ++k) {
      check(EGifPutLine(gif_, line_.data(), width));
    }
  }
}

// Reads the error from the open encoder, so it cannot serve after EGifCloseFile(); finish() uses
// the code that call returns.
void gif_animation::check(int status) const {
  if (status != GIF_OK) giflib_failed(gif_->Error);
}

}  // namespace dilemma
