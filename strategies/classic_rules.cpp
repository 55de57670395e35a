/*
 * Each rule takes its player's cells from cells_of, decides from the previous round, the
 * move_record or the entry's table, and writes the move through the choice reference. Rules that
 * need a record return before writing when there is none. The record must already hold every round
 * before i when a rule runs, because bit 0 of its recent moves is read as the previous round.
 */
#include "strategies/classic_rules.h"

namespace dilemma {

namespace {

// The rules count on C being 0 and D being 1: 1 - move flips a move, and a move added to 2 * state
// picks a machine step.
constexpr int32_t C = cooperate;
constexpr int32_t D = defect;

// What a rule reads and writes of its player: its move cell, both previous
// moves, and its record. The game keeps no records and never plays these
// rules; should it, they leave the move as it is.
struct player_cells {
  int32_t& choice;
  int32_t own_last;
  int32_t opponent_last;
  move_record* record;
};

inline player_cells cells_of(const strategy_context& c, int32_t player) {
  match_state& s = c.state;
  move_record* record = c.records == nullptr ? nullptr : c.records + (player == 1 ? 0 : 1);
  if (player == 1) return {s.choice1, s.last1, s.last2, record};
  return {s.choice2, s.last2, s.last1, record};
}

// The machine's move for round i, moving the record's state on.
inline void machine_move(const machine_step* steps, int32_t start, int32_t open,
                         player_cells& me, int32_t i) {
  if (i == 1) {
    me.record->rule_state = start;
    me.choice = open;
    return;
  }
  // In fortress3, state 1 after a D takes steps[2 * 1 + 1], which is {2, C}.
  const machine_step& step = steps[2 * me.record->rule_state + me.opponent_last];
  me.record->rule_state = step.next;
  me.choice = step.move;
}

// States from 0: in state s, steps[2s] after the opponent's C, steps[2s + 1]
// after its D.
constexpr machine_step fortress3_steps[] = {
    {0, D}, {1, D},  // 1C->1D, 1D->2D
    {0, D}, {2, C},  // 2C->1D, 2D->3C
    {2, C}, {0, D},  // 3C->3C, 3D->1D
};
// Against an opponent that defects three times running it plays D, D, D and then C, and it stays
// in state 3 until a D sends it back to 0.
constexpr machine_step fortress4_steps[] = {
    {0, D}, {1, D},  // 1C->1D, 1D->2D
    {0, D}, {2, D},  // 2C->1D, 2D->3D
    {0, D}, {3, C},  // 3C->1D, 3D->4C
    {3, C}, {0, D},  // 4C->4C, 4D->1D
};

}  // namespace

void play_two_tits_for_tat(const strategy_context& c, const strategy_parameters&,
                           int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  // Mask 3 covers the last two moves. In round 2 only one is noted, and the other bit is still 0,
  // a C.
  me.choice = i > 1 && (me.record->opponent_recent & 3u) != 0 ? D : C;
}

void play_hard_tit_for_tat(const strategy_context& c, const strategy_parameters&,
                           int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  me.choice = i > 1 && (me.record->opponent_recent & 7u) != 0 ? D : C;
}

void play_forgiving_tit_for_two_tats(const strategy_context& c, const strategy_parameters&,
                                     int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  // Comparing with 3 needs both bits set; a test for non-zero would already answer a single D.
  me.choice = i > 2 && (me.record->opponent_recent & 3u) == 3u ? D : C;
}

void play_gradual(const strategy_context& c, const strategy_parameters&, int32_t player,
                  int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  move_record& r = *me.record;
  // rule_state: punishments left; counter: calm rounds left.
  if (i == 1) {
    me.choice = C;
  } else if (r.rule_state > 0) {
    // Punishment runs before the calm rounds, since both counts are set together. The opponent's
    // defections meanwhile start nothing new but still raise the total that sizes the next
    // punishment.
    --r.rule_state;
    me.choice = D;
  } else if (r.counter > 0) {
    --r.counter;
    me.choice = C;
  } else if (me.opponent_last == D) {
    // This round's D is the first of the punishment, hence minus 1: at a total of 3 defections,
    // two more D follow, then two C.
    r.rule_state = r.opponent_defections - 1;
    r.counter = 2;
    me.choice = D;
  } else {
    me.choice = C;
  }
}

void play_prober(const strategy_context& c, const strategy_parameters&, int32_t player,
                 int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  if (i <= 3) {
    me.choice = i == 1 ? D : C;
  } else if (opponent_move_in(*me.record, 2) == C && opponent_move_in(*me.record, 3) == C) {
    // Rounds 2 and 3 no longer change once noted, so the test comes out the same every round and
    // needs no flag.
    me.choice = D;
  } else {
    me.choice = me.opponent_last;
  }
}

void play_alternator(const strategy_context& c, const strategy_parameters&, int32_t player,
                     int32_t i) {
  player_cells me = cells_of(c, player);
  me.choice = i == 1 ? C : 1 - me.own_last;
}

void play_soft_majority(const strategy_context& c, const strategy_parameters&,
                        int32_t player, int32_t) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  const int32_t defections = me.record->opponent_defections;
  const int32_t cooperations = me.record->rounds - defections;
  // A tie cooperates, and round 1 is a tie of 0 to 0, so it needs no case of its own.
  me.choice = defections > cooperations ? D : C;
}

void play_hard_majority(const strategy_context& c, const strategy_parameters&,
                        int32_t player, int32_t) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  const int32_t defections = me.record->opponent_defections;
  const int32_t cooperations = me.record->rounds - defections;
  me.choice = defections >= cooperations ? D : C;
}

void play_handshake(const strategy_context& c, const strategy_parameters&, int32_t player,
                    int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  if (i <= 2) {
    me.choice = i == 1 ? C : D;
  } else {
    // Without noise, two players of this rule both open C, D, so they recognise each other and
    // cooperate from round 3.
    const bool answered = opponent_move_in(*me.record, 1) == C &&
                          opponent_move_in(*me.record, 2) == D;
    me.choice = answered ? C : D;
  }
}

void play_anti_tit_for_tat(const strategy_context& c, const strategy_parameters&,
                           int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  me.choice = i == 1 ? C : 1 - me.opponent_last;
}

void play_bully(const strategy_context& c, const strategy_parameters&, int32_t player,
                int32_t i) {
  player_cells me = cells_of(c, player);
  me.choice = i == 1 ? D : 1 - me.opponent_last;
}

void play_state_machine(const strategy_context& c, const strategy_parameters& own,
                        int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr || own.table == nullptr) return;
  const state_machine& m = own.table->machine;
  machine_move(m.steps.data(), m.start, m.open, me, i);
}

void play_lookup_table(const strategy_context& c, const strategy_parameters& own,
                       int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr || own.table == nullptr) return;
  const lookup_table& t = own.table->lookup;
  const size_t opening = t.opening.size();
  // The opening lasts max(own, recent, first) rounds, so past it each group of the key has all its
  // moves noted.
  if (static_cast<size_t>(i) <= opening) {
    me.choice = t.opening[static_cast<size_t>(i - 1)];
    return;
  }
  const move_record& r = *me.record;
  const uint64_t own_bits = r.own_recent & ((uint64_t{1} << t.own) - 1);
  const uint64_t recent_bits = r.opponent_recent & ((uint64_t{1} << t.recent) - 1);
  // Round 1 is the highest of the 16 kept bits; the shift leaves the first t.first of them, and
  // none when that is 0.
  const uint64_t first_bits = r.opponent_first >> (first_moves_kept - t.first);
  // With own 1, recent 2 and first 1, an own D, a recent C then D, and a first D give 8 + 2 + 1 =
  // 11.
  const uint64_t key =
      (own_bits << (t.recent + t.first)) | (recent_bits << t.first) | first_bits;
  me.choice = t.moves[key];
}

void play_move_cycle(const strategy_context& c, const strategy_parameters& own,
                     int32_t player, int32_t i) {
  player_cells me = cells_of(c, player);
  if (own.table == nullptr) return;
  const std::vector<int32_t>& moves = own.table->cycle.moves;
  // Round 5 of a three-move cycle takes index 4 % 3 = 1, the second move; the cycle must not be
  // empty.
  me.choice = moves[static_cast<size_t>(i - 1) % moves.size()];
}

void play_fortress3(const strategy_context& c, const strategy_parameters&, int32_t player,
                    int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  machine_move(fortress3_steps, 0, D, me, i);
}

void play_fortress4(const strategy_context& c, const strategy_parameters&, int32_t player,
                    int32_t i) {
  player_cells me = cells_of(c, player);
  if (me.record == nullptr) return;
  machine_move(fortress4_steps, 0, D, me, i);
}

}  // namespace dilemma
