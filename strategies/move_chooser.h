#ifndef DILEMMA_STRATEGIES_MOVE_CHOOSER_H_
#define DILEMMA_STRATEGIES_MOVE_CHOOSER_H_

// How the interactive rule (menu code 9) reaches the user. The rule knows no
// console: whoever plays it supplies the chooser; the game implements it
// with its dialogue.

#include <cstdint>

#include "console/source_line.h"

namespace dilemma {

class move_chooser {
 public:
  virtual ~move_chooser() = default;

  // Shows `player` how often its opponent has defected and cooperated and
  // stores the user's answer in `answer`, or leaves `answer` as it was when
  // the user gives none. `where` is the rule's own statement, the one a
  // fatal report names.
  virtual void ask(int32_t player, int32_t defected, int32_t cooperated, int32_t& answer,
                   source_line where) = 0;
};

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_MOVE_CHOOSER_H_
