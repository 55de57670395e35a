#include "evolve/share_bounds.h"

#include <algorithm>

namespace dilemma {

// For an entry of c at the start, over a run of s steps: the least sum is
// that of max(c - t, 0), c(c + 1)/2 when s >= c and (s + 1)c - s(s + 1)/2
// otherwise; the most that of min(N, c + t), (s + 1)c + s(s + 1)/2 while
// s <= N - c and (m + 1)c + m(m + 1)/2 + (s - m)N beyond, m = N - c. With
// the runs sorted by their steps and the sums of s + 1 and s(s + 1)/2 kept
// for every prefix, each entry's bounds over all runs are two searches.

namespace {

using real = long double;

// The sum of a + b t over t from lo to hi, 0 when lo > hi.
real line_sum(real a, real b, int64_t lo, int64_t hi) {
  if (lo > hi) return 0;
  const real terms = static_cast<real>(hi - lo + 1);
  return terms * a + b * (static_cast<real>(lo) + static_cast<real>(hi)) * terms / 2;
}

// The least sum of the entry that fixed at step s, from c: max(c - t, N -
// (s - t), 0) over t from 0 to s.
real fixing_sum(int64_t c, int64_t s, int64_t n) {
  const int64_t b = n - s;
  // Up to `turn` the falling line is the higher.
  const int64_t turn = c - b >= 0 ? (c - b) / 2 : -((b - c + 1) / 2);
  return line_sum(static_cast<real>(c), -1, 0, std::min({turn, s, c})) +
         line_sum(static_cast<real>(b), 1, std::max({turn + 1, int64_t{0}, -b}), s);
}

real falling_sum(int64_t c, int64_t s) {
  return line_sum(static_cast<real>(c), -1, 0, std::min(s, c));
}

}  // namespace

share_bounds::share_bounds(const std::vector<uint32_t>& counts, uint64_t population,
                           bool mutating, std::span<const moran_run> runs) {
  const int64_t n = static_cast<int64_t>(population);
  std::vector<int64_t> steps;
  steps.reserve(runs.size());
  for (const moran_run& run : runs) steps.push_back(static_cast<int64_t>(run.steps));
  std::sort(steps.begin(), steps.end());
  // states[k], halves[k]: the sums of s + 1 and of s(s + 1)/2 over the k
  // shortest runs.
  std::vector<real> states(steps.size() + 1, 0), halves(steps.size() + 1, 0);
  for (size_t k = 0; k < steps.size(); ++k) {
    const real s = static_cast<real>(steps[k]);
    states[k + 1] = states[k] + s + 1;
    halves[k + 1] = halves[k] + s * (s + 1) / 2;
  }
  const real all = static_cast<real>(steps.size());

  lows_.resize(counts.size());
  highs_.resize(counts.size());
  for (size_t e = 0; e < counts.size(); ++e) {
    const int64_t c = counts[e];
    const real rc = static_cast<real>(c);
    const size_t below = static_cast<size_t>(
        std::lower_bound(steps.begin(), steps.end(), c) - steps.begin());
    lows_[e] = rc * states[below] - halves[below] +
               (all - static_cast<real>(below)) * rc * (rc + 1) / 2;
    const int64_t m = n - c;
    const real rm = static_cast<real>(m);
    const size_t within = static_cast<size_t>(
        std::upper_bound(steps.begin(), steps.end(), m) - steps.begin());
    const real beyond = all - static_cast<real>(within);
    const real beyond_steps = (states[steps.size()] - states[within]) - beyond;
    highs_[e] = rc * states[within] + halves[within] +
                beyond * ((rm + 1) * rc + rm * (rm + 1) / 2) +
                static_cast<real>(n) * (beyond_steps - beyond * rm);
  }
  if (mutating) return;
  for (const moran_run& run : runs) {
    if (run.fixed < 0) continue;
    const size_t f = static_cast<size_t>(run.fixed);
    const int64_t s = static_cast<int64_t>(run.steps);
    lows_[f] += fixing_sum(counts[f], s, n) - falling_sum(counts[f], s);
  }
}

}  // namespace dilemma
