/*
 * Stores a player's labels as fixed-width text and counts the exact "Cooperate" and "Defect" ones
 * as they are written. Slots up to `reached_` hold real text and kinds; those beyond it are
 * uninitialised memory, so slots() and listing_text() call reach() before handing out the text.
 */
#include "game/match_state.h"

#include <cstring>

#include "console/require.h"

namespace dilemma {

move_history::move_history()
    : text_(new char[1 + static_cast<size_t>(slot_count) * slot_length]),
      kinds_(new slot_kind[slot_count]) {
  // Nothing else is filled: most runs reach few slots, and 400 KB of blanks
  // would be most of the program's start-up.
  text_[0] = ' ';
}

void move_history::reach(int32_t slot) const {
  if (slot <= reached_) return;
  std::memset(text_.get() + 1 + static_cast<size_t>(reached_) * slot_length, ' ',
              static_cast<size_t>(slot - reached_) * slot_length);
  // Filling by bytes works because slot_kind is one byte wide.
  std::memset(kinds_.get() + reached_, static_cast<int>(slot_kind::blank),
              static_cast<size_t>(slot - reached_));
  reached_ = slot;
}

const char* move_history::slots() const {
  reach(slot_count);
  return text_.get() + 1;
}

std::string_view move_history::listing_text(int32_t count) const {
  DILEMMA_REQUIRE(count >= 0 && count <= slot_count);
  if (count == 0) return {};
  reach(count);
  // For a `count` of 2 this is 41 characters. The view points into text_, so it must not outlive
  // the history.
  return {text_.get(), 1 + static_cast<size_t>(count) * slot_length};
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
  // A slot beyond those reached is blank; the ones before it become blank too.
  reach(slot - 1);
  const slot_kind previous = slot > reached_ ? slot_kind::blank : kinds_[slot - 1];
  char* text = text_.get() + 1 + static_cast<size_t>(slot - 1) * slot_length;
  std::memcpy(text, label.data(), label.size());
  std::memset(text + label.size(), ' ', slot_length - label.size());
  const slot_kind kind = classify(label);
  // Taking off the old kind first lets a slot be rewritten: "Cooperate" over "Defect" moves one
  // from defect_count_ to cooperate_count_.
  count(previous, -1);
  count(kind, +1);
  kinds_[slot - 1] = kind;
  if (slot > reached_) reached_ = slot;
}

}  // namespace dilemma
