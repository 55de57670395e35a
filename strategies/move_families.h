#ifndef DILEMMA_STRATEGIES_MOVE_FAMILIES_H_
#define DILEMMA_STRATEGIES_MOVE_FAMILIES_H_

// Strategies written down as data, for the research programs: a
// finite-state machine, a lookup table over recent and first moves, and a
// fixed cycle of moves. An entry's table travels in its parameters
// (strategy_parameters::table); the rules read it and the player's
// move_record, and draw nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace dilemma {

// One transition of a machine: the state it goes to (from 0) and the move
// it plays there.
struct machine_step {
  int32_t next = 0;
  int32_t move = 0;
};

// A machine whose states are numbered from 0. Round 1 plays `open` in state
// `start`; every later round takes steps[2 * state + the opponent's
// previous move], going to its next state and playing its move.
struct state_machine {
  int32_t start = 0;
  int32_t open = 0;
  std::vector<machine_step> steps;
};

// A table of moves keyed by the player's own last `own` moves, the
// opponent's last `recent` moves and its first `first` moves: the key, read
// as bits with D = 1, own moves most significant and each group oldest
// first, indexes `moves`. The first max(own, recent, first) rounds play
// `opening` instead.
struct lookup_table {
  int32_t own = 0, recent = 0, first = 0;
  std::vector<uint8_t> moves;    // 2^(own + recent + first), 0 or 1
  std::vector<int32_t> opening;  // max(own, recent, first)
};

// Moves played in order, over and over, by round number.
struct move_cycle {
  std::vector<int32_t> moves;  // at least one
};

// What a family entry plays: the member its row reads, and the entry's
// canonical spelling, equal for two entries exactly when they play alike.
struct family_table {
  state_machine machine;
  lookup_table lookup;
  move_cycle cycle;
  std::string canonical;
};

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_MOVE_FAMILIES_H_
