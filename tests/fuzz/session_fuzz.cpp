// A whole session fed from the fuzz input: the game loop plays until the
// user declines another game or the run ends fatally. Output goes nowhere;
// random decisions come from a fixed clock so that every input replays. A
// normal end must leave no report; a fatal one a well-formed report.

#include <cstdint>
#include <cstdlib>

#include "console/console_run.h"
#include "driver/game_loop.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dilemma;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::fatal_harness harness;
  auto source = fuzz::input_source(data, size);
  fuzz::discarding_sink sink;
  console_run console(source, sink);
  random_generator draws([]() -> uint32_t { return 12345u; });
  auto ended = harness.run([&] {
    {
      game_loop games(console.io(), draws);
      games.play_games();
    }
    console.close();
  });
  if (ended) {
    fuzz::check_runtime_report(*ended);
  } else if (!fuzz::fatal_harness::report().empty()) {
    std::abort();
  }
  return 0;
}
