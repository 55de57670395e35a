#ifndef DILEMMA_RESEARCH_CLI_SHARD_READING_H_
#define DILEMMA_RESEARCH_CLI_SHARD_READING_H_

// Checked reading of the members of a shard file's "run" and "data"
// (research/cli/shard_file.h). Each function throws shard_error "damaged
// shard file: ..." saying what is wrong, so that a program relies on no
// value it has not checked.
//
// The functions take the JSON type as a parameter only so that this header
// need not include the JSON library: shard_reading.cpp defines them for
// nlohmann::ordered_json, the type shard files are read into, in the few
// files that read or write them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "research/cli/shard_file.h"
#include "research/setup/run_setup.h"

namespace dilemma {

// Throws shard_error "damaged shard file: WHAT".
[[noreturn]] void damaged_shard(const std::string& what);

// JSON text read as a shard file nests it, `level` deep in the file (0:
// the file itself, 1: its "run" or "data"): lists and objects nested
// deeper than max_shard_depth (objects at the first two levels only) are
// left out and `too_deep` is set; so is the file's "data" when
// `without_data`. Throws "damaged shard file: not JSON". Nothing recurses
// deeper than the limit, the parser included.
template <class Json>
Json parse_shard_text(std::string_view text, int level, bool without_data, bool& too_deep);

// The "run" or "data" of a shard_document as JSON: "not JSON", "nested
// deeper than a shard file" or "\"NAME\" is not an object".
template <class Json>
Json parse_member(std::string_view text, const char* name);

// The member `key` of `object`: "no \"KEY\"" when it has none.
template <class Json>
const Json& member_of(const Json& object, const char* key);

// The member `key` when it is a list: "\"KEY\" is not a list".
template <class Json>
const Json& list_member(const Json& object, const char* key);

// A whole number from `low` to `high`: "WHAT is not a whole number from
// LOW to HIGH".
template <class Json>
uint64_t whole_number_in(const Json& value, const std::string& what, uint64_t low,
                         uint64_t high);
template <class Json>
uint64_t whole_member(const Json& object, const char* key, uint64_t low, uint64_t high);

// A number from `low` to `high`: "WHAT is not a number from LOW to HIGH".
template <class Json>
double number_in(const Json& value, const std::string& what, double low, double high);

// A text: "WHAT is not a text".
template <class Json>
std::string text_in(const Json& value, const std::string& what);

// The "entries" of a run: their names as the command line spells them.
template <class Json>
void write_entries(const std::vector<strategy_spec>& entries, Json& run);

// Reads them back as the command line would take them: "no entries",
// "more than MAX entries" (max_entries), "an entry is not a text",
// "entries: PROBLEM" for a name no command line takes or one given twice.
template <class Json>
std::vector<strategy_spec> read_entries(const Json& run);

// The settings of a match both programs' shard files keep in "run":
// "rounds" (null with a continuation), "continuation" (null with rounds),
// "noise" and "payoffs" [R, S, T, P].
template <class Json>
void write_match_settings(const run_setup& setup, Json& run);

// Reads them back into `setup`, each payoff from `lowest_payoff` to
// max_payoff, as a command line may give them.
template <class Json>
void read_match_settings(const Json& run, double lowest_payoff, run_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_SHARD_READING_H_
