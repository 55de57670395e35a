/*
 * Turns one shard's results into a JSON file with a checksum, and reads a set of such files back
 * for a merge. For each path, read_shard_set() loads the text, parses it without its data, admits
 * the header to the shard_collection, bounds the file's size from its settings, and only then
 * parses it whole and hands it on. The collection holds what the files must share, taken from the
 * first one, and the path of each shard number. Refusals travel as shard_error up to
 * read_shard_set(), which prints them and returns false.
 */
#include "research/cli/shard_file.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "research/cli/program_run.h"  // complain
#include "research/cli/shard_reading.h"
#include "research/setup/file_reading.h"
#include "research/setup/usage_error.h"

namespace dilemma {

namespace {

using shard_json = nlohmann::ordered_json;

// FNV-1a, 64 bits.
uint64_t fnv1a(std::string_view text, uint64_t hash = 0xCBF29CE484222325u) {
  for (const char c : text) {
    // A byte above 127 must count as 128 to 255: a signed char would be sign-extended and flip the
    // upper bits of the hash too, so two machines could disagree on a checksum.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3u;
  }
  return hash;
}

std::string checksum_of(std::string_view run, std::string_view data) {
  // The hash of "run" is the starting value for "data", so the result equals the hash of both
  // texts joined, without building the joined string.
  const uint64_t hash = fnv1a(data, fnv1a(run));
  static constexpr char hex[] = "0123456789abcdef";
  std::string text(16, '0');
  // Digit k comes from bits 4k to 4k + 3 and goes k places from the right: k = 0 puts the lowest
  // four bits in text[15]. A small hash keeps its leading zeros.
  for (int k = 0; k < 16; ++k) text[15 - k] = hex[(hash >> (4 * k)) & 15];
  return text;
}

std::string text_member(const shard_json& object, const char* key) {
  return text_in(member_of(object, key), std::string("\"") + key + "\"");
}

// The first setting in which two runs differ.
std::string first_difference(const shard_json& a, const shard_json& b) {
  for (auto item = a.begin(); item != a.end(); ++item) {
    const auto other = b.find(item.key());
    if (other == b.end() || *other != item.value()) return item.key();
  }
  for (auto item = b.begin(); item != b.end(); ++item) {
    if (!a.contains(item.key())) return item.key();
  }
  // Reached when both hold the same members in another order: ordered_json compares objects in
  // order, so admit() can find two runs unequal though no single setting differs.
  return "the settings";
}

// The test uses UINT64_MAX - b, which cannot wrap as a + b could. A sum past the end stays at the
// maximum, so an enormous `largest_data` gives the highest limit and not a tiny one.
uint64_t saturated_sum(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// The members of a shard file's object besides "data", checked; a file
// nested too deep is refused once it is known to be one of `program`'s.
shard_document header_of(const shard_json& file, bool too_deep, const char* program,
                         const char* version) {
  if (!file.is_object()) damaged_shard("not a JSON object");
  const auto named = file.find("program");
  if (named == file.end() || !named->is_string() || named->get<std::string>() != program ||
      !file.contains("shard_format")) {
    throw shard_error(std::string("not a shard file of ") + program);
  }
  if (too_deep) damaged_shard("nested deeper than a shard file");
  if (whole_member(file, "shard_format", 0, UINT64_MAX) != shard_format) {
    throw shard_error("a shard file of another layout than this " + std::string(program) +
                      " reads");
  }
  const std::string written_by = text_member(file, "version");
  if (written_by != version) {
    throw shard_error("written by " + std::string(program) + " " + written_by + ", this is " +
                      version);
  }
  shard_document document;
  // The count comes first because it bounds the number after it: with 4 shards, shard 4 is taken
  // and shard 5 refused.
  document.shards = whole_member(file, "shards", 1, max_shards);
  document.shard = whole_member(file, "shard", 1, document.shards);
  const auto run = file.find("run");
  if (run == file.end() || !run->is_object()) damaged_shard("\"run\" is not an object");
  // Written out again compactly, so blanks in the file affect neither the checksum nor the
  // comparison of runs.
  document.run = run->dump();
  return document;
}

}  // namespace

shard_error::shard_error(const std::string& message) : std::runtime_error(one_line(message)) {}

std::string quoted_path(const std::string& path) { return one_line("\"" + path + "\""); }

std::string format_shard_document(const char* program, const char* version,
                                  const shard_document& document) {
  // The file as the JSON library writes an object whole, compact, with
  // the members in this order; "run" and "data" are compact already.
  const auto text = [](const char* value) { return shard_json(value).dump(); };
  // The checksum covers the same two texts that are pasted in. The reader computes it from dump()
  // of what it parsed, so a "run" or "data" spelled otherwise than dump() spells it would not
  // match.
  return "{\"program\":" + text(program) + ",\"shard_format\":" + std::to_string(shard_format) +
         ",\"version\":" + text(version) + ",\"shard\":" + std::to_string(document.shard) +
         ",\"shards\":" + std::to_string(document.shards) + ",\"run\":" + document.run +
         ",\"data\":" + document.data + ",\"checksum\":\"" +
         checksum_of(document.run, document.data) + "\"}\n";
}

shard_document parse_shard_header(std::string_view text, const char* program,
                                  const char* version) {
  bool too_deep = false;
  const shard_json file = parse_shard_text<shard_json>(text, 0, true, too_deep);
  return header_of(file, too_deep, program, version);
}

shard_document parse_shard_document(std::string_view text, const char* program,
                                    const char* version) {
  bool too_deep = false;
  const shard_json file = parse_shard_text<shard_json>(text, 0, false, too_deep);
  shard_document document = header_of(file, too_deep, program, version);
  const auto data = file.find("data");
  if (data == file.end() || !data->is_object()) damaged_shard("\"data\" is not an object");
  document.data = data->dump();
  if (text_member(file, "checksum") != checksum_of(document.run, document.data)) {
    damaged_shard("the checksum does not match its content");
  }
  return document;
}

uint64_t shard_file_limit(const shard_document& header, uint64_t largest_data) {
  // The envelope's members, names and numbers included, take under 256
  // bytes besides the program's name and version.
  const uint64_t compact = saturated_sum(256 + header.run.size(), largest_data);
  // With 744 bytes of "run" and 9000 of data, compact is 256 + 744 + 9000 = 10000 and the limit
  // 10000 + 10000 + 65536 = 85536.
  return std::min(max_shard_file_bytes, saturated_sum(saturated_sum(compact, compact), 65536));
}

std::string read_whole_file(const std::string& path, uint64_t limit) {
  const auto too_large = [limit] {
    return shard_error("larger than the " + std::to_string(limit) + " bytes a shard file may have");
  };
  std::string text;
  const int error = read_file(
      path, false,
      [&](std::optional<uint64_t> regular_size) {
        if (!regular_size) return;
        if (*regular_size > limit) throw too_large();
        text.reserve(static_cast<size_t>(*regular_size));
      },
      [&](std::string_view block) {
        // A pipe, or a file that grows while it is read, stops at the limit.
        if (block.size() > limit - text.size()) throw too_large();
        // Only a block that fits is added, so text.size() stays within `limit` and the subtraction
        // above cannot wrap around.
        text += block;
      });
  if (error != 0) throw shard_error(std::string("cannot be read: ") + std::strerror(error));
  return text;
}

void shard_collection::admit(const std::string& path, const shard_document& document) {
  const std::string shown = quoted_path(path);
  const std::string position =
      "shard " + std::to_string(document.shard) + " of " + std::to_string(document.shards);
  // Zero marks an empty collection, which works because header_of() lets no document through with
  // fewer than 1 shard.
  if (shards_ == 0) {
    first_path_ = path;
    run_ = document.run;
    shards_ = document.shards;
  } else if (document.shards != shards_) {
    throw shard_error(shown + " is " + position + ", " + quoted_path(first_path_) +
                      " one of " + std::to_string(shards_) + ": not the same run");
  } else if (document.run != run_) {
    // Texts may differ for equal settings (1 and 1.0).
    const shard_json first = shard_json::parse(run_), other = shard_json::parse(document.run);
    if (other != first) {
      throw shard_error(shown + " is a shard of another run than " + quoted_path(first_path_) +
                        ": \"" + first_difference(first, other) + "\" differs");
    }
  }
  const auto [place, fresh] = path_of_shard_.emplace(document.shard, path);
  if (!fresh) {
    throw shard_error(quoted_path(place->second) + " and " + shown + " are both " + position);
  }
}

void shard_collection::check_complete() const {
  uint64_t expected = 1;
  // The map yields shard numbers in rising order, so the first mismatch is the lowest gap: 1, 2
  // and 4 of 4 stop with `expected` at 3, while 1 to 4 end with it at 5, past shards_.
  for (const auto& [shard, path] : path_of_shard_) {
    if (shard != expected) break;
    ++expected;
  }
  if (expected <= shards_) {
    throw shard_error("shard " + std::to_string(expected) + " of " + std::to_string(shards_) +
                      " is missing");
  }
}

bool read_shard_set(const std::vector<std::string>& paths, const char* program,
                    const char* version,
                    const std::function<uint64_t(const shard_document& header)>& largest_data,
                    const std::function<void(const shard_document& document)>& take) {
  shard_collection collection;
  for (const std::string& path : paths) {
    try {
      const std::string text = read_whole_file(path);
      // The settings first, wherever "run" is in the file: they bound the
      // size of the rest before any of it is kept.
      const shard_document header = parse_shard_header(text, program, version);
      collection.admit(path, header);
      const uint64_t limit = shard_file_limit(header, largest_data(header));
      if (text.size() > limit) {
        throw shard_error("larger than the " + std::to_string(limit) +
                          " bytes a shard file of its settings may have");
      }
      // Runs before later files are looked at, so when false is returned `take` may already have
      // received documents, and the caller must not treat them as a whole run.
      take(parse_shard_document(text, program, version));
    } catch (const shard_error& error) {
      // A leading quotation mark decides whether the path is put in front, so a message from
      // `take` or `largest_data` should begin with one only when it names a file.
      const std::string what = error.what();
      // Problems of one file name it first; those of the set name theirs.
      complain(what.front() == '"' ? what : quoted_path(path) + ": " + what);
      return false;
    }
  }
  try {
    collection.check_complete();
  } catch (const shard_error& error) {
    complain(error.what());
    return false;
  }
  return true;
}

}  // namespace dilemma
