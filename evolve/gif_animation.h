#ifndef DILEMMA_EVOLVE_GIF_ANIMATION_H_
#define DILEMMA_EVOLVE_GIF_ANIMATION_H_

// The lattice's pictures as one animated GIF (GIF89a), built in memory
// frame by frame. Each cell is a square of cell_pixels x cell_pixels
// pixels of its palette colour. The animation loops forever; every frame
// shows for the delay given, the last two seconds longer, so that the end
// of a run can be seen before it starts again.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "research/reports/svg_canvas.h"

struct GifFileType;

namespace dilemma {

class gif_animation {
 public:
  // Throws run_error (status 1) for a palette of more than 256 colours,
  // which a GIF cannot hold, or a frame wider than 65535 pixels.
  // REQUIRES: size > 0, cell_pixels > 0, palette not empty,
  // delay_centiseconds <= 65535.
  gif_animation(uint32_t size, uint32_t cell_pixels, std::span<const rgb> palette,
                unsigned delay_centiseconds);
  ~gif_animation();
  gif_animation(const gif_animation&) = delete;
  gif_animation& operator=(const gif_animation&) = delete;

  // One more frame: each cell's palette index, row by row.
  // REQUIRES: not finished; indices.size() == size * size, every index
  // below the palette's size.
  void add(std::span<const uint16_t> indices);

  // The bytes of the whole animation. Throws run_error when giflib fails
  // (no memory). REQUIRES: not finished; at least one frame added.
  std::string finish();

 private:
  // Writes pending_ as a frame shown for `delay` centiseconds.
  void write_pending(unsigned delay);
  // Throws run_error with giflib's complaint unless `status` is GIF_OK.
  void check(int status) const;

  uint32_t size_;
  uint32_t cell_pixels_;
  unsigned delay_;
  size_t colours_;
  std::string bytes_;
  GifFileType* gif_ = nullptr;
  // The frame last added: written when the next comes, or at the end with
  // the last frame's longer delay.
  std::vector<uint16_t> pending_;
  std::vector<unsigned char> line_;  // one row of pixels as giflib takes it
  bool finished_ = false;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_GIF_ANIMATION_H_
