#ifndef DILEMMA_RESEARCH_CLI_COMMAND_LINE_H_
#define DILEMMA_RESEARCH_CLI_COMMAND_LINE_H_

// A research program's options, each declared once (with CLI11): its
// names, the name of its value, what it is to the run, its line in --help
// and what it does. The arguments are read in the research programs' own
// way, which CLI11's parser does not follow: a value follows its option as
// the next argument, whatever that is, or after "=" ("--rounds 20",
// "--rounds=20", "--csv=" an empty one); "--" ends the options; every
// argument that is not an option, "-x" and "-" included, is an entry; only
// a declared short name ("-h") stands alone for its option; names are
// never abbreviated. Problems are usage_errors, the first in the order of
// the arguments.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace dilemma {

// What an option is to a run split into shards (research/cli/shard_file.h).
enum class option_role {
  setting,        // changes what is played: the shard files hold it
  merged_output,  // a result file made from the whole run: for --merge only
  other,
};

class command_line {
 public:
  // `name` as the user typed it, for messages; `value` as given.
  using value_action = std::function<void(const std::string& name, const std::string& value)>;
  using entry_action = std::function<void(const std::string& argument)>;

  command_line();
  ~command_line();
  command_line(const command_line&) = delete;
  command_line& operator=(const command_line&) = delete;

  // The options declared from here on are shown under `title` in --help.
  void begin_section(const std::string& title);

  // `names` as CLI11 spells them: "--merge", "-h,--help". `shown` follows
  // the name in --help ("FILE..."), for a flag whose arguments are others.
  void flag(const std::string& names, option_role role, const std::string& description,
            std::function<void()> action, const std::string& shown = "");
  // `value_name` follows the name in --help: "--rounds N".
  void valued(const std::string& name, const std::string& value_name, option_role role,
              const std::string& description, value_action action);

  // Reads the arguments after the program name: every option's action and
  // `entry` for every entry, in their order. The options given are known
  // (given()) before the first action runs, so that a flag can change what
  // the entries before it are. Throws usage_error naming the first problem:
  // an unknown option, a value given to a flag, a missing value, or what an
  // action throws.
  void parse(const std::vector<std::string>& arguments, entry_action entry);

  // Hands `argument` to the entry action of parse(), as if given in place
  // of the option whose action calls it (an entries file's lines).
  void take_entry(const std::string& argument) const;

  bool given(const std::string& name) const;
  // The options given, in order, with their roles.
  struct given_option {
    std::string name;  // the long name, "--help" for "-h"
    option_role role;
  };
  const std::vector<given_option>& given_options() const { return given_; }
  // The long names of the declared options of `role`, in their order.
  std::vector<std::string> declared(option_role role) const;

  // The options' part of --help: each section's title and a colon, then
  // one entry per option: two spaces, the names and value, the description
  // from column 20, its later lines indented as far.
  std::string options_help() const;
  // Every name of every declared option ("-h", "--help"), for checks of
  // the help and the manual pages.
  std::vector<std::string> names() const;

 private:
  struct declared_option {
    CLI::Option* option;  // its section in --help is its CLI11 group
    option_role role;
  };
  const declared_option* find(const std::string& name) const;
  void add(CLI::Option* option, option_role role);

  std::unique_ptr<CLI::App> app_;
  std::vector<declared_option> declared_;
  std::string section_;
  std::vector<given_option> given_;
  entry_action entry_;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_COMMAND_LINE_H_
