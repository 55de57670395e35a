#include "evolve/moran_summary.h"

#include <cmath>
#include <limits>

namespace dilemma {

moran_summary summarize_moran(const moran_results& results, size_t entries) {
  moran_summary summary;
  summary.runs = results.runs.size();
  summary.fixations.assign(entries, 0);
  std::vector<double> steps;
  for (const moran_run& run : results.runs) {
    if (run.fixed < 0) {
      ++summary.unfixed;
      continue;
    }
    ++summary.fixations[static_cast<size_t>(run.fixed)];
    steps.push_back(static_cast<double>(run.steps));
  }
  for (const uint64_t fixed : summary.fixations) {
    summary.probability.push_back(static_cast<double>(fixed) / static_cast<double>(summary.runs));
    summary.wilson.push_back(wilson_interval(fixed, summary.runs));
  }
  const sample_summary step_summary = summarize(steps);
  summary.mean_steps = step_summary.mean;
  summary.median_steps = step_summary.median;
  summary.mean_shares = results.mean_shares;
  return summary;
}

std::vector<std::vector<double>> shares_of_counts(
    const std::vector<std::vector<uint32_t>>& counts) {
  std::vector<std::vector<double>> shares;
  shares.reserve(counts.size());
  for (const auto& row : counts) {
    double population = 0;
    for (const uint32_t count : row) population += count;
    std::vector<double> share_row;
    for (const uint32_t count : row) share_row.push_back(count / population);
    shares.push_back(std::move(share_row));
  }
  return shares;
}

}  // namespace dilemma
