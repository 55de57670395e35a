#ifndef DILEMMA_EVOLVE_REPORT_H_
#define DILEMMA_EVOLVE_REPORT_H_

// The reports of dilemma-evolve: the settings in two lines, the text on
// standard output, the CSV trajectory and the JSON document.

#include <string>

#include "evolve/evolution.h"

namespace dilemma {

// "ecology, 3 strategies, 10 rounds, 100 repetitions, 1000 generations,
// seed 1" or "moran, 2 strategies, population 10, 10 rounds, 1000 runs of
// at most 100000 steps, mutation 0, seed 1".
std::string settings_line(const evolve_options& options);

// "payoffs R=3 S=0 T=5 P=1, noise 0".
std::string rules_line(const evolve_options& options);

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
