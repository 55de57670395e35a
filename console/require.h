#ifndef DILEMMA_CONSOLE_REQUIRE_H_
#define DILEMMA_CONSOLE_REQUIRE_H_

// DILEMMA_REQUIRE(condition) checks a "REQUIRES:" line of a header where the
// function begins. A false condition is a programming error, never a user's:
// it names the condition and its place on standard error and aborts. The
// checks run in debug builds (NDEBUG not defined) and in checked builds
// (DILEMMA_CHECKED defined: the tests' and the sanitizers'); elsewhere the
// condition is not even evaluated.

#include "console/source_line.h"

namespace dilemma {

[[noreturn]] void require_failed(const char* condition, source_line where);

}  // namespace dilemma

#if !defined(NDEBUG) || defined(DILEMMA_CHECKED)
#define DILEMMA_REQUIRE(condition) \
  ((condition) ? static_cast<void>(0) : ::dilemma::require_failed(#condition, ::dilemma::source_line::here()))
#else
#define DILEMMA_REQUIRE(condition) static_cast<void>(0)
#endif

#endif  // DILEMMA_CONSOLE_REQUIRE_H_
