#ifndef DILEMMA_TESTS_SUPPORT_MOVE_LETTER_H_
#define DILEMMA_TESTS_SUPPORT_MOVE_LETTER_H_

// Moves as letters, for compact expected sequences ("CCDC...").

#include <cstdint>

namespace dilemma::test_support {

// 0 is C, 1 is D, anything else '?'.
inline char move_letter(int32_t move) { return move == 0 ? 'C' : move == 1 ? 'D' : '?'; }

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_MOVE_LETTER_H_
