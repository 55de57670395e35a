#include "game/round_rules.h"

#include <algorithm>

namespace dilemma {

namespace {

// A move's label and its entry in the defection log; any other value leaves
// both as they were.
void label_and_log(int32_t choice, move_label& label, int32_t& log_entry) {
  if (choice == cooperate) label = cooperate_label;
  if (choice == defect) {
    label = defect_label;
    log_entry = 1;
  }
}

// The flags say whether any entry of the log is 1, and whether two
// neighbouring entries are. Entries are only ever set in their own round,
// so looking at this round's entry and the one before it keeps both flags
// exactly as a scan of the whole log would.
void update_flags(const std::vector<int32_t>& log, int32_t i, int32_t& defected,
                  int32_t& twice) {
  const size_t k = static_cast<size_t>(i - 1);
  if (log[k] != 1) return;
  defected = 1;
  if (k > 0 && log[k - 1] == 1) twice = 1;
}

}  // namespace

void restart_run(match_state& state, game_tally& tally) {
  state.choice1 = state.choice2 = cooperate;
  state.last1 = state.last2 = cooperate;
  state.score = state.score1 = state.score2 = 0;
  tally.label1 = tally.label2 = blank_label;
}

void begin_game(match_state& state, game_tally& tally) {
  tally.total1 = tally.total2 = 0;
  state.defected2 = state.defected1 = 0;
  state.twice2 = state.twice1 = 0;
  std::fill(tally.defects1.begin(), tally.defects1.end(), 0);
  std::fill(tally.defects2.begin(), tally.defects2.end(), 0);
  state.pay_dc = 5;
  state.pay_cc = 3;
  state.pay_dd = 1;
  state.pay_cd = 0;
}

void settle_round(match_state& state, game_tally& tally, int32_t i, int32_t* mega) {
  const size_t k = static_cast<size_t>(i - 1);
  label_and_log(state.choice1, tally.label1, tally.defects1[k]);
  label_and_log(state.choice2, tally.label2, tally.defects2[k]);

  // Rounds beyond the histories' 10000 slots are played but not recorded.
  if (mega != nullptr && *mega <= move_history::slot_count) {
    state.mem1.record(*mega, tally.label1);
    state.mem2.record(*mega, tally.label2);
    ++*mega;
  }

  update_flags(tally.defects1, i, state.defected1, state.twice1);
  update_flags(tally.defects2, i, state.defected2, state.twice2);

  print_result(state, state.choice1, state.choice2);
  state.score1 = state.score;
  tally.total1 += state.score1;
  print_result(state, state.choice2, state.choice1);
  state.score2 = state.score;
  tally.total2 += state.score2;
  tally.total_sum = tally.total1 + tally.total2;

  // Nothing reads the last moves before the next round's strategies, so
  // they may be taken before the game writes its round line.
  state.last1 = state.choice1;
  state.last2 = state.choice2;
}

}  // namespace dilemma
