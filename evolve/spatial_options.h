#ifndef DILEMMA_EVOLVE_SPATIAL_OPTIONS_H_
#define DILEMMA_EVOLVE_SPATIAL_OPTIONS_H_

// The spatial model's own settings and options: the lattice, the start,
// the update rule and the pictures of run 1.

#include <cstdint>
#include <string>

#include "evolve/lattice.h"
#include "research/cli/command_line.h"
#include "research/setup/run_setup.h"

namespace dilemma {

enum class spatial_start { random, centre };
enum class spatial_update { best, fermi };

constexpr uint32_t min_lattice_size = 3;
constexpr uint32_t max_lattice_size = 4096;
constexpr uint32_t default_lattice_size = 100;
constexpr uint64_t default_spatial_generations = 1000;
constexpr double default_fermi_k = 0.1;
constexpr double max_fermi_k = 1000000;
// Cells hold an entry's index in 16 bits; a GIF has at most 256 colours.
constexpr size_t max_spatial_entries = 65535;
constexpr size_t max_animation_entries = 256;
constexpr uint32_t max_cell_pixels = 64;
// The widest picture drawn, a 4096 x 4096 lattice at 4 pixels a cell.
constexpr uint64_t max_picture_pixels = 16384;
// About this many frames when --every is not given.
constexpr uint64_t default_frame_count = 100;

struct spatial_settings {
  uint32_t size = default_lattice_size;
  neighbourhood hood = neighbourhood::moore;
  boundary edge = boundary::periodic;
  bool self = false;
  spatial_start start = spatial_start::random;
  spatial_update update = spatial_update::best;
  double k = default_fermi_k;          // fermi's noise of imitation
  std::string frames_path;             // empty: no frames
  std::string animation_path;          // empty: no animation
  uint64_t every = 0;                  // generations between frames; 0: the default
  uint32_t cell_pixels = 0;            // 0: a frame about 1000 pixels wide
};

// Which of the spatial options the command line gave, for the checks
// that they went to the spatial model and fit together.
struct spatial_given {
  bool any = false;  // any option of the model's own
  bool temptation = false;
  bool k = false;
  bool every = false;
  bool cell_pixels = false;
};

// Declares the spatial model's options on `line`: --size, --boundary,
// --neighbourhood, --self, --start, --update, --k, --temptation (which
// sets `payoffs` to 1,0,B,0), --frames, --every, --animation and
// --cell-pixels.
void declare_spatial_options(command_line& line, spatial_settings& settings,
                             payoff_values& payoffs, spatial_given& given);

// Whether the payoffs are the weak form T > R > P = S of the classic
// spatial game, which the model takes without a note.
bool is_weak_dilemma(const payoff_values& payoffs);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SPATIAL_OPTIONS_H_
