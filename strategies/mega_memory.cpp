/*
 * Recounts both histories on every call, then turns the user's answer into the player's move. The
 * answer lives in memory that outlasts the call, so a question left unanswered applies the
 * previous answer again.
 */
#include "strategies/mega_memory.h"

namespace dilemma {

void mega_memory(match_state& state, mega_memory_state& memory, move_chooser& chooser,
                 int32_t player) {
  memory.sum_mem1_d = state.mem1.defect_count();
  memory.sum_mem1_c = state.mem1.cooperate_count();
  memory.sum_mem2_d = state.mem2.defect_count();
  memory.sum_mem2_c = state.mem2.cooperate_count();
  if (!is_player(player)) return;

  // Player 1 is shown the counts of mem2, its opponent, and player 2 those of mem1.
  const int32_t defected = player == 1 ? memory.sum_mem2_d : memory.sum_mem1_d;
  const int32_t cooperated = player == 1 ? memory.sum_mem2_c : memory.sum_mem1_c;
  chooser.ask(player, defected, cooperated, memory.answer, source_line::here());

  int32_t& choice = view_of(state, player).choice;
  const bool mostly_defected = defected > cooperated;
  switch (memory.answer) {
    case 0: choice = cooperate; break;
    case 1: choice = defect; break;
    case 3: choice = mostly_defected ? defect : cooperate; break;
    case 4: choice = mostly_defected ? cooperate : defect; break;
    default: break;  // unlisted answers leave the move as it was
  }
}

}  // namespace dilemma
