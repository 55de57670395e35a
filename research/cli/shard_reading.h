#ifndef DILEMMA_RESEARCH_CLI_SHARD_READING_H_
#define DILEMMA_RESEARCH_CLI_SHARD_READING_H_

// Checked reading of the members of a shard file's "run" and "data"
// (research/cli/shard_file.h). Each function throws shard_error "damaged shard
// file: ..." saying what is wrong, so that a program relies on no value
// it has not checked.

#include <cstdint>
#include <string>

#include "research/setup/run_setup.h"
#include "research/cli/shard_file.h"

namespace dilemma {

// Throws shard_error "damaged shard file: WHAT".
[[noreturn]] void damaged_shard(const std::string& what);

// The member `key` of `object`: "no \"KEY\"" when it has none.
const shard_json& member_of(const shard_json& object, const char* key);

// The member `key` when it is a list: "\"KEY\" is not a list".
const shard_json& list_member(const shard_json& object, const char* key);

// A whole number from `low` to `high`: "WHAT is not a whole number from
// LOW to HIGH".
uint64_t whole_number_in(const shard_json& value, const std::string& what, uint64_t low,
                         uint64_t high);
uint64_t whole_member(const shard_json& object, const char* key, uint64_t low, uint64_t high);

// A number from `low` to `high`: "WHAT is not a number from LOW to HIGH".
double number_in(const shard_json& value, const std::string& what, double low, double high);

// A text: "WHAT is not a text".
std::string text_in(const shard_json& value, const std::string& what);

// The settings of a match both programs' shard files keep in "run":
// "rounds" (null with a continuation), "continuation" (null with rounds),
// "noise" and "payoffs" [R, S, T, P].
void write_match_settings(const run_setup& setup, shard_json& run);

// Reads them back into `setup`, each payoff from `lowest_payoff` to
// max_payoff, as a command line may give them.
void read_match_settings(const shard_json& run, double lowest_payoff, run_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_SHARD_READING_H_
