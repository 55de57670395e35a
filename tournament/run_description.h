#ifndef DILEMMA_TOURNAMENT_RUN_DESCRIPTION_H_
#define DILEMMA_TOURNAMENT_RUN_DESCRIPTION_H_

// The settings of a run in two lines of text, for the report's heading and
// the figures' subtitles.

#include <string>

#include "research/simulation/round_robin.h"

namespace dilemma {

// "9 strategies, 10 rounds, 100 repetitions, seed 1", or with random
// lengths "9 strategies, continuation 0.9 (mean length 10.02), 100
// repetitions, seed 1". Scripts read this line: its form stays.
std::string size_line(const run_setup& setup, const round_robin_results& results);

// "payoffs R=3 S=0 T=5 P=1, noise 0, self-play included" (or "self-play
// left out").
std::string rules_line(const run_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_RUN_DESCRIPTION_H_
