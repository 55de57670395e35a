// The speed of every move rule the research programs play, in rounds per
// second: each strategy plays itself in 1000-round matches on one thread,
// as the research match plays them (no cache of deterministic pairs), once
// without noise and once with noise 0.05. One table per family, each row
// also as a share of tit for tat's speed.
//
//   rule_speed_bench [--seconds S]
//
// Target: without noise, every named classic and every family member runs
// within 1.5x of tit for tat (at least 1/1.5 of its rounds per second);
// exits with status 3 when one misses it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "research/simulation/match.h"
#include "strategies/strategy_registry.h"

namespace {

using namespace dilemma;

constexpr int32_t match_rounds = 1000;
constexpr double target_ratio = 1.5;

// An entry of each family to time; the named rules as they are spelt.
const std::vector<const char*> family_members = {
    "fsm:1C1C,1D1D",
    "fsm:start=1,open=D,1C1D,1D2D,2C1D,2D3D,3C1D,3D4C,4C4C,4D1D",
    "lookup:b=1,table=CD",
    "lookup:a=2,b=2,c=2,table=CDCDDDCCCDCDDDCCCDCDDDCCCDCDDDCCCDCDDDCCCDCDDDCCCDCDDDCCCDCDDDCC,"
    "open=CD",
    "cycler:CD",
    "cycler:CCDCDDCCCDDDCD",
};

// Rounds per second of `entry` against itself over about `seconds`.
double timed_rate(match_player& player, const strategy_spec& entry,
                  match_conditions& conditions, double seconds) {
  uint64_t sink = 0, matches = 0;
  double elapsed = 0;
  const auto start = std::chrono::steady_clock::now();
  do {
    for (int k = 0; k < 50; ++k, ++matches) {
      conditions.seed_word = static_cast<uint32_t>(matches);
      conditions.noise_seed = matches;
      sink += player.play(entry, entry, conditions).counts.cc;
    }
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (elapsed < seconds);
  if (sink == 1) std::printf(" ");  // keeps the matches from being optimised away
  return static_cast<double>(matches) * match_rounds / elapsed;
}

// The best of five timings of `entry` and of `baseline`, taken in turns so
// that a machine busy with other work slows both alike.
struct rates {
  double entry = 0, baseline = 0;
};
rates rounds_per_second(const strategy_spec& entry, const strategy_spec& baseline, double noise,
                        double seconds) {
  match_player player(match_rounds);
  match_conditions conditions;
  conditions.rounds = match_rounds;
  conditions.noise_threshold = noise_threshold(noise);
  rates best;
  for (int timing = 0; timing < 5; ++timing) {
    best.baseline =
        std::max(best.baseline, timed_rate(player, baseline, conditions, seconds / 10));
    best.entry = std::max(best.entry, timed_rate(player, entry, conditions, seconds / 10));
  }
  return best;
}

std::string per_second(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f M", value / 1e6);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 1.0;
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::string(argv[k]) == "--seconds") seconds = std::atof(argv[k + 1]);
  }
  if (!(seconds > 0)) {
    std::fprintf(stderr, "usage: rule_speed_bench [--seconds S]\n");
    return 64;
  }

  struct timed {
    std::string name, family;
    double quiet = 0, noisy = 0;
    double ratio = 0;      // tft's rounds per second over its own, without noise
    bool counted = false;  // held to the target
  };
  const strategy_spec tft = parse_strategy_spec("tft");
  std::vector<timed> rows;
  const auto time_entry = [&](const std::string& spelling, const std::string& family,
                              bool counted) {
    const strategy_spec entry = parse_strategy_spec(spelling);
    const rates quiet = rounds_per_second(entry, tft, 0, seconds);
    const rates noisy = rounds_per_second(entry, tft, 0.05, seconds);
    rows.push_back({spelling, family, quiet.entry, noisy.entry, quiet.baseline / quiet.entry,
                    counted});
  };
  for (const strategy_row& row : strategy_rows()) {
    if (row.name.empty() || row.table != table_kind::none || !row.alias_of.empty()) continue;
    time_entry(std::string(row.name), std::string(row.family), row.family == "classic");
  }
  for (const char* spelling : family_members) {
    const strategy_spec entry = parse_strategy_spec(spelling);
    time_entry(spelling, std::string(rule_row(entry.code).family), true);
  }

  int missed = 0;
  std::string family;
  for (const timed& t : rows) {
    if (t.family != family) {
      family = t.family;
      std::printf("\n%-22s %14s %14s %8s  %s\n", family.c_str(), "rounds/s", "noise 0.05",
                  "vs tft", "target");
    }
    const double ratio = t.ratio;
    const bool met = ratio <= target_ratio;
    if (t.counted && !met) ++missed;
    std::string shown = t.name.size() > 22 ? t.name.substr(0, 19) + "..." : t.name;
    std::printf("%-22s %14s %14s %7.2fx  %s\n", shown.c_str(), per_second(t.quiet).c_str(),
                per_second(t.noisy).c_str(), ratio,
                !t.counted ? "-" : met ? "met" : "MISSED");
  }
  std::printf("\n  %-6s every classic and family member within %.1fx of tft's rounds/s\n",
              missed == 0 ? "met" : "MISSED", target_ratio);
  return missed == 0 ? 0 : 3;
}
