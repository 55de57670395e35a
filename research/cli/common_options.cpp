#include "research/cli/common_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>

#include "research/setup/entries_file.h"
#include "research/setup/memory_one_grid.h"
#include "research/setup/probability_text.h"
#include "research/cli/shard_limits.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

namespace {

constexpr uint64_t max_jobs = 256;

// Four numbers R,S,T,P, each a decimal within +-max_payoff, exactly as
// typed and once rounded.
payoff_values parse_payoffs(const std::string& option, const std::string& value) {
  double numbers[4];
  size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const size_t comma = value.find(',', start);
    if ((k < 3) != (comma != std::string::npos)) break;
    const char* first = value.data() + start;
    const char* last = comma == std::string::npos ? value.data() + value.size()
                                                  : value.data() + comma;
    if (!decimal_within(std::string_view(first, static_cast<size_t>(last - first)),
                        static_cast<uint64_t>(max_payoff))) {
      break;
    }
    const auto [end, error] = std::from_chars(first, last, numbers[k]);
    // Within the bound, only a number too small for a double is out of range.
    if (error == std::errc::result_out_of_range && end == last) numbers[k] = 0;
    if ((error != std::errc() && error != std::errc::result_out_of_range) || end != last ||
        !std::isfinite(numbers[k]) || std::fabs(numbers[k]) > max_payoff) {
      break;
    }
    numbers[k] += 0.0;  // -0 is shown as 0
    if (k == 3) return {numbers[0], numbers[1], numbers[2], numbers[3]};
    start = comma + 1;
  }
  bad_value(option, value, "R,S,T,P, four numbers from -1000000 to 1000000,");
}

const std::string help_option = "--help";
const std::string version_option = "--version";

bool is_common_flag(const std::string& name) { return name == "--help" || name == "--version"; }

bool is_common_valued(const std::string& name) {
  static const char* const names[] = {"--rounds", "--continuation", "--noise", "--payoffs",
                                      "--seed",   "--jobs",         "--csv",   "--svg",
                                      "--json",   "--entries"};
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* known) { return name == known; });
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void apply_common_option(const std::string& name, const std::string& value,
                         common_options& options) {
  run_setup& setup = options.setup;
  if (name == "--rounds") {
    setup.rounds = static_cast<int32_t>(parse_count(name, value, 1, max_rounds));
    options.rounds_given = true;
  } else if (name == "--continuation") {
    const std::optional<double> chance = probability_as_double(value, true);
    if (!chance) bad_value(name, value, "a probability from 0 to below 1");
    // Below 1 as typed, but 1 as the run would use it: every match endless.
    if (*chance >= 1) {
      throw usage_error("bad value \"" + value + "\" for " + name +
                        ": it rounds to 1 in double precision; a probability from 0 to below 1 "
                        "is expected");
    }
    setup.continuation = *chance;
    setup.random_length = true;
  } else if (name == "--noise") {
    const std::optional<double> chance = probability_as_double(value);
    if (!chance) bad_value(name, value, "a probability from 0 to 1");
    setup.noise = *chance;
  } else if (name == "--payoffs") {
    setup.payoffs = parse_payoffs(name, value);
  } else if (name == "--seed") {
    setup.seed = parse_count(name, value, 0, UINT64_MAX);
    options.seed_given = true;
  } else if (name == "--jobs") {
    setup.jobs = static_cast<unsigned>(parse_count(name, value, 1, max_jobs));
  } else {
    if (value.empty()) throw usage_error("option " + name + " needs a file name");
    (name == "--csv" ? options.csv_path : name == "--svg" ? options.svg_path : options.json_path) =
        value;
  }
}

// The entries of an --entries file, handed on one by one as if given here.
void take_entries_file(const std::string& path, const own_options& own,
                       bool& standard_input_read) {
  if (path.empty()) throw usage_error("option --entries needs a file name");
  if (path == "-") {
    // Read once, it is at its end: a second "-" would add nothing.
    if (standard_input_read) throw usage_error("option --entries reads standard input only once");
    standard_input_read = true;
  }
  read_entries_file(path, own.entry);
}

[[noreturn]] void too_many_entries() {
  throw usage_error("too many entries: a run takes at most " + std::to_string(max_entries));
}

}  // namespace

void bad_value(const std::string& option, const std::string& value, const std::string& expected) {
  throw usage_error("bad value \"" + value + "\" for " + option + ": " + expected +
                    " is expected");
}

uint64_t parse_count(const std::string& option, const std::string& value, uint64_t low,
                     uint64_t high) {
  uint64_t result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      result < low || result > high) {
    bad_value(option, value,
              "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return result;
}

shard_position parse_shard(const std::string& option, const std::string& value) {
  uint64_t shard = 0, shards = 0;
  const char* const end = value.data() + value.size();
  const auto [slash, first_error] = std::from_chars(value.data(), end, shard);
  if (first_error == std::errc() && slash != end && *slash == '/') {
    const auto [last, second_error] = std::from_chars(slash + 1, end, shards);
    if (second_error == std::errc() && last == end && slash + 1 != end && shards >= 1 &&
        shards <= max_shards && shard >= 1 && shard <= shards) {
      return {shard - 1, shards};
    }
  }
  bad_value(option, value,
            "K/N, shard K from 1 to N of N from 1 to " + std::to_string(max_shards) + ",");
}

void parse_command_line(const std::vector<std::string>& arguments, unsigned default_jobs,
                        common_options& options, const own_options& own) {
  options.setup.jobs = default_jobs == 0 ? 1 : default_jobs;
  bool options_ended = false;
  bool standard_input_read = false;
  for (size_t k = 0; k < arguments.size(); ++k) {
    // -h and -V are the short forms of --help and --version.
    const std::string& argument = options_ended     ? arguments[k]
                                  : arguments[k] == "-h" ? help_option
                                  : arguments[k] == "-V" ? version_option
                                                         : arguments[k];
    if (options_ended || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      own.entry(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    bool has_value = false;
    const size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      has_value = true;
    }
    const bool common_flag = is_common_flag(name);
    if (common_flag || listed(own.flags, name)) {
      options.given.push_back(name);
      if (has_value) throw usage_error("option " + name + " takes no value");
      if (name == "--help") options.show_help = true;
      if (name == "--version") options.show_version = true;
      if (!common_flag) own.option(name, "");
      continue;
    }
    const bool common_valued = is_common_valued(name);
    if (!common_valued && !listed(own.valued, name)) {
      throw usage_error("unknown option \"" + name + "\"");
    }
    if (!has_value) {
      if (k + 1 == arguments.size()) throw usage_error("option " + name + " needs a value");
      value = arguments[++k];
    }
    options.given.push_back(name);
    if (name == "--entries") {
      take_entries_file(value, own, standard_input_read);
      options.entries_files.push_back(value);
    } else if (common_valued) {
      apply_common_option(name, value, options);
    } else {
      own.option(name, value);
    }
  }
  if (options.rounds_given && options.setup.random_length) {
    throw usage_error("options --rounds and --continuation exclude each other");
  }
}

bool flag_given(const std::vector<std::string>& arguments, const std::string& flag,
                const std::vector<std::string>& own_valued) {
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    if (argument == "--") return false;
    if (argument == flag) return true;
    if (is_common_valued(argument) || listed(own_valued, argument)) ++k;
  }
  return false;
}

void append_entries(const std::string& spelling, std::vector<strategy_spec>& entries) {
  if (!is_memory_one_grid(spelling)) {
    if (entries.size() >= max_entries) too_many_entries();
    entries.push_back(parse_strategy_spec(spelling));
    return;
  }
  const memory_one_grid grid = parse_memory_one_grid(spelling);
  if (grid_size(grid) > max_entries - entries.size()) too_many_entries();
  append_grid_members(grid, entries);
}

void refuse_repeated_entries(const std::vector<strategy_spec>& entries) {
  // Sorted by what they play, and alike ones by place, each run of alike
  // entries starts with the first given and goes on with the second.
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return plays_before(entries[a], entries[b]);
  });
  size_t first = 0, second = entries.size();
  for (size_t k = 1, run_start = 0; k < order.size(); ++k) {
    if (!same_entry(entries[order[k - 1]], entries[order[k]])) {
      run_start = k;
    } else if (k == run_start + 1 && order[k] < second) {
      first = order[run_start];
      second = order[k];
    }
  }
  if (second == entries.size()) return;
  if (entries[first].name == entries[second].name) {
    throw usage_error("entry \"" + entries[second].name + "\" given twice");
  }
  throw usage_error("entries \"" + entries[first].name + "\" and \"" + entries[second].name +
                    "\" are the same strategy");
}

bool is_prisoners_dilemma(const payoff_values& payoffs) {
  const double r = payoffs.reward, s = payoffs.sucker, t = payoffs.temptation,
               p = payoffs.punishment;
  return t > r && r > p && p > s && 2 * r > t + s;
}

}  // namespace dilemma
