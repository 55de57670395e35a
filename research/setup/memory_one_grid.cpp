/*
 * Turns one grid entry into the full list of strategies it stands for. The parser reads step and
 * open into a small struct, in which the step is kept as the whole number m, so the chances are
 * exact ratios k/m until they are written out. Sizing and listing the grid then work from that
 * struct alone. Each chance is first written as text and its float is read back from that text, so
 * a member's name and numbers agree.
 */
#include "research/setup/memory_one_grid.h"

#include <numeric>
#include <optional>
#include <utility>

#include "console/require.h"
#include "research/setup/probability_text.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

constexpr std::string_view grid_name = "memone-grid";

[[noreturn]] void bad_parameter(std::string_view text, std::string_view parameter) {
  throw usage_error("bad parameter " + quoted_value(parameter) + " in " + quoted_value(text) +
                    " (memone-grid takes step,open)");
}

}  // namespace

bool is_memory_one_grid(std::string_view text) {
  // The character after the name is tested so that a longer word that merely begins with it is no
  // grid.
  return text.substr(0, grid_name.size()) == grid_name &&
         (text.size() == grid_name.size() || text[grid_name.size()] == ':');
}

memory_one_grid parse_memory_one_grid(std::string_view text) {
  memory_one_grid grid;
  bool step_given = false, open_given = false;
  const size_t colon = text.find(':');
  std::string_view parameters = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  // Without a colon the loop is skipped and the missing step is reported below. With a colon and
  // nothing after it, it runs once on an empty parameter, which is refused.
  while (colon != std::string_view::npos) {
    const size_t comma = parameters.find(',');
    const std::string_view parameter = parameters.substr(0, comma);
    const size_t equals = parameter.find('=');
    const std::string_view key = parameter.substr(0, equals);
    // A key without "=" has to stop here, since equals + 1 would wrap to 0 and the whole parameter
    // would be taken as the value.
    if (equals == std::string_view::npos || (key != "step" && key != "open")) {
      bad_parameter(text, parameter);
    }
    bool& given = key == "step" ? step_given : open_given;
    if (given) {
      throw usage_error("parameter " + quoted_value(key) + " given twice in " +
                        quoted_value(text));
    }
    given = true;
    const std::string_view value = parameter.substr(equals + 1);
    if (key == "step") {
      const std::optional<unsigned> steps = reciprocal_of(value, max_grid_steps);
      if (!steps) {
        throw usage_error("bad value " + quoted_value(value) + " for step in " +
                          quoted_value(text) + ": 1/m for a whole number m from 1 to " +
                          std::to_string(max_grid_steps) + " (0.25, 1/3, ...) is expected");
      }
      grid.steps = *steps;
    } else {
      grid.open = parse_memory_one_opening(text, value);
      grid.open_text = std::string(value);
    }
    // Tested after the parameter is taken, so a trailing comma brings one more round with an empty
    // parameter, and a refusal.
    if (comma == std::string_view::npos) break;
    parameters.remove_prefix(comma + 1);
  }
  if (!step_given) {
    throw usage_error("missing parameter \"step\" in " + quoted_value(text) +
                      " (memone-grid takes step,open)");
  }
  // Any spelling of C is memone's default and goes unsaid in the names.
  if (grid.open == 1.0f) grid.open_text.clear();
  return grid;
}

uint64_t grid_size(const memory_one_grid& grid) {
  const uint64_t values = grid.steps + 1;
  return values * values * values * values;
}

void append_grid_members(const memory_one_grid& grid, std::vector<strategy_spec>& entries) {
  const uint32_t m = grid.steps;
  std::vector<std::string> texts;
  std::vector<float> chances;
  // The m + 1 texts and floats are made once and shared by all (m + 1)^4 members.
  for (uint32_t k = 0; k <= m; ++k) {
    texts.push_back(grid_chance_text(k, m));
    // Rounded as the name's reading rounds it.
    chances.push_back(*probability_as_float(texts.back()));
  }
  const std::string open = grid.open_text.empty() ? "" : ",open=" + grid.open_text;
  entries.reserve(entries.size() + grid_size(grid));
  for (uint32_t cc = 0; cc <= m; ++cc) {
    for (uint32_t cd = 0; cd <= m; ++cd) {
      for (uint32_t dc = 0; dc <= m; ++dc) {
        for (uint32_t dd = 0; dd <= m; ++dd) {
          strategy_spec member;
          member.name = "memone:cc=" + texts[cc] + ",cd=" + texts[cd] + ",dc=" + texts[dc] +
                        ",dd=" + texts[dd] + open;
          member.spelling = member.name;
          member.code = memory_one_code;
          member.memory_one = {chances[cc], chances[cd], chances[dc], chances[dd], grid.open};
          entries.push_back(std::move(member));
        }
      }
    }
  }
}

std::string grid_chance_text(uint32_t k, uint32_t m) {
  DILEMMA_REQUIRE(m >= 1 && m <= max_grid_steps && k <= m);
  // gcd(0, m) is m, so k = 0 reduces to 0/1 and k = m to 1/1; both leave as whole numbers.
  const uint32_t common = std::gcd(k, m);
  const uint32_t numerator = k / common, denominator = m / common;
  if (denominator == 1) return std::to_string(numerator);
  // A finite decimal when a power of ten is a multiple of the denominator.
  uint32_t scale = 10;
  size_t places = 1;
  // 1/20 stops at scale 100 with two places, while 1/3 runs to six places, still fails and is
  // written as a fraction. Up to m = 20 the longest finite decimal is that of sixteenths, with
  // four places.
  for (; places < 6 && scale % denominator != 0; ++places) scale *= 10;
  if (scale % denominator != 0) {
    return std::to_string(numerator) + "/" + std::to_string(denominator);
  }
  const std::string digits = std::to_string(numerator * (scale / denominator));
  // The number is below 10^places, so the count of padding zeros cannot go negative: 1/20 gives
  // "5", padded to "0.05".
  return "0." + std::string(places - digits.size(), '0') + digits;
}

std::string memory_one_grid_help() {
  return "  memone-grid:step=S[,open=O]\n"
         "                        every memone whose cc, cd, dc and dd each run over\n"
         "                        0, S, 2S, ..., 1, where S = 1/m for a whole m from\n"
         "                        1 to 20, opening with O (default C): (m+1)^4\n"
         "                        entries (625 for step=0.25), cc slowest, dd\n"
         "                        fastest, each ascending, named\n"
         "                        memone:cc=A,cd=B,dc=C,dd=D[,open=O]\n";
}

}  // namespace dilemma
