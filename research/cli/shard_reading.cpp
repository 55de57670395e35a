/*
 * Parses the JSON of a shard file within a depth limit and checks values for type and range before
 * handing them on. The readers build on each other: member_of() finds a member, the functions
 * ending in _in check a value, and the readers of entries and match settings combine both. A
 * failed check ends in damaged_shard(), which throws. The templates are defined here and not in
 * the header, so other files rely on the instantiations at the end.
 */
#include "research/cli/shard_reading.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "research/cli/common_options.h"
#include "research/setup/strategy_spec.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

// A bound as the user would write it: 1000000, 0.5.
std::string plain_text(double value) {
  // Room for a double in fixed notation: the largest has 309 digits before the point, the smallest
  // 324 places after it, so to_chars() cannot run out.
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

}  // namespace

void damaged_shard(const std::string& what) { throw shard_error("damaged shard file: " + what); }

template <class Json>
Json parse_shard_text(std::string_view text, int level, bool without_data, bool& too_deep) {
  // The parser keeps its own stack, and the callback sees every list and
  // object before the parser goes into it, so nothing recurses over what
  // is left out; nothing is kept of it.
  using event = typename Json::parse_event_t;
  const typename Json::parser_callback_t bounded = [&](int depth, event happened, Json& parsed) {
    // `depth` is 0 at the outermost value of `text`, and `level` shifts it to the place in the
    // file. A list within a list of "data" starts at 3 and is kept; one more level starts at 4 and
    // is left out.
    const int in_file = level + depth;
    if ((happened == event::object_start && in_file >= 2) ||
        (happened == event::array_start && in_file >= max_shard_depth)) {
      // Noted and not thrown, so that header_of() can first say that a file is not one of its
      // program's.
      too_deep = true;
      return false;
    }
    // A key at 1 belongs to the file's own object; a member named "data" inside "run" is at 2 and
    // stays.
    return !(without_data && happened == event::key && in_file == 1 && parsed == "data");
  };
  Json parsed = Json::parse(text, bounded, false);
  if (parsed.is_discarded()) damaged_shard("not JSON");
  return parsed;
}

template <class Json>
Json parse_member(std::string_view text, const char* name) {
  bool too_deep = false;
  Json member = parse_shard_text<Json>(text, 1, false, too_deep);
  if (too_deep) damaged_shard("nested deeper than a shard file");
  if (!member.is_object()) damaged_shard(std::string("\"") + name + "\" is not an object");
  return member;
}

template <class Json>
const Json& member_of(const Json& object, const char* key) {
  // find() gives end() for a value that is no object too, so a list here reads as a missing key.
  // The reference returned points into `object`, which must outlive it.
  const auto found = object.find(key);
  if (found == object.end()) damaged_shard(std::string("no \"") + key + "\"");
  return *found;
}

template <class Json>
const Json& list_member(const Json& object, const char* key) {
  const Json& value = member_of(object, key);
  if (!value.is_array()) damaged_shard(std::string("\"") + key + "\" is not a list");
  return value;
}

template <class Json>
uint64_t whole_number_in(const Json& value, const std::string& what, uint64_t low,
                         uint64_t high) {
  // The library reads 3 as unsigned, -3 as signed and 3.0 as floating point, so the last two are
  // refused whatever the bounds.
  if (!value.is_number_unsigned() || value.template get<uint64_t>() < low ||
      value.template get<uint64_t>() > high) {
    damaged_shard(what + " is not a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
  }
  return value.template get<uint64_t>();
}

template <class Json>
uint64_t whole_member(const Json& object, const char* key, uint64_t low, uint64_t high) {
  return whole_number_in(member_of(object, key), std::string("\"") + key + "\"", low, high);
}

template <class Json>
double number_in(const Json& value, const std::string& what, double low, double high) {
  // Negating the whole range test makes a NaN fail it, where a test for below `low` or above
  // `high` would let it through.
  if (!value.is_number() ||
      !(value.template get<double>() >= low && value.template get<double>() <= high)) {
    damaged_shard(what + " is not a number from " + plain_text(low) + " to " + plain_text(high));
  }
  return value.template get<double>();
}

template <class Json>
std::string text_in(const Json& value, const std::string& what) {
  if (!value.is_string()) damaged_shard(what + " is not a text");
  return value.template get<std::string>();
}

template <class Json>
void write_entries(const std::vector<strategy_spec>& entries, Json& run) {
  Json names = Json::array();
  for (const strategy_spec& entry : entries) names.push_back(entry.spelling);
  run["entries"] = std::move(names);
}

template <class Json>
std::vector<strategy_spec> read_entries(const Json& run) {
  const Json& names = list_member(run, "entries");
  if (names.empty()) damaged_shard("no entries");
  // The list is in memory already; what is made of it is not, yet.
  if (names.size() > max_entries) {
    damaged_shard("more than " + std::to_string(max_entries) + " entries");
  }
  std::vector<strategy_spec> entries;
  entries.reserve(names.size());
  try {
    for (const Json& name : names) {
      entries.push_back(parse_strategy_spec(text_in(name, "an entry")));
    }
    refuse_repeated_entries(entries);
  } catch (const usage_error& error) {
    damaged_shard(std::string("entries: ") + error.what());
  }
  return entries;
}

template <class Json>
void write_match_settings(const run_setup& setup, Json& run) {
  const payoff_values& pay = setup.payoffs;
  // Exactly one of the two members is null, and read_match_settings() tells the kinds of match
  // apart by that.
  run["rounds"] = setup.random_length ? Json(nullptr) : Json(static_cast<uint64_t>(setup.rounds));
  run["continuation"] = setup.random_length ? Json(setup.continuation) : Json(nullptr);
  run["noise"] = setup.noise;
  // Its position is the only label a payoff has, so this order and the one read back must change
  // together.
  run["payoffs"] = {pay.reward, pay.sucker, pay.temptation, pay.punishment};
}

template <class Json>
void read_match_settings(const Json& run, double lowest_payoff, run_setup& setup) {
  const Json& rounds = member_of(run, "rounds");
  const Json& continuation = member_of(run, "continuation");
  // `setup` is filled in as the checks go, so it may be partly changed when one throws, and the
  // length that does not apply keeps its old value.
  setup.random_length = rounds.is_null();
  if (setup.random_length) {
    setup.continuation = number_in(continuation, "\"continuation\"", 0, 1);
    if (setup.continuation >= 1) damaged_shard("\"continuation\" is not below 1");
  } else {
    if (!continuation.is_null()) damaged_shard("both \"rounds\" and \"continuation\"");
    // Checked while still 64 bits wide: narrowed first, 4294967297 would pass as 1.
    setup.rounds = static_cast<int32_t>(whole_number_in(rounds, "\"rounds\"", 1, max_rounds));
  }
  setup.noise = number_in(member_of(run, "noise"), "\"noise\"", 0, 1);
  const Json& payoffs = list_member(run, "payoffs");
  if (payoffs.size() != 4) damaged_shard("\"payoffs\" is not four numbers");
  double pay[4];
  for (size_t k = 0; k < 4; ++k) pay[k] = number_in(payoffs[k], "a payoff", lowest_payoff, max_payoff);
  setup.payoffs = {pay[0], pay[1], pay[2], pay[3]};
}

// The one JSON type of shard files.
using shard_json = nlohmann::ordered_json;

// A template above that another file calls needs its line here, or the program does not link.
template shard_json parse_shard_text(std::string_view, int, bool, bool&);
template shard_json parse_member(std::string_view, const char*);
template const shard_json& member_of(const shard_json&, const char*);
template const shard_json& list_member(const shard_json&, const char*);
template uint64_t whole_number_in(const shard_json&, const std::string&, uint64_t, uint64_t);
template uint64_t whole_member(const shard_json&, const char*, uint64_t, uint64_t);
template double number_in(const shard_json&, const std::string&, double, double);
template std::string text_in(const shard_json&, const std::string&);
template void write_entries(const std::vector<strategy_spec>&, shard_json&);
template std::vector<strategy_spec> read_entries(const shard_json&);
template void write_match_settings(const run_setup&, shard_json&);
template void read_match_settings(const shard_json&, double, run_setup&);

}  // namespace dilemma
