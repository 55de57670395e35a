#include "game/round_rules.h"

namespace dilemma {

namespace {

// A move's label; any other value leaves the label as it was.
void label_move(int32_t choice, move_label& label) {
  if (choice == cooperate) label = cooperate_label;
  if (choice == defect) label = defect_label;
}

}  // namespace

void restart_run(match_state& state, game_tally& tally) {
  state.choice1 = state.choice2 = cooperate;
  state.last1 = state.last2 = cooperate;
  state.score1 = state.score2 = 0;
  tally.label1 = tally.label2 = blank_label;
}

void begin_game(match_state& state, game_tally& tally) {
  tally.total1 = tally.total2 = 0;
  state.defected2 = state.defected1 = 0;
  state.twice2 = state.twice1 = 0;
  state.last1 = state.last2 = cooperate;
}

void settle_round(match_state& state, game_tally& tally, int32_t* mega) {
  label_move(state.choice1, tally.label1);
  label_move(state.choice2, tally.label2);

  // Rounds beyond the histories' 10000 slots are played but not recorded.
  if (mega != nullptr && *mega <= move_history::slot_count) {
    state.mem1.record(*mega, tally.label1);
    state.mem2.record(*mega, tally.label2);
    ++*mega;
  }

  // Nothing reads the last moves before the next round's strategies, so
  // they may be taken before the game writes its round line.
  settle_moves(state, game_payoffs);
  tally.total1 += state.score1;
  tally.total2 += state.score2;
  tally.total_sum = tally.total1 + tally.total2;
}

}  // namespace dilemma
