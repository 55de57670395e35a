#include "game/match_state.h"

#include <cstring>

#include "console/require.h"

namespace dilemma {

move_history::move_history()
    : slots_(new char[static_cast<size_t>(slot_count) * slot_length]),
      kinds_(new slot_kind[slot_count]) {
  std::memset(slots_.get(), ' ', static_cast<size_t>(slot_count) * slot_length);
  for (int32_t k = 0; k < slot_count; ++k) kinds_[k] = slot_kind::blank;
}

move_history::slot_kind move_history::classify(const move_label& label) {
  if (label == cooperate_label) return slot_kind::cooperate;
  if (label == defect_label) return slot_kind::defect;
  if (label == blank_label) return slot_kind::blank;
  return slot_kind::other;
}

void move_history::count(slot_kind kind, int32_t change) {
  if (kind == slot_kind::cooperate) cooperate_count_ += change;
  if (kind == slot_kind::defect) defect_count_ += change;
}

void move_history::record(int32_t slot, const move_label& label) {
  DILEMMA_REQUIRE(slot >= 1 && slot <= slot_count);
  char* text = slots_.get() + static_cast<size_t>(slot - 1) * slot_length;
  std::memcpy(text, label.data(), label.size());
  std::memset(text + label.size(), ' ', slot_length - label.size());
  const slot_kind kind = classify(label);
  count(kinds_[slot - 1], -1);
  count(kind, +1);
  kinds_[slot - 1] = kind;
}

void print_result(match_state& state, int32_t own, int32_t opponent) {
  if (own == cooperate && opponent == cooperate) state.score = state.pay_cc;
  if (own == cooperate && opponent == defect) state.score = state.pay_cd;
  if (own == defect && opponent == cooperate) state.score = state.pay_dc;
  if (own == defect && opponent == defect) state.score = state.pay_dd;
}

}  // namespace dilemma
