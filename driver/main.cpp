// dilemma: the iterated Prisoner's Dilemma at the console.

#include <unistd.h>

#include "console/console_run.h"
#include "console/fatal_error.h"
#include "driver/game_loop.h"

int main() {
  using namespace dilemma;
  fd_source input(STDIN_FILENO);
  fd_sink output(STDOUT_FILENO);
  console_run run(input, output);
  {
    game_loop games(run.io(), run.draws());
    games.play_games();
  }
  run.close();
  return static_cast<int>(exit_status::normal);
}
