/*
 * Replays the opening match of a run's two entries: settles the pair's column, derives the match's
 * conditions from it, then plays it while recording the moves.
 */
#include "tournament/match_replay.h"

#include "console/require.h"

namespace dilemma {

replayed_match replay_first_pair(const run_setup& setup) {
  DILEMMA_REQUIRE(setup.entries.size() == 2);
  replayed_match match;
  match.column = same_entry(setup.entries[0], setup.entries[1]) ? 0 : 1;
  match.conditions = repetition_conditions(setup, 0, match.column, 0, repetition_length(setup, 0));
  match_player player;
  player.play(setup.entries[0], setup.entries[match.column], match.conditions, &match.moves);
  return match;
}

}  // namespace dilemma
