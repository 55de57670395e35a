// Micro-benchmark of the history listing (menu code 10) after 1, 100 and
// 1000 recorded games, to a sink that takes every byte: a listing should
// cost the same whatever the number of games.

#include <benchmark/benchmark.h>

#include "console/output_unit.h"
#include "console/record_writer.h"
#include "driver/setup_dialogues.h"
#include "game/match_state.h"

namespace dilemma {
namespace {

class null_sink : public byte_sink {
 public:
  ssize_t write_some(const char*, size_t size) override { return static_cast<ssize_t>(size); }
};

constexpr int32_t rounds_per_game = 10;

void history_listing(benchmark::State& state) {
  const auto games = static_cast<int32_t>(state.range(0));
  match_state match;
  int32_t mega = 1;
  for (int32_t round = 0; round < games * rounds_per_game; ++round, ++mega) {
    match.mem1.record(mega, round % 3 == 0 ? cooperate_label : defect_label);
    match.mem2.record(mega, round % 2 == 0 ? cooperate_label : defect_label);
  }
  null_sink sink;
  output_unit unit(sink);
  record_writer out(unit);
  for (auto _ : state) print_history(out, match, mega);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(games) + " games");
}
BENCHMARK(history_listing)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace dilemma

BENCHMARK_MAIN();
