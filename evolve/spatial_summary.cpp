/*
 * Condenses the spatial model's results into one record for the reports. Run 1 supplies the shares
 * at its two ends and over the last half, while the runs together supply a mean, an SD and an
 * interval per entry. There must be at least one run and one recorded state, because front() and
 * back() are taken without a test.
 */
#include "evolve/spatial_summary.h"

namespace dilemma {

spatial_summary summarize_spatial(const spatial_results& results, uint64_t generations,
                                  bool pure) {
  spatial_summary summary;
  const size_t entries = results.payoffs.entries;
  summary.runs = results.runs.size();
  summary.last_half_from = last_half_start(generations);
  summary.last_half_to = generations;
  summary.pure = pure;
  summary.payoffs = results.payoffs;
  uint64_t cells = 0;
  // The first state's total divides both states' counts: 25 cells of 100 give 0.25.
  for (const uint32_t count : results.trajectory.front()) cells += count;
  const auto shares = [&](const std::vector<uint32_t>& counts) {
    std::vector<double> out;
    for (const uint32_t count : counts) out.push_back(static_cast<double>(count) / cells);
    return out;
  };
  summary.initial_share = shares(results.trajectory.front());
  summary.final_share = shares(results.trajectory.back());
  summary.mean_share = results.runs.front().mean_share;
  summary.sd_share = results.runs.front().sd_share;
  for (size_t e = 0; e < entries; ++e) {
    std::vector<double> means;
    for (const spatial_run& run : results.runs) means.push_back(run.mean_share[e]);
    const sample_summary over_runs = summarize(means);
    summary.runs_mean.push_back(over_runs.mean);
    summary.runs_sd.push_back(over_runs.sd);
    summary.runs_interval.push_back(
        share_interval(confidence_interval_95(over_runs.mean, over_runs.sd, summary.runs)));
  }
  return summary;
}

}  // namespace dilemma
