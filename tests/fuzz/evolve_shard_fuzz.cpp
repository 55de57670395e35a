// Reads the fuzz input as one of dilemma-evolve's shard files, as a merge
// does: checked against its settings, then, when it is a whole run (shard
// 1 of 1), merged and written as every report. Every input must be refused
// with one shard_error of one line, or be taken with its promises kept:
// one result per run, fixed entries that exist, steps within the limit,
// run 1's trajectory of its steps' states with the whole population in
// each, shares from 0 to 1 that add up to 1, the cached pairs' matches
// counted. Anything else is a finding.
//
// A changed byte almost always breaks the checksum, which would leave the
// checks behind it unexplored: an input that is a shard file but for its
// checksum is also read again with the checksum made to match.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "evolve/evolution.h"
#include "evolve/moran.h"
#include "evolve/report.h"
#include "evolve/shard_document.h"
#include "evolve/trajectory_svg.h"
#include "research/cli/program_run.h"
#include "research/cli/shard_file.h"
#include "research/cli/shard_reading.h"

using namespace dilemma;

namespace {

using shard_json = nlohmann::ordered_json;

uint64_t population_of(const moran_setup& setup) {
  uint64_t population = 0;
  for (const uint32_t count : setup.counts) population += count;
  return population;
}

void check_trajectory(const moran_setup& setup,
                      const std::vector<std::vector<uint32_t>>& trajectory, uint64_t steps) {
  if (trajectory.size() != steps + 1) std::abort();
  if (trajectory.front() != setup.counts) std::abort();
  for (const std::vector<uint32_t>& row : trajectory) {
    if (row.size() != setup.counts.size()) std::abort();
    uint64_t sum = 0;
    for (const uint32_t count : row) sum += count;
    if (sum != population_of(setup)) std::abort();
  }
}

void check_part(const moran_setup& setup, const moran_part& part) {
  if (part.runs.size() != part.range.size()) std::abort();
  const moran_pieces pieces = moran_piece_plan(setup);
  if (part.piece_count_sums.size() != pieces.pieces_in(part.range) * setup.counts.size()) {
    std::abort();
  }
  for (const moran_run& run : part.runs) {
    if (run.fixed < -1 || run.fixed >= static_cast<int32_t>(setup.counts.size())) std::abort();
    if (run.steps > setup.max_steps) std::abort();
  }
  for (const double sum : part.piece_count_sums) {
    if (!(sum >= 0) || !std::isfinite(sum)) std::abort();
  }
  if (part.range.holds(0)) {
    check_trajectory(setup, part.trajectory, part.runs[0].steps);
  } else if (!part.trajectory.empty()) {
    std::abort();
  }
}

void check_merged(const evolve_options& options, const moran_setup& setup,
                  const moran_results& results) {
  if (results.runs.size() != setup.runs) std::abort();
  check_trajectory(setup, results.trajectory, results.runs[0].steps);
  double total = 0;
  for (const double share : results.mean_shares) {
    if (!(share >= 0 && share <= 1 + 1e-12)) std::abort();
    total += share;
  }
  if (!(std::fabs(total - 1) <= 1e-9)) std::abort();
  if (results.matches_played < cached_match_count(setup)) std::abort();

  const evolution merged = moran_evolution(options, results);
  const moran_summary& summary = *merged.moran;
  uint64_t fixed = summary.unfixed;
  for (const uint64_t count : summary.fixations) fixed += count;
  if (fixed != setup.runs) std::abort();
  // Every report is made from the merged results without fault.
  if (format_text_report(merged).empty()) std::abort();
  if (format_trajectory_csv(merged).empty()) std::abort();
  if (format_fixation_csv(merged).empty()) std::abort();
  if (format_evolve_json(merged, research_version).empty()) std::abort();
  if (format_trajectory_svg(merged).empty()) std::abort();
}

// The file read as a merge reads it: the header, the size its settings
// allow, then the whole.
void read_as_merge(std::string_view text) {
  try {
    const shard_document header = parse_shard_header(text, "dilemma-evolve", research_version);
    const moran_setup setup = moran_shards().settings_of(header.run);
    const evolve_options options = moran_options_of(setup);
    const shard_position position{header.shard - 1, header.shards};
    if (text.size() > shard_file_limit(header, moran_shards().largest_data(setup, position))) {
      return;
    }
    const shard_document document =
        parse_shard_document(text, "dilemma-evolve", research_version);
    moran_part part = moran_shards().part_of(setup, document);
    check_part(setup, part);
    if (document.shards != 1) return;
    shard_collection collection;
    collection.admit("shard.json", document);
    collection.check_complete();
    moran_combiner combiner(setup);
    combiner.add(std::move(part));
    check_merged(options, setup, combiner.finish());
  } catch (const shard_error& error) {
    const std::string message = error.what();
    if (message.empty() || message.find('\n') != std::string::npos) std::abort();
  }
}

// The text of the file with its checksum made to match, or nothing when it
// has not the parts of a shard file.
std::string with_matching_checksum(std::string_view text) {
  shard_json file;
  bool too_deep = false;
  try {
    file = parse_shard_text<shard_json>(text, 0, false, too_deep);
  } catch (const shard_error&) {
    return {};  // read_as_merge() has refused it already
  }
  if (too_deep || !file.is_object()) return {};
  const auto shard = file.find("shard"), shards = file.find("shards");
  const auto run = file.find("run"), data = file.find("data");
  if (shard == file.end() || shards == file.end() || run == file.end() || data == file.end() ||
      !shard->is_number_unsigned() || !shards->is_number_unsigned()) {
    return {};
  }
  shard_document document;
  document.shard = shard->get<uint64_t>();
  document.shards = shards->get<uint64_t>();
  document.run = run->dump();
  document.data = data->dump();
  return format_shard_document("dilemma-evolve", research_version, document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  read_as_merge(text);
  const std::string repaired = with_matching_checksum(text);
  if (!repaired.empty()) read_as_merge(repaired);
  return 0;
}
