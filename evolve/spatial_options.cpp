/*
 * Declares the command-line options of the spatial model and turns their text into settings. Each
 * option carries a handler that checks its value, stores it in the settings or payoffs, and marks
 * in spatial_given that it was used, so that a typed value can be told from a default. A value
 * that does not fit is refused by name, with the accepted forms. What depends on several options
 * together is not checked here, since a handler sees one value at a time.
 */
#include "evolve/spatial_options.h"

#include <optional>

#include "research/cli/common_options.h"
#include "research/setup/probability_text.h"

namespace dilemma {

namespace {

// A decimal from 0 to `bound` as typed, or nothing.
std::optional<double> nonnegative_decimal(const std::string& value, double bound) {
  // The bound is passed on as a whole number, so it should have no fraction. The range is tested
  // again below on the number itself: "-0.5" gives nothing, and so does "1000000.5" for a bound of
  // 1000000.
  const std::optional<double> number = decimal_value(value, static_cast<uint64_t>(bound));
  if (!number || *number < 0 || *number > bound) return std::nullopt;
  return number;
}

}  // namespace

// The equality is exact, without a tolerance. Reward 1, temptation 1.8 and 0 for both punishment
// and sucker pass; with temptation 1 they do not, as it must be above the reward.
bool is_weak_dilemma(const payoff_values& v) {
  return v.temptation > v.reward && v.reward > v.punishment && v.punishment == v.sucker;
}

void declare_spatial_options(command_line& line, spatial_settings& settings,
                             payoff_values& payoffs, spatial_given& given) {
  line.begin_section("Options of spatial");
  // Wraps a handler so that using the option also sets given.any. The wrapper keeps its own copy
  // of the action but refers to `given`, and the actions refer to the settings and payoffs, so all
  // three must live until the command line has been parsed.
  const auto model_option = [&given](auto action) {
    return [&given, action](const std::string& name, const std::string& value) {
      given.any = true;
      action(name, value);
    };
  };
  line.valued("--size", "L", option_role::setting,
              "an L x L lattice (default 100, 3 to 4096)",
              model_option([&settings](const std::string& name, const std::string& value) {
                // The upper limit handed to parse_count() is 4096, so the cast to 32 bits loses
                // nothing.
                settings.size = static_cast<uint32_t>(
                    parse_count(name, value, min_lattice_size, max_lattice_size));
              }));
  line.valued("--boundary", "B", option_role::setting,
              "periodic (default: the lattice wraps around) or fixed\n"
              "(cells on the edge have fewer neighbours)",
              model_option([&settings](const std::string& name, const std::string& value) {
                // The words accepted here are the ones format_spatial_csv() writes in its boundary
                // column; keep the two the same when adding one. The same goes for the
                // neighbourhood, start and update.
                if (value == "periodic") settings.edge = boundary::periodic;
                else if (value == "fixed") settings.edge = boundary::fixed;
                else refuse_value(name, value, "periodic or fixed");
              }));
  line.valued("--neighbourhood", "N", option_role::setting,
              "moore (default: the 8 cells around) or von-neumann\n"
              "(the 4 cells up, left, right and down)",
              model_option([&settings](const std::string& name, const std::string& value) {
                if (value == "moore") settings.hood = neighbourhood::moore;
                else if (value == "von-neumann") settings.hood = neighbourhood::von_neumann;
                else refuse_value(name, value, "moore or von-neumann");
              }));
  // A flag has no value and its handler takes no arguments, so it cannot go through model_option
  // and sets given.any itself.
  line.flag("--self", option_role::setting, "each cell also plays itself", [&settings, &given] {
    settings.self = true;
    given.any = true;
  });
  line.valued("--start", "S", option_role::setting,
              "random (default: each cell an entry drawn with the\n"
              "counts as weights, allc*9 alld for 90% allc) or centre\n"
              "(two entries: the first everywhere but the centre cell,\n"
              "row and column L/2 from 0, which holds the second)",
              model_option([&settings](const std::string& name, const std::string& value) {
                // Only the choice is stored. That centre needs two entries cannot be tested at
                // this point, as the handler does not see the entries.
                if (value == "random") settings.start = spatial_start::random;
                else if (value == "centre") settings.start = spatial_start::centre;
                else refuse_value(name, value, "random or centre");
              }));
  line.valued("--update", "U", option_role::setting,
              "best (default: every generation all cells at once take\n"
              "the entry of the best-scoring cell among themselves and\n"
              "their neighbours) or fermi (L*L random updates a\n"
              "generation: a random cell takes a random neighbour's\n"
              "entry with probability 1/(1+exp((own-other)/K)))",
              model_option([&settings](const std::string& name, const std::string& value) {
                if (value == "best") settings.update = spatial_update::best;
                else if (value == "fermi") settings.update = spatial_update::fermi;
                else refuse_value(name, value, "best or fermi");
              }));
  line.valued("--k", "K", option_role::setting,
              "fermi: the noise of imitation (default 0.1; above 0, at\n"
              "most 1000000)",
              model_option([&settings, &given](const std::string& name, const std::string& value) {
                const std::optional<double> k = nonnegative_decimal(value, max_fermi_k);
                // Zero passes nonnegative_decimal() but is refused here, because the fermi rule
                // divides by K. By the formula above, with K = 0.1 a neighbour that scores 0.1
                // more is copied with probability 1/(1+exp(-1)), about 0.73, and an equal one with
                // 0.5.
                if (!k || *k <= 0) {
                  refuse_value(name, value, "a number above 0 and at most 1000000");
                }
                // Reads the optional without a test, which relies on refuse_value() not returning.
                settings.k = *k;
                given.k = true;
              }));
  line.valued("--temptation", "B", option_role::setting,
              "short for --payoffs 1,0,B,0, the classic spatial game\n"
              "(B from 0 to 1000000)",
              model_option([&payoffs, &given](const std::string& name, const std::string& value) {
                const std::optional<double> b = nonnegative_decimal(value, max_payoff);
                if (!b) refuse_value(name, value, "a number from 0 to 1000000");
                // Replaces all four payoffs, not the temptation alone; given.temptation records
                // that they came from this option.
                payoffs = {1, 0, *b, 0};
                given.temptation = true;
              }));
  line.valued("--frames", "DIR", option_role::other,
              "also write run 1's lattice as PNG images into DIR, a new\n"
              "directory that appears whole at the end: a colour per\n"
              "entry, or for two entries blue and red for cells that\n"
              "kept the first or second, green and yellow for cells\n"
              "newly the first or second; legend.svg says which",
              model_option([&settings](const std::string& name, const std::string& value) {
                if (value.empty()) throw usage_error("option " + name + " needs a directory name");
                settings.frames_path = value;
              }));
  line.valued("--every", "N", option_role::setting,
              "a frame every N generations, with the first and the\n"
              "last (default: about 100 frames in all)",
              model_option([&settings, &given](const std::string& name, const std::string& value) {
                // At least 1, because the generation is taken modulo this stride. A stride beyond
                // the last generation leaves just the first and last frames.
                settings.every = parse_count(name, value, 1, UINT64_MAX);
                given.every = true;
              }));
  line.valued("--animation", "FILE", option_role::other,
              "also write the frames as one animated GIF (at most 256\n"
              "entries)",
              model_option([&settings](const std::string& name, const std::string& value) {
                if (value.empty()) throw usage_error("option " + name + " needs a file name");
                settings.animation_path = value;
              }));
  line.valued("--cell-pixels", "P", option_role::setting,
              "the side of a cell in pixels (1 to 64; default: a frame\n"
              "about 1000 pixels wide)",
              model_option([&settings, &given](const std::string& name, const std::string& value) {
                // Stored with given.cell_pixels, which tells a typed size from the default that
                // depends on the lattice.
                settings.cell_pixels =
                    static_cast<uint32_t>(parse_count(name, value, 1, max_cell_pixels));
                given.cell_pixels = true;
              }));
}

}  // namespace dilemma
