#include "evolve/png_image.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "console/require.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

// What libpng's callbacks share with the encoder. libpng reports an error
// by calling on_error(), which must not return: it keeps the message and
// jumps back to encode(), whose caller throws.
struct png_job {
  std::span<const uint16_t> indices;
  uint32_t size = 0;
  uint32_t cell_pixels = 0;
  std::span<const rgb> palette;
  int bit_depth = 8;  // bits per palette index; 8 per channel for RGB
  bool indexed = true;
  std::string* out = nullptr;
  std::vector<unsigned char> row;  // one row of pixels as libpng takes it
  char complaint[200] = "";
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* job = static_cast<png_job*>(png_get_error_ptr(png));
  std::snprintf(job->complaint, sizeof job->complaint, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void flush(png_structp) {}

int bits_for(size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// The pixels of lattice row `r` into job.row.
void fill_row(png_job& job, uint32_t r) {
  const uint16_t* cells = job.indices.data() + size_t{r} * job.size;
  unsigned char* out = job.row.data();
  const uint32_t p = job.cell_pixels;
  if (!job.indexed) {
    for (uint32_t c = 0; c < job.size; ++c) {
      const rgb& colour = job.palette[cells[c]];
      for (uint32_t k = 0; k < p; ++k) {
        *out++ = static_cast<unsigned char>(colour.red);
        *out++ = static_cast<unsigned char>(colour.green);
        *out++ = static_cast<unsigned char>(colour.blue);
      }
    }
  } else if (job.bit_depth == 8) {
    for (uint32_t c = 0; c < job.size; ++c, out += p) {
      std::memset(out, cells[c], p);
    }
  } else {
    // Packed pixels, the first in the high bits of its byte.
    std::memset(out, 0, job.row.size());
    const int depth = job.bit_depth;
    size_t pixel = 0;
    for (uint32_t c = 0; c < job.size; ++c) {
      for (uint32_t k = 0; k < p; ++k, ++pixel) {
        const size_t bit = pixel * static_cast<size_t>(depth);
        out[bit / 8] |= static_cast<unsigned char>(cells[c] << (8 - depth - bit % 8));
      }
    }
  }
}

// Writes the whole picture; false when libpng reported an error. Nothing
// here owns memory: on_error() jumps back past these frames.
bool encode(png_structp png, png_infop info, png_job& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const png_uint_32 width = job.size * job.cell_pixels;
  png_set_write_fn(png, job.out, append, flush);
  png_set_IHDR(png, info, width, width, job.bit_depth,
               job.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job.indexed) {
    png_color colours[256];
    for (size_t k = 0; k < job.palette.size(); ++k) {
      colours[k] = {static_cast<png_byte>(job.palette[k].red),
                    static_cast<png_byte>(job.palette[k].green),
                    static_cast<png_byte>(job.palette[k].blue)};
    }
    png_set_PLTE(png, info, colours, static_cast<int>(job.palette.size()));
  }
  // The fastest compression: the lattice's pictures are runs of equal
  // pixels, which it packs about as well as the slower levels. A row
  // repeated for the height of a cell is all zeros after the "up" filter
  // (the difference from the row above).
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, job.cell_pixels > 1 ? PNG_FILTER_UP : PNG_FILTER_NONE);
  png_write_info(png, info);
  job.row.resize(png_get_rowbytes(png, info));
  for (uint32_t r = 0; r < job.size; ++r) {
    fill_row(job, r);
    for (uint32_t k = 0; k < job.cell_pixels; ++k) png_write_row(png, job.row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string png_bytes(std::span<const uint16_t> indices, uint32_t size, uint32_t cell_pixels,
                      std::span<const rgb> palette) {
  DILEMMA_REQUIRE(size > 0 && cell_pixels > 0);
  DILEMMA_REQUIRE(indices.size() == size_t{size} * size);
  DILEMMA_REQUIRE(!palette.empty());
  for ([[maybe_unused]] const uint16_t index : indices) DILEMMA_REQUIRE(index < palette.size());

  const uint64_t width = uint64_t{size} * cell_pixels;
  if (width > PNG_UINT_31_MAX) {
    throw run_error("cannot encode the PNG picture: " + std::to_string(width) +
                        " pixels wide is more than a PNG file holds",
                    exit_failure);
  }
  std::string out;
  png_job job;
  job.indices = indices;
  job.size = size;
  job.cell_pixels = cell_pixels;
  job.palette = palette;
  job.indexed = palette.size() <= 256;
  job.bit_depth = job.indexed ? bits_for(palette.size()) : 8;
  job.out = &out;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, on_error, on_warning);
  if (png == nullptr) throw std::bad_alloc();
  png_infop info = png_create_info_struct(png);
  const bool have_info = info != nullptr;
  bool written = false;
  try {
    written = have_info && encode(png, info, job);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  if (!have_info) throw std::bad_alloc();
  if (!written) {
    throw run_error(std::string("cannot encode the PNG picture: ") + job.complaint, exit_failure);
  }
  return out;
}

}  // namespace dilemma
