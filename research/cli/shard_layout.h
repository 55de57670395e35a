#ifndef DILEMMA_RESEARCH_CLI_SHARD_LAYOUT_H_
#define DILEMMA_RESEARCH_CLI_SHARD_LAYOUT_H_

// What a program keeps in its shard files (research/cli/shard_file.h): the
// settings of its run in "run", from which each shard's share of the work
// follows, and one shard's results, its part, in "data": the same
// functions for each program, which defines them in the one file that
// reads and writes its JSON.

#include <cstdint>
#include <string>
#include <string_view>

#include "research/cli/shard_file.h"
#include "research/simulation/round_robin.h"  // shard_position

namespace dilemma {

template <class Settings, class Part>
struct shard_layout {
  // The "run" object, as compact text (shard_document).
  std::string (*run_text)(const Settings& settings);

  // The settings of a "run" object's text. Throws shard_error for
  // settings that no command line gives.
  Settings (*settings_of)(std::string_view run);

  // The text of the shard file of `part`, shard `position` of the run.
  std::string (*file_text)(const Settings& settings, shard_position position, const Part& part,
                           const char* version);

  // The most bytes of compact "data" that shard `position` of the run can
  // write, every number at its longest.
  uint64_t (*largest_data)(const Settings& settings, shard_position position);

  // One shard's part from its document, checked against the settings
  // before anything is made of its sizes and counts. Throws shard_error
  // saying what is wrong.
  Part (*part_of)(const Settings& settings, const shard_document& document);
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_CLI_SHARD_LAYOUT_H_
