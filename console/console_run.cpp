#include "console/console_run.h"

#include <cfenv>
#include <csignal>

#include "console/checked_memory.h"
#include "console/fatal_error.h"

namespace dilemma {

console_run::console_run(byte_source& input, byte_sink& output)
    : output_(output), writer_(output_), input_(input), io_{writer_, input_} {
  // A closed pipe and a file at its size limit refuse the write (EPIPE,
  // EFBIG) instead of killing the process with a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // An open record is finished before pending bytes are offered again.
  register_unit(&writer_);
  register_unit(&output_);
  // The default environment masks every exception and rounds to nearest.
  std::fesetenv(FE_DFL_ENV);
  install_out_of_memory_handler();
}

console_run::~console_run() {
  unregister_unit(&writer_);
  unregister_unit(&output_);
}

void console_run::close() { output_.close(); }

}  // namespace dilemma
