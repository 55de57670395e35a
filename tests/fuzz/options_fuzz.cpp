// Builds an argument vector from the fuzz input (arguments separated by NUL
// bytes) and parses it as dilemma-tournament's command line, playing
// nothing. Every input must end in a setup that keeps the parser's promises
// or in one usage error of one line; anything else is a finding.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"
#include "tournament/options.h"

using namespace dilemma;

namespace {

bool is_probability(float value) { return std::isfinite(value) && value >= 0 && value <= 1; }

void check_setup(const tournament_options& tournament) {
  const common_options& options = tournament.common;
  const run_setup& setup = options.setup;
  // A merge takes its entries from the shard files: the arguments name them.
  if (options.merge) {
    const bool checked = !options.show_help && !options.show_version;
    if (!setup.entries.empty() || (checked && (options.shard_files.empty() || options.sharded))) {
      std::abort();
    }
    return;
  }
  if (setup.entries.empty()) std::abort();
  if (options.sharded && (options.shard.index >= options.shard.count || options.json_path.empty())) {
    std::abort();
  }
  if (setup.rounds < 1 || setup.rounds > 100000) std::abort();
  if (setup.repetitions < 1 || setup.repetitions > 100000000) std::abort();
  if (setup.jobs < 1 || setup.jobs > 256) std::abort();
  if (!(setup.noise >= 0 && setup.noise <= 1)) std::abort();
  if (!(setup.continuation >= 0 && setup.continuation < 1)) std::abort();
  for (double payoff : {setup.payoffs.reward, setup.payoffs.sucker, setup.payoffs.temptation,
                        setup.payoffs.punishment}) {
    if (!std::isfinite(payoff)) std::abort();
  }
  // Every pair is compared up to a few thousand entries; a grid's hundreds
  // of thousands would take hours.
  const bool compare_pairs = setup.entries.size() <= 2000;
  for (size_t k = 0; k < setup.entries.size(); ++k) {
    const strategy_spec& entry = setup.entries[k];
    const memory_one_probabilities& m = entry.memory_one;
    for (float chance : {entry.y, entry.p, entry.q, entry.forgive, m.cc, m.cd, m.dc, m.dd, m.open}) {
      if (!is_probability(chance)) std::abort();
    }
    for (size_t j = 0; compare_pairs && j < k; ++j) {
      if (same_entry(setup.entries[j], entry)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t k = 0; k < size; ++k) {
    if (data[k] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[k]));
    }
  }
  if (size == 0) arguments.clear();
  // Files named by --entries are the entries_file target's; here they could
  // block on a terminal or a pipe ("-").
  for (const std::string& argument : arguments) {
    if (argument.rfind("--entries", 0) == 0) return 0;
  }
  try {
    check_setup(parse_options(arguments, 2));
  } catch (const usage_error& error) {
    const std::string message = error.what();
    if (message.empty() || message.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
