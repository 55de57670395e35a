#ifndef DILEMMA_EVOLVE_REPORT_H_
#define DILEMMA_EVOLVE_REPORT_H_

// The reports of dilemma-evolve: the settings in three lines, the text on
// standard output, the CSV trajectory, the CSV fixation table and the JSON
// document.

#include <string>
#include <vector>

#include "evolve/evolution.h"

namespace dilemma {

// The settings in three lines, for the report's heading and the figure's
// subtitle: "ecology: 3 strategies, 1000 generations, 100 repetitions per
// pair" (ending ", 30 runs" for several runs; or "moran: population 10 of
// 2 strategies, 1000 runs of at most 100000 steps"), "10 rounds, payoffs
// R=3 S=0 T=5 P=1, noise 0" (with ", mutation 0" for moran), "seed 1". The
// spatial model takes four: "spatial: 100 x 100 lattice of 2 strategies,
// 1000 generations, 1 run", "moore neighbourhood, periodic boundary,
// self-play, random start, best update", then the rules ("games of one
// round" for allc and alld alone, else with ", 100 repetitions per pair")
// and the seed.
std::vector<std::string> settings_lines(const evolve_options& options);

// The heading with the settings, then the model's tables (for ecology over
// several runs, run 1's and then each final share's mean, 95% interval and
// SD over the runs) and an excerpt of the trajectory; lines within 80
// columns for up to nine entries.
std::string format_text_report(const evolution& run);

// "generation" (or "step"), then one column per entry named as typed; one
// row per generation of the trajectory, the shares in full precision.
std::string format_trajectory_csv(const evolution& run);

// The Moran fixation table as tidy CSV, every number the shortest decimal
// that reads back as the program's double (empty where there is none):
// one row per entry in the order given, "name,initial_count,fixations,
// fixation_probability,ci_low,ci_high,mean_share" (the 95% Wilson interval
// of the probability; the time-averaged share over every run), then what
// the runs share, "unfixed_runs,mean_steps,median_steps" (steps to
// fixation over the runs that fixed), and the settings, "runs,max_steps,
// mutation,population,rounds,continuation,noise,R,S,T,P,seed" (rounds
// empty with random lengths, continuation with a fixed length).
// REQUIRES: the moran model.
std::string format_fixation_csv(const evolution& run);

// The spatial model's table as tidy CSV, numbers as in the fixation table:
// one row per entry in the order given, "name,initial_count,
// initial_share,final_share,mean_share,sd_share" (run 1's), "runs_mean,
// runs_sd,ci_low,ci_high" (over the runs' last-half means; empty for one
// run), then "last_half_from,last_half_to" and the settings, "runs,size,
// neighbourhood,boundary,self,start,update,k,rounds,continuation,noise,R,S,
// T,P,seed" (rounds and continuation empty for games of one round).
// REQUIRES: the spatial model.
std::string format_spatial_csv(const evolution& run);

// Every setting and result as one JSON document, an interval as "ci_low"
// and "ci_high", every key an identifier. `stop`, when not null, ends the
// formatting with work_stopped within milliseconds once a stop is asked
// for.
std::string format_evolve_json(const evolution& run, const char* version,
                               const work_progress* stop = nullptr);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_REPORT_H_
