// format_fixation_csv() of evolve/report.h: the Moran fixation table as CSV.

#include <cstdint>

#include "evolve/report.h"
#include "research/reports/csv_field.h"

namespace dilemma {

namespace {

// The settings' fields, with the comma before them.
std::string settings_fields(const evolve_options& options) {
  const run_setup& setup = options.common.setup;
  const payoff_values& pay = setup.payoffs;
  uint64_t population = 0;
  for (const uint32_t count : options.counts) population += count;
  // Either rounds or continuation is left empty, but both commas are written so the columns stay
  // aligned: 200 fixed rounds give "200,", a continuation of 0.99 gives ",0.99". The order must
  // follow the header in format_fixation_csv().
  return "," + csv_count(options.runs) + "," + csv_count(options.generations) + "," +
         csv_number(options.mutation) + "," + csv_count(population) + "," +
         (setup.random_length ? "," + csv_number(setup.continuation)
                              : std::to_string(setup.rounds) + ",") +
         "," + csv_number(setup.noise) + "," + csv_number(pay.reward) + "," +
         csv_number(pay.sucker) + "," + csv_number(pay.temptation) + "," +
         csv_number(pay.punishment) + "," + csv_count(setup.seed);
}

}  // namespace

std::string format_fixation_csv(const evolution& run) {
  // REQUIRES: a run whose Moran summary is set, as moran_evolution() leaves it.
  const moran_summary& summary = *run.moran;
  const auto& entries = run.options.common.setup.entries;
  std::string text =
      "name,initial_count,fixations,fixation_probability,ci_low,ci_high,mean_share,"
      "unfixed_runs,mean_steps,median_steps,"
      "runs,max_steps,mutation,population,rounds,continuation,noise,R,S,T,P,seed\n";
  // These columns are the same for every entry, so they are built once and end each row. The text
  // starts with its own comma.
  const std::string run_fields = "," + csv_count(summary.unfixed) + "," +
                                 csv_number(summary.mean_steps) + "," +
                                 csv_number(summary.median_steps) + settings_fields(run.options);
  // The counts and the summary's vectors are all read at the entry's index, so they must keep the
  // order of the entries.
  for (size_t e = 0; e < entries.size(); ++e) {
    text += csv_field(entries[e].name) + "," + csv_count(run.options.counts[e]) + "," +
            csv_count(summary.fixations[e]) + "," + csv_number(summary.probability[e]) + "," +
            csv_number(summary.wilson[e].low) + "," + csv_number(summary.wilson[e].high) + "," +
            csv_number(summary.mean_shares[e]) + run_fields + "\n";
  }
  return text;
}

}  // namespace dilemma
