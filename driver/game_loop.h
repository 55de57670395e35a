#ifndef DILEMMA_DRIVER_GAME_LOOP_H_
#define DILEMMA_DRIVER_GAME_LOOP_H_

// The game loop: one game after another, for as long as the user answers
// the run-again prompt with "y". A game is a separator, the setup of both
// players, a header naming both strategies, ten rounds with one line each,
// and a report of the totals.

#include <array>
#include <cstdint>

#include "console/console_io.h"
#include "console/random_draws.h"
#include "driver/mega_memory_dialogue.h"
#include "driver/setup_dialogues.h"
#include "game/match_state.h"
#include "game/round_rules.h"
#include "strategies/mega_memory.h"
#include "strategies/play_strategy.h"

namespace dilemma {

class game_loop {
 public:
  static constexpr int32_t rounds_per_game = 10;

  // `io` and `draws` must remain live while the loop is in use.
  game_loop(console_io& io, random_decisions& draws);

  // Plays games until the run-again answer is not "y".
  void play_games();

  // One game's steps, in the order play_games() uses them.
  void start_game();
  void setup_player(int32_t player);
  void write_header();
  void play_round(int32_t i);
  // Writes the totals and asks whether to run again; true on "y".
  bool report_and_ask();

  const match_state& state() const { return state_; }
  int32_t mega() const { return mega_; }

 private:
  void write_round_line(int32_t i);

  console_io& io_;
  random_decisions& draws_;
  match_state state_;
  mega_memory_state memory_;
  mega_memory_dialogue chooser_;
  dialogue_context dialogues_;
  strategy_context strategies_;

  // Values that only the game loop holds.
  int32_t strategy1_ = 0, strategy2_ = 0;
  float y1_ = 0, y2_ = 0;
  game_tally tally_;
  std::array<char, 9> answer_{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int32_t mega_ = 1;  // the next free history slot
};

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_GAME_LOOP_H_
