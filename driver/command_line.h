#ifndef DILEMMA_DRIVER_COMMAND_LINE_H_
#define DILEMMA_DRIVER_COMMAND_LINE_H_

// The game takes no arguments. The conventional two are understood all the
// same: --help shows a short usage and --version the version and licence,
// instead of a game; every other argument is ignored.

#include "console/record_writer.h"

namespace dilemma {

enum class program_request {
  play,     // no --help or --version: the game as always
  help,     // --help
  version,  // --version
};

// The first --help or --version among the arguments after the program's
// name and before a "--"; play when there is none.
program_request request_from_arguments(int argc, const char* const* argv);

// Writes the records of --help or --version.
// REQUIRES: request is not program_request::play.
void write_program_information(record_writer& out, program_request request);

}  // namespace dilemma

#endif  // DILEMMA_DRIVER_COMMAND_LINE_H_
