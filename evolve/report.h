#ifndef DILEMMA_EVOLVE_REPORT_H_
#define DILEMMA_EVOLVE_REPORT_H_

// The reports of dilemma-evolve: the settings in three lines, the text on
// standard output, the CSV trajectory and the JSON document.

#include <string>
#include <vector>

#include "evolve/evolution.h"

namespace dilemma {

// The settings in three lines, for the report's heading and the figure's
// subtitle: "ecology: 3 strategies, 1000 generations, 100 repetitions per
// pair" (or "moran: population 10 of 2 strategies, 1000 runs of at most
// 100000 steps"), "10 rounds, payoffs R=3 S=0 T=5 P=1, noise 0" (with
// ", mutation 0" for moran), "seed 1".
std::vector<std::string> settings_lines(const evolve_options& options);

// The heading with the settings, then the model's tables and an excerpt of
// the trajectory; lines within 80 columns for up to nine entries.
std::string format_text_report(const evolution& run);

// "generation" (or "step"), then one column per entry named as typed; one
// row per generation of the trajectory, the shares in full precision.
std::string format_trajectory_csv(const evolution& run);

// Every setting and result as one JSON document.
std::string format_evolve_json(const evolution& run, const char* version);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_REPORT_H_
