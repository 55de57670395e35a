#ifndef DILEMMA_EVOLVE_PNG_IMAGE_H_
#define DILEMMA_EVOLVE_PNG_IMAGE_H_

// A picture of the lattice as the bytes of a PNG file, built in memory.
// Each cell is a square of cell_pixels x cell_pixels pixels of its
// palette colour; the picture is size * cell_pixels pixels wide and high.
// Up to 256 colours it is a palette image of 1, 2, 4 or 8 bits per pixel,
// the fewest that hold the palette; beyond, 8-bit RGB.

#include <cstdint>
#include <span>
#include <string>

#include "research/reports/svg_canvas.h"

namespace dilemma {

// Throws run_error (status 1) with libpng's complaint in one line when the
// picture cannot be encoded (too large a picture, no memory).
// REQUIRES: size > 0, cell_pixels > 0, indices.size() == size * size,
// every index below palette.size().
std::string png_bytes(std::span<const uint16_t> indices, uint32_t size, uint32_t cell_pixels,
                      std::span<const rgb> palette);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_PNG_IMAGE_H_
