#ifndef DILEMMA_CONSOLE_CONSOLE_RUN_H_
#define DILEMMA_CONSOLE_CONSOLE_RUN_H_

// The console services of one run, from start-up to the normal end: the
// three console units, the floating-point settings and the random generator.

#include "console/console_io.h"
#include "console/input_unit.h"
#include "console/output_unit.h"
#include "console/random_draws.h"
#include "console/record_writer.h"

namespace dilemma {

class console_run {
 public:
  // Connects standard input and output (and makes a closed pipe or a file
  // at its size limit a refused write instead of a silent death), masks
  // every floating-point exception with rounding to nearest, and prepares
  // the random generator.
  console_run(byte_source& input, byte_sink& output);
  ~console_run();
  console_run(const console_run&) = delete;
  console_run& operator=(const console_run&) = delete;

  console_io& io() { return io_; }
  random_generator& draws() { return draws_; }

  // The normal end: nothing is left to write. Output that the system still
  // refuses at this point ends the run with the system's text.
  void close();

 private:
  output_unit output_;
  record_writer writer_;
  input_unit input_;
  console_io io_;
  random_generator draws_;
};

}  // namespace dilemma

#endif  // DILEMMA_CONSOLE_CONSOLE_RUN_H_
