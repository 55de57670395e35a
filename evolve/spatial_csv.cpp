// format_spatial_csv() of evolve/report.h: the spatial model's shares as CSV.

#include <cstdint>

#include "evolve/report.h"
#include "research/reports/csv_field.h"

namespace dilemma {

// Writes the header, then a row per entry: the entry's own figures followed by the settings, which
// are the same in every row and so are made into text once. The order of the pieces joined here
// must follow the header's column names.
std::string format_spatial_csv(const evolution& run) {
  // REQUIRES: run.spatial set, since it is read without a test.
  const spatial_summary& summary = *run.spatial;
  const evolve_options& options = run.options;
  const run_setup& setup = options.common.setup;
  const payoff_values& pay = setup.payoffs;
  const spatial_settings& lattice = options.spatial;
  std::string text =
      "name,initial_count,initial_share,final_share,mean_share,sd_share,runs_mean,runs_sd,"
      "ci_low,ci_high,last_half_from,last_half_to,runs,size,neighbourhood,boundary,self,start,"
      "update,k,rounds,continuation,noise,R,S,T,P,seed\n";
  // A setting that does not apply leaves its field empty but keeps its comma, so the columns stay
  // in place. The best rule gives "best," with no k; rounds and continuation come out as "," for
  // pure strategies, ",0.9" for a continuation of 0.9 and "200," for 200 fixed rounds.
  const std::string settings =
      "," + csv_count(summary.last_half_from) + "," + csv_count(summary.last_half_to) + "," +
      csv_count(summary.runs) + "," + csv_count(lattice.size) + "," +
      (lattice.hood == neighbourhood::moore ? "moore" : "von-neumann") + "," +
      (lattice.edge == boundary::periodic ? "periodic" : "fixed") + "," +
      (lattice.self ? "true" : "false") + "," +
      (lattice.start == spatial_start::random ? "random" : "centre") + "," +
      (lattice.update == spatial_update::best ? "best," : "fermi," + csv_number(lattice.k)) +
      "," +
      (summary.pure ? ","
                    : setup.random_length ? "," + csv_number(setup.continuation)
                                          : std::to_string(setup.rounds) + ",") +
      "," + csv_number(setup.noise) + "," + csv_number(pay.reward) + "," +
      csv_number(pay.sucker) + "," + csv_number(pay.temptation) + "," +
      csv_number(pay.punishment) + "," + csv_count(setup.seed);
  // The counts and each summary vector are read by entry index, so they need at least as many
  // elements as there are entries.
  for (size_t e = 0; e < setup.entries.size(); ++e) {
    text += csv_field(setup.entries[e].name) + "," + csv_count(options.counts[e]) + "," +
            csv_number(summary.initial_share[e]) + "," + csv_number(summary.final_share[e]) +
            "," + csv_number(summary.mean_share[e]) + "," + csv_number(summary.sd_share[e]) +
            "," + csv_number(summary.runs_mean[e]) + "," + csv_number(summary.runs_sd[e]) + "," +
            csv_number(summary.runs_interval[e].low) + "," +
            csv_number(summary.runs_interval[e].high) + settings + "\n";
  }
  return text;
}

}  // namespace dilemma
