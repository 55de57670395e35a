/*
 * Turns the raw results of a set of Moran runs into the figures that reports show.
 * summarize_moran() passes once over the runs to split them into fixed and unfixed, then derives
 * probabilities, intervals and step statistics from those tallies. With mutation it also calls
 * time_share_intervals(), which recovers the spread between runs from summed squares.
 * shares_of_counts() stands apart and turns rows of counts into rows of fractions.
 */
#include "evolve/moran_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dilemma {

namespace {

// Each run's time-averaged share, its mean and 95% interval over the runs,
// from the sums of the runs' time sums and of their squares.
std::vector<interval> time_share_intervals(const moran_results& results,
                                           const std::vector<double>& means,
                                           uint64_t population) {
  const auto runs = static_cast<long double>(results.runs.size());
  // A run of s steps has s + 1 states, so a time sum divided by N (s + 1) is a share: with N = 10
  // and 99 steps, 250 / 1000 = 0.25. Run 0's steps stand for all runs.
  const long double scale = static_cast<long double>(population) *
                            static_cast<long double>(results.runs.front().steps + 1);
  std::vector<interval> intervals;
  for (size_t e = 0; e < means.size(); ++e) {
    const long double mean = means[e];
    const long double squares =
        e < results.sums.run_squares.size()
            ? static_cast<long double>(results.sums.run_squares[e]) / (scale * scale)
            : 0;
    // Shares 0.2 and 0.4 give (0.2 - 2 * 0.09) / 1 = 0.02. Rounding can push a tiny difference
    // below zero, where the root would be NaN.
    const long double variance =
        runs < 2 ? std::numeric_limits<long double>::quiet_NaN()
                 : std::max<long double>(0, (squares - runs * mean * mean) / (runs - 1));
    interval range = confidence_interval_95(means[e], static_cast<double>(std::sqrt(variance)),
                                            results.runs.size());
    // Clamping a NaN interval would turn it into [0, 1].
    if (!std::isnan(range.low)) {
      range.low = std::max(0.0, range.low);
      range.high = std::min(1.0, range.high);
    }
    intervals.push_back(range);
  }
  return intervals;
}

}  // namespace

moran_summary summarize_moran(const moran_results& results, size_t entries, bool mutating,
                              uint64_t population) {
  moran_summary summary;
  summary.runs = results.runs.size();
  summary.fixations.assign(entries, 0);
  std::vector<double> steps;
  for (const moran_run& run : results.runs) {
    // Tested before the cast, since -1 would become a huge index.
    if (run.fixed < 0) {
      ++summary.unfixed;
      continue;
    }
    ++summary.fixations[static_cast<size_t>(run.fixed)];
    steps.push_back(static_cast<double>(run.steps));
  }
  for (const uint64_t fixed : summary.fixations) {
    // Unfixed runs stay in the denominator.
    summary.probability.push_back(static_cast<double>(fixed) / static_cast<double>(summary.runs));
    summary.wilson.push_back(wilson_interval(fixed, summary.runs));
  }
  const sample_summary step_summary = summarize(steps);
  summary.mean_steps = step_summary.mean;
  summary.median_steps = step_summary.median;
  summary.mean_shares = results.mean_shares;
  summary.mutating = mutating;
  if (mutating) {
    summary.mean_share_interval =
        time_share_intervals(results, summary.mean_shares, population);
  }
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
