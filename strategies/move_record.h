#ifndef DILEMMA_STRATEGIES_MOVE_RECORD_H_
#define DILEMMA_STRATEGIES_MOVE_RECORD_H_

// What the research programs remember of a match for one player, for the
// rules that look further back than the game's state does: the recent moves
// of both players, the opponent's first moves and defections, and the
// rule's own state (a machine's state, a punishment's counters). The game
// keeps none of it: no menu strategy reads it.

#include <cstdint>

#include "game/match_state.h"

namespace dilemma {

struct move_record {
  // Played moves (after any noise), 1 for D; the latest in bit 0.
  uint64_t own_recent = 0;
  uint64_t opponent_recent = 0;
  // The opponent's first first_moves_kept moves, round 1 in the highest of
  // those bits, so that its first c moves are `opponent_first >> (16 - c)`.
  uint32_t opponent_first = 0;
  int32_t rounds = 0;  // rounds noted
  int32_t opponent_defections = 0;
  // Free for the rule: both 0 at the start of a match.
  int32_t rule_state = 0;
  int32_t counter = 0;
};

constexpr int32_t first_moves_kept = 16;

// Notes a round that `own` and `opponent` (0 or 1) played.
inline void note_round(move_record& record, int32_t own, int32_t opponent) {
  record.own_recent = (record.own_recent << 1) | static_cast<uint64_t>(own);
  record.opponent_recent = (record.opponent_recent << 1) | static_cast<uint64_t>(opponent);
  if (record.rounds < first_moves_kept) {
    record.opponent_first |= static_cast<uint32_t>(opponent)
                             << (first_moves_kept - 1 - record.rounds);
  }
  ++record.rounds;
  record.opponent_defections += opponent;
}

// The opponent's move in round `round` (1 to first_moves_kept), once noted.
inline int32_t opponent_move_in(const move_record& record, int32_t round) {
  return static_cast<int32_t>((record.opponent_first >> (first_moves_kept - round)) & 1u);
}

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_MOVE_RECORD_H_
