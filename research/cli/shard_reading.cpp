#include "research/cli/shard_reading.h"

#include <charconv>

#include "research/cli/common_options.h"

namespace dilemma {

namespace {

// A bound as the user would write it: 1000000, 0.5.
std::string plain_text(double value) {
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

}  // namespace

void damaged_shard(const std::string& what) { throw shard_error("damaged shard file: " + what); }

const shard_json& member_of(const shard_json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) damaged_shard(std::string("no \"") + key + "\"");
  return *found;
}

const shard_json& list_member(const shard_json& object, const char* key) {
  const shard_json& value = member_of(object, key);
  if (!value.is_array()) damaged_shard(std::string("\"") + key + "\" is not a list");
  return value;
}

uint64_t whole_number_in(const shard_json& value, const std::string& what, uint64_t low,
                         uint64_t high) {
  if (!value.is_number_unsigned() || value.get<uint64_t>() < low || value.get<uint64_t>() > high) {
    damaged_shard(what + " is not a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
  }
  return value.get<uint64_t>();
}

uint64_t whole_member(const shard_json& object, const char* key, uint64_t low, uint64_t high) {
  return whole_number_in(member_of(object, key), std::string("\"") + key + "\"", low, high);
}

double number_in(const shard_json& value, const std::string& what, double low, double high) {
  if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high)) {
    damaged_shard(what + " is not a number from " + plain_text(low) + " to " + plain_text(high));
  }
  return value.get<double>();
}

std::string text_in(const shard_json& value, const std::string& what) {
  if (!value.is_string()) damaged_shard(what + " is not a text");
  return value.get<std::string>();
}

void write_match_settings(const run_setup& setup, shard_json& run) {
  const payoff_values& pay = setup.payoffs;
  run["rounds"] =
      setup.random_length ? shard_json(nullptr) : shard_json(static_cast<uint64_t>(setup.rounds));
  run["continuation"] = setup.random_length ? shard_json(setup.continuation) : shard_json(nullptr);
  run["noise"] = setup.noise;
  run["payoffs"] = {pay.reward, pay.sucker, pay.temptation, pay.punishment};
}

void read_match_settings(const shard_json& run, double lowest_payoff, run_setup& setup) {
  const shard_json& rounds = member_of(run, "rounds");
  const shard_json& continuation = member_of(run, "continuation");
  setup.random_length = rounds.is_null();
  if (setup.random_length) {
    setup.continuation = number_in(continuation, "\"continuation\"", 0, 1);
    if (setup.continuation >= 1) damaged_shard("\"continuation\" is not below 1");
  } else {
    if (!continuation.is_null()) damaged_shard("both \"rounds\" and \"continuation\"");
    setup.rounds = static_cast<int32_t>(whole_number_in(rounds, "\"rounds\"", 1, max_rounds));
  }
  setup.noise = number_in(member_of(run, "noise"), "\"noise\"", 0, 1);
  const shard_json& payoffs = list_member(run, "payoffs");
  if (payoffs.size() != 4) damaged_shard("\"payoffs\" is not four numbers");
  double pay[4];
  for (size_t k = 0; k < 4; ++k) pay[k] = number_in(payoffs[k], "a payoff", lowest_payoff, max_payoff);
  setup.payoffs = {pay[0], pay[1], pay[2], pay[3]};
}

}  // namespace dilemma
