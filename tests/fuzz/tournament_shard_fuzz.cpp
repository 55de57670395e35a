// Feeds the fuzz input to dilemma-tournament's merge as a shard file, twice:
// as it is, and, when it is a JSON object, sealed again with the checksum
// that matches it, so that made-up counts reach the checks behind the
// checksum. Every input must end in one shard_error of one line, or in a
// part that keeps the reader's promises; a complete set of one shard is
// merged, and its results must be finite and within the payoffs. Nothing
// may recurse over nesting deeper than a shard file's, the sealing again
// included.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "research/cli/program_run.h"
#include "research/cli/shard_file.h"
#include "research/cli/shard_reading.h"
#include "research/simulation/round_robin.h"
#include "tournament/shard_document.h"

using namespace dilemma;

namespace {

constexpr const char* program = "dilemma-tournament";

using shard_json = nlohmann::ordered_json;

void check_one_line(const shard_error& error) {
  const std::string message = error.what();
  if (message.empty() || message.find('\n') != std::string::npos) std::abort();
}

bool within(double value, double low, double high) {
  return std::isfinite(value) && value >= low - 1e-9 && value <= high + 1e-9;
}

void check_part(const run_setup& setup, const shard_document& document,
                const round_robin_part& part) {
  const pair_range range = shard_pairs(setup, {document.shard - 1, document.shards});
  if (part.range.first != range.first || part.range.end != range.end) std::abort();
  if (part.pairs.size() != range.size()) std::abort();
  if (part.tallies.size() != setup.entries.size() * setup.repetitions) std::abort();
  if (document.shards != 1) return;

  round_robin_combiner combiner(setup);
  combiner.add(part);
  const round_robin_results results = combiner.finish();
  const payoff_values& pay = setup.payoffs;
  const double low = std::min({pay.reward, pay.sucker, pay.temptation, pay.punishment});
  const double high = std::max({pay.reward, pay.sucker, pay.temptation, pay.punishment});
  for (size_t e = 0; e < results.entries(); ++e) {
    for (uint64_t k = 0; k < results.repetitions(); ++k) {
      const double mean = results.repetition_mean(e, k);
      if (mean != 0 && !within(mean, low * (1 + 1e-6), high * (1 + 1e-6))) std::abort();
    }
  }
}

// The text read as a merge reads a file: the header, the size its
// settings allow, then the whole.
void read(std::string_view text) {
  try {
    const shard_document header = parse_shard_header(text, program, research_version);
    const run_setup setup = tournament_shards().settings_of(header.run);
    const shard_position position{header.shard - 1, header.shards};
    const uint64_t limit =
        shard_file_limit(header, tournament_shards().largest_data(setup, position));
    if (text.size() > limit) return;
    const shard_document document = parse_shard_document(text, program, research_version);
    check_part(setup, document, tournament_shards().part_of(setup, document));
  } catch (const shard_error& error) {
    check_one_line(error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  read(text);
  shard_json file;
  bool too_deep = false;
  try {
    file = parse_shard_text<shard_json>(text, 0, false, too_deep);
  } catch (const shard_error& error) {
    check_one_line(error);
    return 0;
  }
  if (too_deep || !file.is_object() || !file.contains("run") || !file.contains("data")) return 0;
  shard_document resealed;
  resealed.run = file["run"].dump();
  resealed.data = file["data"].dump();
  const auto number = [&](const char* key) {
    const auto found = file.find(key);
    return found != file.end() && found->is_number_unsigned() ? found->get<uint64_t>() : 0;
  };
  resealed.shards = std::clamp<uint64_t>(number("shards"), 1, max_shards);
  resealed.shard = std::clamp<uint64_t>(number("shard"), 1, resealed.shards);
  read(format_shard_document(program, research_version, resealed));
  return 0;
}
