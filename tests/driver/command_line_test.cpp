// Tests for driver/command_line: which arguments ask for --help or
// --version, and the records written for them.

#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_console.h"

namespace dilemma {
namespace {

using test_support::fake_console;

program_request request_for(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "dilemma");
  return request_from_arguments(static_cast<int>(arguments.size()), arguments.data());
}

std::string name_of(program_request request) {
  switch (request) {
    case program_request::play: return "play";
    case program_request::help: return "help";
    case program_request::version: return "version";
  }
  return "?";
}

TEST(CommandLineTest, RequestFromArguments) {
  const struct {
    std::vector<const char*> arguments;
    program_request expected;
  } cases[] = {
      // No arguments, or only ones the game ignores: a game.
      {{}, program_request::play},
      {{"x"}, program_request::play},
      {{"-h"}, program_request::play},
      {{"-v"}, program_request::play},
      {{"--HELP"}, program_request::play},
      {{"--help=1"}, program_request::play},
      {{"--versions"}, program_request::play},
      {{"help"}, program_request::play},
      {{""}, program_request::play},
      // The conventional two, wherever they stand.
      {{"--help"}, program_request::help},
      {{"--version"}, program_request::version},
      {{"x", "--help"}, program_request::help},
      {{"--verbose", "--version", "y"}, program_request::version},
      // The first of them wins.
      {{"--help", "--version"}, program_request::help},
      {{"--version", "--help"}, program_request::version},
      // "--" ends the options: what follows is an ignored argument.
      {{"--", "--help"}, program_request::play},
      {{"x", "--", "--version"}, program_request::play},
      {{"--version", "--"}, program_request::version},
  };
  for (const auto& c : cases) {
    std::string typed;
    for (const char* argument : c.arguments) typed += std::string(" '") + argument + "'";
    EXPECT_EQ(name_of(c.expected), name_of(request_for(c.arguments))) << "arguments" << typed;
  }
}

// Both texts are records like every line of the game: one blank first,
// CR LF last, within 80 columns.
TEST(CommandLineTest, InformationAsRecords) {
  for (program_request request : {program_request::help, program_request::version}) {
    fake_console console("");
    write_program_information(console.writer, request);
    const std::vector<std::string> records = console.records();
    ASSERT_FALSE(records.empty()) << name_of(request);
    std::string expected;
    for (const std::string& record : records) {
      EXPECT_LE(record.size(), 80u) << name_of(request) << ": " << record;
      EXPECT_EQ(' ', record.front()) << name_of(request) << ": " << record;
      expected += record + "\r\n";
    }
    EXPECT_EQ(expected, console.sink.written) << name_of(request);
  }
}

// The lines a user looks for; the version's number is checked end to end
// against the project's.
TEST(CommandLineTest, InformationSaysWhatMatters) {
  fake_console help("");
  write_program_information(help.writer, program_request::help);
  const std::vector<std::string> usage = help.records();
  EXPECT_EQ(" Usage: dilemma [--help | --version]", usage.front());
  EXPECT_EQ(" Manual: man 6 dilemma (in the source tree: man -l man/dilemma.6)", usage.back());

  fake_console version("");
  write_program_information(version.writer, program_request::version);
  const std::vector<std::string> licence = version.records();
  ASSERT_EQ(3u, licence.size());
  EXPECT_EQ(0u, licence[0].find(" dilemma ")) << licence[0];
  EXPECT_EQ(" Copyright (c) 2026 The dilemma developers", licence[1]);
  EXPECT_EQ(" Free software under the MIT License (see LICENSE); there is NO WARRANTY.",
            licence[2]);
}

}  // namespace
}  // namespace dilemma
