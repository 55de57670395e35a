#ifndef DILEMMA_CONSOLE_SOURCE_LINE_H_
#define DILEMMA_CONSOLE_SOURCE_LINE_H_

namespace dilemma {

// The place in the program's source of an input or output statement, named by
// the fatal error report. Taken as a default argument, here() records the
// caller's line and file; the build maps file names to paths relative to the
// repository root.
struct source_line {
  int line = 0;
  const char* file = nullptr;

  static constexpr source_line here(int line = __builtin_LINE(),
                                    const char* file = __builtin_FILE()) {
    return source_line{line, file};
  }
};

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_SOURCE_LINE_H_
