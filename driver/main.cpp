// dilemma: the iterated Prisoner's Dilemma at the console.

#include <unistd.h>

#include "console/console_run.h"
#include "console/fatal_error.h"
#include "driver/command_line.h"
#include "driver/game_loop.h"

// The request is settled before the console run is set up, and both branches write through that
// run before close(). The input and output are declared ahead of the run that uses them, so they
// are destroyed after it.
int main(int argc, char** argv) {
  using namespace dilemma;
  const program_request request = request_from_arguments(argc, argv);
  fd_source input(STDIN_FILENO);
  fd_sink output(STDOUT_FILENO);
  console_run run(input, output);
  if (request == program_request::play) {
    game_loop games(run.io(), run.draws());
    games.play_games();
  } else {
    write_program_information(run.io().out, request);
  }
  run.close();
  return static_cast<int>(exit_status::normal);
}
