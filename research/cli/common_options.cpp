/*
 * Declares the options that the programs share and checks their values. Each add function
 * registers options on a command_line whose actions parse a value and store it through a
 * reference, so the options struct has to outlive the parsing. parse_command_line() sets the
 * default jobs, runs those actions and sorts the remaining arguments into entries or shard files.
 * check_shard_options() judges combinations and needs that parse finished. append_entries() builds
 * the list of entries within its limit, and refuse_repeated_entries() compares the finished list.
 * Problems found here are thrown as usage_error.
 */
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
    // The first three numbers need a comma after them and the fourth must have none: "3,0,5"
    // breaks at k = 2 and "3,0,5,1,2" at k = 3. A break leads to the refusal after the loop.
    if ((k < 3) != (comma != std::string::npos)) break;
    const size_t end = comma == std::string::npos ? value.size() : comma;
    const std::optional<double> number = decimal_value(
        std::string_view(value).substr(start, end - start), static_cast<uint64_t>(max_payoff));
    if (!number || std::fabs(*number) > max_payoff) break;
    numbers[k] = *number;
    // Only a fourth good number returns, so a partly filled array is never used.
    if (k == 3) return {numbers[0], numbers[1], numbers[2], numbers[3]};
    start = comma + 1;
  }
  refuse_value(option, value, "R,S,T,P, four numbers from -1000000 to 1000000,");
}

// The entries of an --entries file, handed on one by one as if given here.
void take_entries_file(const command_line& line, const std::string& path,
                       bool& standard_input_read, std::vector<std::string>& standard_input) {
  if (path.empty()) throw usage_error("option --entries needs a file name");
  if (path == "-") {
    // Read once, it is at its end: a second "-" would add nothing.
    if (standard_input_read) throw usage_error("option --entries reads standard input only once");
    standard_input_read = true;
  }
  read_entries_file(path, [&](const std::string& entry) {
    // Standard input cannot be read again, so its entries are kept as text. That happens before
    // take_entry(), so an entry refused there has been kept too.
    if (path == "-") standard_input.push_back(entry);
    line.take_entry(entry);
  });
}

// The value of --shard, "K/N": shard K from 1 to N of N from 1 to
// max_shards (research/cli/shard_file.h), as index K - 1.
shard_position parse_shard(const std::string& option, const std::string& value) {
  uint64_t shard = 0, shards = 0;
  const char* const end = value.data() + value.size();
  const auto [slash, first_error] = std::from_chars(value.data(), end, shard);
  // from_chars() stops at the first character that is not a digit, which for "2/5" is the slash.
  // The comparison with end comes first because nothing may be read there.
  if (first_error == std::errc() && slash != end && *slash == '/') {
    // The whole rest has to be N, so "2/5x" is refused. "2/5" passes as index 1 of 5, while "0/5"
    // and "6/5" fail the range tests.
    const auto [last, second_error] = std::from_chars(slash + 1, end, shards);
    if (second_error == std::errc() && last == end && slash + 1 != end && shards >= 1 &&
        shards <= max_shards && shard >= 1 && shard <= shards) {
      return {shard - 1, shards};
    }
  }
  refuse_value(option, value,
               "K/N, shard K from 1 to N of N from 1 to " + std::to_string(max_shards) + ",");
}

[[noreturn]] void too_many_entries() {
  throw usage_error("too many entries: a run takes at most " + std::to_string(max_entries));
}

}  // namespace

void add_rounds_option(command_line& line, common_options& options, const char* description) {
  line.valued("--rounds", "N", option_role::setting, description,
              [&options](const std::string& name, const std::string& value) {
                const uint64_t rounds = parse_count(name, value, 1, max_rounds);
                // The cast relies on max_rounds fitting in int32_t, as it is the only upper bound
                // tested.
                options.setup.rounds = static_cast<int32_t>(rounds);
                // Keeps a typed value apart from the default, so that parse_command_line() can
                // refuse it beside --continuation.
                options.rounds_given = true;
              });
}

void add_continuation_option(command_line& line, common_options& options,
                             const char* description) {
  line.valued(
      "--continuation", "W", option_role::setting, description,
      [&options](const std::string& name, const std::string& value) {
        const std::optional<double> chance = probability_as_double(value, true);
        if (!chance) refuse_value(name, value, "a probability from 0 to below 1");
        // Below 1 as typed, but 1 as the run would use it: every match endless.
        if (*chance >= 1) {
          // For example, 0.99999999999999999999 is below 1 as text, but the nearest double is 1.
          throw usage_error("bad value " + quoted_value(value) + " for " + name +
                            ": it rounds to 1 in double precision; a probability from 0 to "
                            "below 1 is expected");
        }
        options.setup.continuation = *chance;
        // A continuation of 0 is a valid value, so this flag and not the number says that lengths
        // are random.
        options.setup.random_length = true;
      });
}

void add_noise_option(command_line& line, common_options& options, const char* description) {
  line.valued("--noise", "E", option_role::setting, description,
              [&options](const std::string& name, const std::string& value) {
                const std::optional<double> chance = probability_as_double(value);
                // Here 1 itself is allowed, so a value that rounds up to 1 needs no refusal of its
                // own.
                if (!chance) refuse_value(name, value, "a probability from 0 to 1");
                options.setup.noise = *chance;
              });
}

void add_payoffs_option(command_line& line, common_options& options, const char* description) {
  line.valued("--payoffs", "R,S,T,P", option_role::setting, description,
              [&options](const std::string& name, const std::string& value) {
                options.setup.payoffs = parse_payoffs(name, value);
              });
}

void add_seed_option(command_line& line, common_options& options, const char* description) {
  line.valued("--seed", "S", option_role::setting, description,
              [&options](const std::string& name, const std::string& value) {
                // The whole range of uint64_t is accepted, so no value is left over to mean "no
                // seed".
                options.setup.seed = parse_count(name, value, 0, UINT64_MAX);
                options.seed_given = true;
              });
}

void add_jobs_option(command_line& line, common_options& options, const char* description) {
  line.valued("--jobs", "J", option_role::other, description,
              [&options](const std::string& name, const std::string& value) {
                // At most 256 after the check, so the cast loses nothing.
                options.setup.jobs = static_cast<unsigned>(parse_count(name, value, 1, max_jobs));
              });
}

void add_entries_option(command_line& line, common_options& options, option_role role,
                        const char* description) {
  // standard_input_read lives inside the action, which is mutable so that it can remember across
  // several --entries that "-" was used. The action also refers to the line itself, which
  // therefore has to outlive it.
  line.valued("--entries", "FILE", role, description,
              [&line, &options, standard_input_read = false](const std::string&,
                                                             const std::string& value) mutable {
                take_entries_file(line, value, standard_input_read,
                                  options.standard_input_entries);
                // Recorded once its entries are taken, so a file that throws is not in the list.
                options.entries_files.push_back(value);
              });
}

void add_shard_option(command_line& line, common_options& options, const char* description) {
  line.valued("--shard", "K/N", option_role::other, description,
              [&options](const std::string& name, const std::string& value) {
                // A bad value throws here, so sharded is set only beside a valid shard.
                options.shard = parse_shard(name, value);
                options.sharded = true;
              });
}

void add_merge_option(command_line& line, common_options& options, const char* merge_shown,
                      const char* description) {
  // As a flag it takes no value: the files named after it arrive as plain arguments, which
  // parse_command_line() puts into shard_files.
  line.flag("--merge", option_role::other, description, [&options] { options.merge = true; },
            merge_shown);
}

void add_help_options(command_line& line, common_options& options) {
  // The action only notes the request, so the rest of the line is still read and a problem after
  // --help is still thrown.
  line.flag("-h,--help", option_role::other, "show this text",
            [&options] { options.show_help = true; });
  line.flag("-V,--version", option_role::other, "show the version",
            [&options] { options.show_version = true; });
}

void add_result_file_option(command_line& line, const char* name, option_role role,
                            std::string& path, const char* description) {
  line.valued(name, "FILE", role, description,
              [&path](const std::string& option, const std::string& value) {
                // "--csv=" passes the parser with an empty value. It is refused here because an
                // empty path means elsewhere that the option was not given.
                if (value.empty()) throw usage_error("option " + option + " needs a file name");
                // Given twice, the later path replaces the earlier one.
                path = value;
              });
}

void add_csv_option(command_line& line, common_options& options, const char* description) {
  add_result_file_option(line, "--csv", option_role::merged_output, options.csv_path,
                         description);
}

void add_json_option(command_line& line, common_options& options, const char* description) {
  // Its role is not merged_output as for the other result files, because a shard needs --json for
  // its own results.
  add_result_file_option(line, "--json", option_role::other, options.json_path, description);
}

void add_svg_option(command_line& line, common_options& options, const char* description) {
  add_result_file_option(line, "--svg", option_role::merged_output, options.svg_path,
                         description);
}

void add_html_option(command_line& line, common_options& options, const char* description) {
  add_result_file_option(line, "--html", option_role::merged_output, options.html_path,
                         description);
}

void add_svg_size_option(command_line& line, common_options& options, const char* description) {
  line.valued("--svg-size", "WxH", option_role::merged_output, description,
              [&options](const std::string& name, const std::string& value) {
                const size_t cross = value.find('x');
                const auto side = [&](const std::string& digits) {
                  // stod() alone would also take a sign, leading spaces or "1e3". Digits only,
                  // five at most, keep those out, and they refuse the "480x2" left over from
                  // "680x480x2" as well.
                  if (digits.empty() || digits.size() > 5 ||
                      digits.find_first_not_of("0123456789") != std::string::npos) {
                    refuse_value(name, value, "WIDTHxHEIGHT in pixels, such as 680x480");
                  }
                  const double pixels = std::stod(digits);
                  if (pixels < min_figure_side || pixels > max_figure_side) {
                    refuse_value(name, value,
                                 "each side from " + std::to_string(int(min_figure_side)) +
                                     " to " + std::to_string(int(max_figure_side)) + " pixels");
                  }
                  return pixels;
                };
                if (cross == std::string::npos) {
                  refuse_value(name, value, "WIDTHxHEIGHT in pixels, such as 680x480");
                }
                // "680x480" is cut at position 3 into "680" and "480". A side left out, as in
                // "680x", is an empty text that side() refuses.
                options.svg_size.width = side(value.substr(0, cross));
                options.svg_size.height = side(value.substr(cross + 1));
              });
}

void parse_command_line(command_line& line, const std::vector<std::string>& arguments,
                        unsigned default_jobs, common_options& options,
                        const command_line::entry_action& entry) {
  // Set before parsing, so that --jobs can replace it; a default of 0 becomes 1.
  options.setup.jobs = default_jobs == 0 ? 1 : default_jobs;
  line.parse(arguments, [&](const std::string& argument) {
    // With --merge the arguments are shard files.
    if (line.given("--merge")) {
      // given() knows the whole line already, so files named before the flag count too: "a.json
      // --merge b.json" has two shard files.
      options.shard_files.push_back(argument);
    } else {
      entry(argument);
    }
  });
  // Tested after the whole line is read, so the order of the two options does not matter.
  if (options.rounds_given && options.setup.random_length) {
    throw usage_error("options --rounds and --continuation exclude each other");
  }
}

void check_shard_options(const command_line& line, const common_options& options,
                         const std::string& played) {
  if (options.sharded && options.merge) {
    throw usage_error("options --shard and --merge exclude each other");
  }
  if (options.sharded) {
    if (!options.seed_given) {
      throw usage_error("option --shard needs --seed, so that every shard plays the same " +
                        played);
    }
    if (options.json_path.empty()) {
      throw usage_error("option --shard needs --json FILE for the shard's results");
    }
    // The role given at the declaration decides, so a new option declared as merged_output is
    // refused with --shard without a change here.
    for (const std::string& name : line.declared(option_role::merged_output)) {
      if (line.given(name)) {
        throw usage_error("option " + name + " cannot be given with --shard: give it to --merge");
      }
    }
  }
  if (options.merge) {
    // These are in the order typed, so the message names the first setting on the line.
    for (const command_line::given_option& option : line.given_options()) {
      if (option.role == option_role::setting) {
        throw usage_error("option " + option.name +
                          " cannot be given with --merge: the shard files hold the settings");
      }
    }
    // The parser accepts --merge with nothing after it, as a flag needs no value; the missing
    // files show only here.
    if (options.shard_files.empty()) throw usage_error("option --merge needs the shard files");
  }
}

void refuse_value(const std::string& option, const std::string& value,
                  const std::string& expected) {
  // The text in `expected` stands before "is expected", so a phrase with an inner list, such as
  // "R,S,T,P, four numbers ...,", brings its own closing comma.
  throw usage_error("bad value " + quoted_value(value) + " for " + option + ": " + expected +
                    " is expected");
}

uint64_t parse_count(const std::string& option, const std::string& value, uint64_t low,
                     uint64_t high) {
  uint64_t result = 0;
  // For an unsigned type from_chars() accepts no sign and no leading space, and it reports a
  // number too large for 64 bits as an error. It stops without one at the "x" of "20x", which is
  // why the end is compared too.
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      result < low || result > high) {
    refuse_value(option, value,
                 "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return result;
}

void append_entries(const std::string& spelling, std::vector<strategy_spec>& entries) {
  if (!is_memory_one_grid(spelling)) {
    // Tested before the spelling is parsed, so with a full list the limit is reported even for an
    // entry that is misspelt.
    if (entries.size() >= max_entries) too_many_entries();
    entries.push_back(parse_strategy_spec(spelling));
    return;
  }
  const memory_one_grid grid = parse_memory_one_grid(spelling);
  // Compared with the room left, which avoids a sum that could overflow. The subtraction needs a
  // list that is not already over the limit. With room for 10, a grid of 11 is refused whole,
  // before a member is added.
  if (grid_size(grid) > max_entries - entries.size()) too_many_entries();
  append_grid_members(grid, entries);
}

namespace {

// Entries that play differently are spelt differently, so only a label can
// show two of them under one name; the tables could not tell them apart.
void refuse_shared_names(const std::vector<strategy_spec>& entries) {
  // Without labels a shared name would be a shared spelling, and refuse_repeated_entries() has
  // refused those before it calls this.
  const bool labelled = std::any_of(entries.begin(), entries.end(), [](const strategy_spec& e) {
    return e.name != e.spelling;
  });
  if (!labelled) return;
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorting indexes puts equal names side by side without moving the entries, so comparing
  // neighbours finds them. The stable sort keeps equal names in the order given, and the message
  // names the earlier entry first.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].name < entries[b].name; });
  for (size_t k = 1; k < order.size(); ++k) {
    const strategy_spec& a = entries[order[k - 1]];
    const strategy_spec& b = entries[order[k]];
    if (a.name == b.name) {
      throw usage_error("entries " + quoted_value(a.spelling) + " and " +
                        quoted_value(b.spelling) + " are both named " + quoted_value(a.name));
    }
  }
}

}  // namespace

// Finds the earliest entry that repeats one before it, by sorting indexes instead of comparing all
// pairs, and throws for that pair.
void refuse_repeated_entries(const std::vector<strategy_spec>& entries) {
  // Sorted by what they play, and alike ones by place, each run of alike
  // entries starts with the first given and goes on with the second.
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Comparing neighbours is enough only if plays_before() puts entries that same_entry() calls
  // alike next to each other; the two have to agree.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return plays_before(entries[a], entries[b]);
  });
  // entries.size() is no valid index and stands for "no repeat found"; any real index is smaller
  // and replaces it.
  size_t first = 0, second = entries.size();
  // For four entries playing x, y, y, x the sorted order is 0, 3, 1, 2. The run of x gives the
  // pair 0 and 3, then the run of y gives 1 and 2, which wins because 2 is less than 3. Only the
  // second member of a run is looked at, as later members cannot be its earliest repeat.
  for (size_t k = 1, run_start = 0; k < order.size(); ++k) {
    if (!same_entry(entries[order[k - 1]], entries[order[k]])) {
      run_start = k;
    } else if (k == run_start + 1 && order[k] < second) {
      first = order[run_start];
      second = order[k];
    }
  }
  if (second != entries.size()) {
    // Alike entries can be spelt differently, and then the message has to show both spellings.
    if (entries[first].spelling == entries[second].spelling) {
      throw usage_error("entry " + quoted_value(entries[second].spelling) + " given twice");
    }
    throw usage_error("entries " + quoted_value(entries[first].spelling) + " and " +
                      quoted_value(entries[second].spelling) + " are the same strategy");
  }
  // Comes last, as it counts on no two entries being alike.
  refuse_shared_names(entries);
}

bool is_prisoners_dilemma(const payoff_values& payoffs) {
  const double r = payoffs.reward, s = payoffs.sucker, t = payoffs.temptation,
               p = payoffs.punishment;
  // The last condition makes steady cooperation pay more than taking turns at exploiting each
  // other. Payoffs 3, 0, 5, 1 (R, S, T, P) pass, with 5 > 3 > 1 > 0 and 6 > 5; with T = 6 they
  // fail, as 6 > 6 is false.
  return t > r && r > p && p > s && 2 * r > t + s;
}

}  // namespace dilemma
