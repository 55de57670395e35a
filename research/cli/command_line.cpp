/*
 * Declares options through CLI11 but reads the arguments itself. flag() and valued() create a
 * CLI11 option that holds its action, and record it with its role in declared_, which the lookups
 * and the help then walk. parse() makes two passes: the first turns arguments into readings and
 * fills given_, the second runs the actions and hands on the entries in order. So given() answers
 * for the whole line even within the first action.
 */
#include "research/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <utility>

#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

// The column where descriptions start in --help.
constexpr size_t description_column = 20;

// Shows "-h, --help" where CLI11 shows "-h,--help".
class help_formatter : public CLI::Formatter {
 public:
  help_formatter() { column_width(description_column); }
  std::string make_option_name(const CLI::Option* option, bool) const override {
    std::string names;
    for (const std::string& name : option->get_snames()) names += "-" + name + ", ";
    for (const std::string& name : option->get_lnames()) names += "--" + name + ", ";
    // Each name ends in a comma and a space, so the last two characters are cut off.
    return names.substr(0, names.size() - 2);
  }
};

// Needs an option with a long name, as front() of an empty list is undefined.
std::string long_name(const CLI::Option* option) { return "--" + option->get_lnames().front(); }

bool is_flag(const CLI::Option* option) { return option->get_expected_max() == 0; }

// One argument as read: an option with its value, an entry, or a problem.
struct reading {
  CLI::Option* option = nullptr;  // null: an entry, or a problem
  std::string name;               // as typed, for messages
  std::string value;              // the option's value or the entry
  std::string problem;            // not empty: refuse here
};

}  // namespace

command_line::command_line() : app_(std::make_unique<CLI::App>()) {
  app_->set_help_flag();  // --help is the programs' own flag
}

// Defined here, where CLI::App is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
command_line::~command_line() = default;

void command_line::begin_section(const std::string& title) { section_ = title; }

void command_line::add(CLI::Option* option, option_role role) {
  option->group(section_);
  declared_.push_back({option, role});
}

void command_line::flag(const std::string& names, option_role role, const std::string& description,
                        std::function<void()> action, const std::string& shown) {
  CLI::Option* option = app_->add_flag_callback(names, std::move(action), description);
  option->option_text(shown);
  add(option, role);
}

void command_line::valued(const std::string& name, const std::string& value_name, option_role role,
                          const std::string& description, value_action action) {
  // The name is captured because CLI11 hands the callback only the values. parse() adds exactly
  // one before it runs the callback, so front() exists.
  CLI::Option* option = app_->add_option(
      name,
      [name, action = std::move(action)](const CLI::results_t& values) {
        action(name, values.front());
        return true;
      },
      description);
  option->option_text(value_name);
  add(option, role);
}

const command_line::declared_option* command_line::find(const std::string& name) const {
  // An unknown name gives null here, which equals no declared option, so the search ends in null
  // as well.
  const CLI::Option* option = app_->get_option_no_throw(name);
  for (const declared_option& declared : declared_) {
    if (declared.option == option) return &declared;
  }
  return nullptr;
}

void command_line::parse(const std::vector<std::string>& arguments, entry_action entry) {
  entry_ = std::move(entry);
  given_.clear();
  // Every argument is read before any is acted on, so that the options
  // given are known to the actions; the problems keep their places.
  std::vector<reading> readings;
  bool options_ended = false;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    reading read;
    // The test of the second character keeps out "--", which is also two characters long and is
    // handled below.
    const bool short_name = argument.size() == 2 && argument[0] == '-' && argument[1] != '-' &&
                            find(argument) != nullptr;
    // An empty argument is an entry too: comparing from position 0 is valid for it and finds no
    // dashes.
    if (options_ended || (!short_name && argument.compare(0, 2, "--") != 0)) {
      read.value = argument;
      readings.push_back(std::move(read));
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const size_t equals = argument.find('=');
    // Without "=" the position is npos, and substr() takes the whole argument as the name.
    read.name = argument.substr(0, equals);
    const bool has_value = equals != std::string::npos;
    const declared_option* declared = find(read.name);
    if (declared == nullptr) {
      read.problem = "unknown option " + quoted_value(read.name);
    } else if (is_flag(declared->option)) {
      if (has_value) read.problem = "option " + read.name + " takes no value";
    } else if (has_value) {
      // Split at the first "=" only, so "--csv=a=b" has the value "a=b".
      read.value = argument.substr(equals + 1);
    } else if (k + 1 == arguments.size()) {
      read.problem = "option " + read.name + " needs a value";
    } else {
      // The increment uses up the next argument, so the loop does not read it again: in "--csv
      // --seed" the second is a file name, not an option.
      read.value = arguments[++k];
    }
    // Only an option read without a problem counts as given.
    if (read.problem.empty()) {
      read.option = declared->option;
      given_.push_back({long_name(read.option), declared->role});
    }
    readings.push_back(std::move(read));
  }
  for (const reading& read : readings) {
    // Thrown only when its turn comes, so the actions of earlier arguments have run by then, and
    // one of them may have thrown first.
    if (!read.problem.empty()) throw usage_error(read.problem);
    if (read.option == nullptr) {
      entry_(read.value);
      continue;
    }
    // CLI11 runs the option's action on its one value.
    read.option->clear();
    // The values of an earlier use were just cleared, so an option given twice runs its action
    // twice, each time with one value. A flag's callback acts only on a true value, hence the
    // "true".
    read.option->add_result(is_flag(read.option) ? "true" : read.value);
    read.option->run_callback();
  }
}

// Needs parse() to have been called: until then entry_ is empty, and calling an empty
// std::function throws.
void command_line::take_entry(const std::string& argument) const { entry_(argument); }

bool command_line::given(const std::string& name) const {
  // Compares long names only: after "-h", "--help" is found and "-h" is not.
  return std::any_of(given_.begin(), given_.end(),
                     [&](const given_option& option) { return option.name == name; });
}

std::vector<std::string> command_line::declared(option_role role) const {
  std::vector<std::string> names;
  for (const declared_option& option : declared_) {
    if (option.role == role) names.push_back(long_name(option.option));
  }
  return names;
}

std::string command_line::options_help() const {
  const help_formatter formatter;
  std::string help;
  for (size_t k = 0; k < declared_.size(); ++k) {
    const std::string& section = declared_[k].option->get_group();
    // A title is written where the section differs from the previous option's, so a section's
    // options have to be declared together, or its title appears again.
    if (k == 0 || section != declared_[k - 1].option->get_group()) help += section + ":\n";
    help += formatter.make_option(declared_[k].option, false);
  }
  return help;
}

std::vector<std::string> command_line::names() const {
  std::vector<std::string> names;
  for (const declared_option& declared : declared_) {
    for (const std::string& name : declared.option->get_snames()) names.push_back("-" + name);
    for (const std::string& name : declared.option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

}  // namespace dilemma
