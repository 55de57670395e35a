#ifndef DILEMMA_CONSOLE_CONSOLE_IO_H_
#define DILEMMA_CONSOLE_CONSOLE_IO_H_

#include "console/input_unit.h"
#include "console/record_writer.h"

namespace dilemma {

// The two console streams of a dialogue: records out, typed values in.
struct console_io {
  record_writer& out;
  input_unit& in;
};

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_CONSOLE_IO_H_
