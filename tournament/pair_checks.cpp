#include "tournament/pair_checks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "research/cli/shard_reading.h"

namespace dilemma {

// With random lengths a pair's mean is (1/K) sum over k of pay(counts_k) /
// L_k, and only the counts' total is known. Its extremes are those of a
// transport of the total's rounds into the repetitions' rounds where a
// round of outcome o in a repetition of length L is worth pay_o / L: the
// highest payoffs filling the shortest repetitions first gives the
// highest mean, the lowest payoffs first the lowest (both weights are
// sorted, so filling in order is optimal). Filling in order, the rounds
// from u to v of the sorted repetitions are worth their pay times the
// repetitions they fill.

length_profile::length_profile(const std::vector<int32_t>& lengths) {
  int32_t longest = 0;
  for (const int32_t length : lengths) longest = std::max(longest, length);
  std::vector<uint64_t> repetitions_of(static_cast<size_t>(longest) + 1, 0);
  for (const int32_t length : lengths) ++repetitions_of[static_cast<size_t>(length)];
  for (int32_t length = 1; length <= longest; ++length) {
    const uint64_t count = repetitions_of[static_cast<size_t>(length)];
    if (count == 0) continue;
    groups_.push_back({length, rounds_, repetitions_});
    rounds_ += count * static_cast<uint64_t>(length);
    repetitions_ += count;
  }
}

double length_profile::repetitions_filled(uint64_t rounds) const {
  const auto after = std::upper_bound(
      groups_.begin(), groups_.end(), rounds,
      [](uint64_t value, const group& g) { return value < g.rounds_before; });
  if (after == groups_.begin()) return 0;
  const group& g = *(after - 1);
  return static_cast<double>(g.repetitions_before) +
         static_cast<double>(rounds - g.rounds_before) / static_cast<double>(g.length);
}

std::array<double, 2> length_profile::mean_bounds(const std::array<double, 4>& pay,
                                                  const outcome_counts& counts) const {
  const std::array<uint64_t, 4> rounds = {counts.cc, counts.cd, counts.dc, counts.dd};
  std::array<size_t, 4> order = {0, 1, 2, 3};
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pay[a] < pay[b]; });
  auto filled_in = [&](auto first, auto last) {
    double sum = 0;
    uint64_t start = 0;
    for (auto o = first; o != last; ++o) {
      const uint64_t end = start + rounds[*o];
      sum += pay[*o] * (repetitions_filled(end) - repetitions_filled(start));
      start = end;
    }
    return sum / static_cast<double>(repetitions_);
  };
  return {filled_in(order.begin(), order.end()), filled_in(order.rbegin(), order.rend())};
}

namespace {

void check_means(const run_setup& setup, const length_profile& lengths,
                 const pair_outcome& pair, const std::string& what) {
  const payoff_values& p = setup.payoffs;
  if (!setup.random_length) {
    if (pair.row_mean != fixed_length_mean(setup, row_payoff(p, pair.counts)) ||
        pair.column_mean != fixed_length_mean(setup, column_payoff(p, pair.counts))) {
      damaged_shard(what + ": its means do not follow from its counts");
    }
    return;
  }
  const std::array<double, 4> row_pay = {p.reward, p.sucker, p.temptation, p.punishment};
  const std::array<double, 4> column_pay = {p.reward, p.temptation, p.sucker, p.punishment};
  // The rounding of K rates summed one by one.
  const double largest = std::max({std::fabs(p.reward), std::fabs(p.sucker),
                                   std::fabs(p.temptation), std::fabs(p.punishment)});
  const double slack =
      4 * DBL_EPSILON * static_cast<double>(setup.repetitions + 8) * largest;
  for (const auto& [mean, pay] : {std::pair{pair.row_mean, row_pay},
                                  std::pair{pair.column_mean, column_pay}}) {
    const std::array<double, 2> bounds = lengths.mean_bounds(pay, pair.counts);
    if (!(mean >= bounds[0] - slack && mean <= bounds[1] + slack)) {
      damaged_shard(what + ": a mean outside what its counts allow");
    }
  }
}

// Row payoff minus column payoff in one match is (S - T)(cd - dc): the row
// entry wins when that is above 0, in each repetition.
void check_wins(const run_setup& setup, const length_profile& lengths, bool identical,
                const pair_outcome& pair, const std::string& what) {
  const uint64_t k = setup.repetitions;
  const outcome_counts& c = pair.counts;
  const double gap = setup.payoffs.sucker - setup.payoffs.temptation;
  const std::string contradiction = what + ": its wins and draws contradict its counts";
  if (identical) {
    if (c.cc % k != 0 || c.cd % k != 0 || c.dc % k != 0 || c.dd % k != 0) {
      damaged_shard(what + ": its counts differ between repetitions of the same match");
    }
    const double difference = gap * (static_cast<double>(c.cd / k) - static_cast<double>(c.dc / k));
    const uint64_t& expected = difference > 0   ? pair.row_wins
                               : difference < 0 ? pair.column_wins
                                                : pair.draws;
    if (expected != k) damaged_shard(contradiction);
    return;
  }
  if (gap == 0) {
    if (pair.draws != k) damaged_shard(contradiction);
    return;
  }
  // The row entry's lead: a repetition it wins adds 1 to L, one it loses
  // takes 1 to L, a draw nothing; a decided repetition has a cd or a dc.
  const int64_t lead = gap < 0 ? static_cast<int64_t>(c.dc) - static_cast<int64_t>(c.cd)
                               : static_cast<int64_t>(c.cd) - static_cast<int64_t>(c.dc);
  const int64_t longest = lengths.longest();
  const int64_t wins = static_cast<int64_t>(pair.row_wins);
  const int64_t losses = static_cast<int64_t>(pair.column_wins);
  if (lead > wins * longest - losses || lead < wins - losses * longest ||
      c.cd + c.dc < pair.row_wins + pair.column_wins) {
    damaged_shard(contradiction);
  }
}

}  // namespace

void check_pair_results(const run_setup& setup, const length_profile& lengths,
                        bool identical, const pair_outcome& pair, const std::string& what) {
  check_means(setup, lengths, pair, what);
  check_wins(setup, lengths, identical, pair, what);
}

}  // namespace dilemma
