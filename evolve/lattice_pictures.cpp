/*
 * Paints each lattice once as palette indices and hands the same indices to up to two outputs, PNG
 * frames and an animation. The constructor fixes the palette, cell size and name width for the
 * whole run and writes the legend before any frame. Pictures are then added one by one, and the
 * animation is finished last.
 */
#include "evolve/lattice_pictures.h"

#include "evolve/lattice_legend.h"
#include "evolve/png_image.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

// A tenth of a second a frame: a hundred frames play in ten seconds.
constexpr unsigned frame_delay_centiseconds = 10;

// A non-empty string from add() is its error message, which becomes the exception's text.
void write_or_throw(staged_directory& frames, const std::string& name, const std::string& bytes) {
  const std::string problem = frames.add(name, bytes);
  if (!problem.empty()) throw run_error(problem, exit_failure);
}

}  // namespace

// Equal widths make the names sort by generation: 7 of 250 becomes generation-007.png.
std::string frame_name(uint64_t generation, uint64_t last) {
  std::string digits = std::to_string(generation);
  const size_t width = std::to_string(last).size();
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return "generation-" + digits + ".png";
}

// palette_ is computed from entries_, so entries_ must stay declared before it in the class. A
// cell_pixels option of 0 selects the default size.
lattice_pictures::lattice_pictures(const evolve_options& options, staged_directory* frames,
                                   bool animate)
    : size_(options.spatial.size),
      cell_pixels_(options.spatial.cell_pixels != 0 ? options.spatial.cell_pixels
                                                    : default_cell_pixels(options.spatial.size)),
      last_(options.generations),
      entries_(options.common.setup.entries.size()),
      palette_(picture_palette(entries_)),
      frames_(frames) {
  if (animate) animation_.emplace(size_, cell_pixels_, palette_, frame_delay_centiseconds);
  // The animation is set up before this return, so it also works without a frames directory.
  if (frames_ == nullptr) return;
  std::vector<std::string> names;
  for (const strategy_spec& entry : options.common.setup.entries) names.push_back(entry.name);
  write_or_throw(*frames_, "legend.svg", legend_svg(picture_labels(names), palette_));
}

void lattice_pictures::add(uint64_t generation, std::span<const uint16_t> before,
                           std::span<const uint16_t> after) {
  // With two entries, a cell going from 0 to 1 gets index 3, and one staying at 1 keeps index 1.
  const std::vector<uint16_t> indices = picture_indices(after, before, size_, entries_);
  if (frames_ != nullptr) {
    write_or_throw(*frames_, frame_name(generation, last_),
                   png_bytes(indices, size_, cell_pixels_, palette_));
  }
  if (animation_) animation_->add(indices);
}

std::string lattice_pictures::animation() { return animation_->finish(); }

}  // namespace dilemma
