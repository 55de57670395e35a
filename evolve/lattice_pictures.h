#ifndef DILEMMA_EVOLVE_LATTICE_PICTURES_H_
#define DILEMMA_EVOLVE_LATTICE_PICTURES_H_

// The pictures of run 1's lattice that --frames and --animation ask for:
// each picture painted once (evolve/lattice_colours.h), written as a PNG
// file into the frames directory and added to the animation.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "evolve/gif_animation.h"
#include "evolve/lattice_colours.h"
#include "evolve/options.h"
#include "research/cli/staged_directory.h"

namespace dilemma {

// The frames' file names: "generation-0042.png", the generation padded
// with zeros to the digits of the last.
std::string frame_name(uint64_t generation, uint64_t last);

class lattice_pictures {
 public:
  // `frames`: the directory the PNG files go to, or null; `animate`:
  // whether to build the animation. The frames directory gets legend.svg
  // at once. Throws run_error when it cannot be written.
  lattice_pictures(const evolve_options& options, staged_directory* frames, bool animate);

  // The picture after `generation`, the cells before its update (empty
  // at generation 0) and after. Throws run_error (status 1) when a frame
  // cannot be written.
  void add(uint64_t generation, std::span<const uint16_t> before,
           std::span<const uint16_t> after);

  // The animation's bytes. REQUIRES: animating; at least one picture added.
  std::string animation();

 private:
  uint32_t size_;
  uint32_t cell_pixels_;
  uint64_t last_;
  size_t entries_;
  std::vector<rgb> palette_;
  staged_directory* frames_;
  std::optional<gif_animation> animation_;
};

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_LATTICE_PICTURES_H_
