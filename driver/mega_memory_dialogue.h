#ifndef DILEMMA_DRIVER_MEGA_MEMORY_DIALOGUE_H_
#define DILEMMA_DRIVER_MEGA_MEMORY_DIALOGUE_H_

// The console side of the interactive rule (menu code 9): the opponent's
// counts, the four choices, and the user's answer.

#include <cstdint>

#include "console/console_io.h"
#include "strategies/move_chooser.h"

namespace dilemma {

class mega_memory_dialogue : public move_chooser {
 public:
  // "*io" must remain live while this dialogue is in use.
  explicit mega_memory_dialogue(console_io& io) : io_(io) {}

  // Writes an empty line, the counts and the choices, then reads one integer
  // into `answer`. Every statement names `where` in a fatal report.
  void ask(int32_t player, int32_t defected, int32_t cooperated, int32_t& answer,
           source_line where) override;

 private:
  console_io& io_;
};

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_MEGA_MEMORY_DIALOGUE_H_
