/*
 * Checked access to the JSON of a shard file: each reader returns a value of the kind and range
 * asked for, or throws shard_error through damaged_shard(). The member functions look up a key and
 * the others test a value already at hand, with `what` as the start of the complaint.
 */
#include "research/shard_reading.h"

#include <charconv>

namespace dilemma {

namespace {

// A bound as the user would write it: 1000000, 0.5.
std::string plain_text(double value) {
  // Fixed notation has no exponent, so a very large or tiny double takes over 300 characters.
  // to_chars() adds no terminator; written.ptr marks the end.
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

}  // namespace

void damaged_shard(const std::string& what) { throw shard_error("damaged shard file: " + what); }

// The reference points into `object` and lives no longer than it. A value that is not an object
// has no members, so it too is refused here.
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
  // The type is tested before get(), so -1 and 2.0 are refused and not converted.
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
  // Negating the in-range test refuses a NaN too, since its comparisons are false.
  if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high)) {
    damaged_shard(what + " is not a number from " + plain_text(low) + " to " + plain_text(high));
  }
  return value.get<double>();
}

std::string text_in(const shard_json& value, const std::string& what) {
  if (!value.is_string()) damaged_shard(what + " is not a text");
  return value.get<std::string>();
}

}  // namespace dilemma
