/*
 * Decides from the arguments whether to play or to print a text instead, and prints that text. The
 * scan yields a request; any request but play goes to the writer, which sends the matching table
 * out one record per line.
 */
#include "driver/command_line.h"

#include <string_view>

#include "console/require.h"

namespace dilemma {

namespace {

// One record each, written like every other line of the game.
constexpr std::string_view help_lines[] = {
    "Usage: dilemma [--help | --version]",
    "Plays the iterated Prisoner's Dilemma between two strategies chosen",
    "from a menu. Every answer is read from standard input, one value per",
    "line, and everything is written to standard output; the run ends when",
    "the answer to 'run again' is not y. Other arguments are ignored.",
    "Manual: man 6 dilemma (in the source tree: man -l man/dilemma.6)",
};

// DILEMMA_VERSION must expand to a string literal, since it is joined to the literal before it at
// compile time.
constexpr std::string_view version_lines[] = {
    "dilemma " DILEMMA_VERSION,
    "Copyright (c) 2026 The dilemma developers",
    "Free software under the MIT License (see LICENSE); there is NO WARRANTY.",
};

}  // namespace

program_request request_from_arguments(int argc, const char* const* argv) {
  // Index 0 is the program's name. The first match wins: "--version --help" gives version, while
  // "-- --help" stops at the "--" and plays.
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (argument == "--") break;
    if (argument == "--help") return program_request::help;
    if (argument == "--version") return program_request::version;
  }
  return program_request::play;
}

void write_program_information(record_writer& out, program_request request) {
  DILEMMA_REQUIRE(request != program_request::play);
  if (request == program_request::help) {
    for (std::string_view text : help_lines) write_text_record(out, text);
  } else {
    for (std::string_view text : version_lines) write_text_record(out, text);
  }
}

}  // namespace dilemma
