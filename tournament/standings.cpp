/*
 * Derives the statistics of a finished round robin from its pair outcomes and repetition means. A
 * pair is stored once, with the smaller index as the row, so code that looks from an entry's side
 * swaps the seats when that entry is the column. rank_entries builds the table: it fills in each
 * entry's own figures, then adds wins, draws and losses pair by pair, and sorts last, because
 * until then an entry's index is also its place in the table.
 */
#include "tournament/standings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dilemma {

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// NaN rather than 0 when nothing was played, so that "no rounds" is not taken for "never"; the
// report prints such a rate as "-".
double share(uint64_t part, uint64_t whole) {
  return whole == 0 ? not_a_number : static_cast<double>(part) / static_cast<double>(whole);
}

// The mean of an entry's matrix row. The cells are added smallest first, so
// that two rows holding the same values in another order give the same
// bits, and rank as the tie they are.
double row_score(const run_setup& setup, const round_robin_results& results,
                 size_t row) {
  std::vector<double> cells;
  for (size_t column = 0; column < setup.entries.size(); ++column) {
    if (is_played(setup, row, column)) cells.push_back(mean_payoff(results, row, column));
  }
  // Happens when a sole entry does not play itself.
  if (cells.empty()) return not_a_number;
  std::sort(cells.begin(), cells.end());
  double sum = 0;
  for (double cell : cells) sum += cell;
  return sum / static_cast<double>(cells.size());
}

// Scores rounded to 12 significant digits: what differs beyond them is the
// rounding of sums that are equal, and must not break a tie.
double ranking_key(double score) {
  // Zero has no finite logarithm, so it is returned before the scale is worked out.
  if (score == 0 || !std::isfinite(score)) return score;
  // Moves the twelfth significant digit to the units place: 2.5 is scaled by 10^11 and 25 by
  // 10^10. A score of 2.4999999999999996 thus rounds to the same key as 2.5.
  const double scale = std::pow(10.0, 11 - std::floor(std::log10(std::fabs(score))));
  return std::round(score * scale) / scale;
}

}  // namespace

bool is_played(const run_setup& setup, size_t row, size_t column) {
  return row != column || setup.self_play;
}

double cooperation_rate(const run_setup& setup, const round_robin_results& results,
                        size_t entry) {
  // Counted in half moves, so that the self-play match, whose two seats are
  // both the entry's, weighs as one opponent: exact whole numbers, one
  // division.
  uint64_t half_cooperations = 0;
  uint64_t half_moves = 0;
  for (size_t other = 0; other < setup.entries.size(); ++other) {
    if (!is_played(setup, entry, other)) continue;
    const outcome_counts& counts =
        entry <= other ? results.pair(entry, other).counts : results.pair(other, entry).counts;
    // In self-play each cd or dc round holds one cooperation out of the entry's two moves. Counts
    // cc 4, cd 3, dc 1, dd 2 give 12 of 20 half moves, a rate of 0.6.
    if (entry == other) {
      half_cooperations += 2 * counts.cc + counts.cd + counts.dc;
    } else if (entry < other) {
      half_cooperations += 2 * (counts.cc + counts.cd);
    } else {
      // The entry sat in the column here, so its cooperations are in cc and dc.
      half_cooperations += 2 * (counts.cc + counts.dc);
    }
    half_moves += 2 * counts.rounds();
  }
  return share(half_cooperations, half_moves);
}

// Expects row <= column and gives the row's view; outcome_from_side swaps cd and dc itself for the
// other seat.
outcome_frequencies frequencies_of(const round_robin_results& results, size_t row,
                                   size_t column) {
  const outcome_counts& counts = results.pair(row, column).counts;
  const uint64_t rounds = counts.rounds();
  return {share(counts.cc, rounds), share(counts.cd, rounds), share(counts.dc, rounds),
          share(counts.dd, rounds)};
}

focal_outcome outcome_from_side(const round_robin_results& results, size_t focal,
                                size_t opponent) {
  focal_outcome side;
  side.mean = mean_payoff(results, focal, opponent);
  const bool first_seat = focal <= opponent;
  const pair_outcome& pair =
      first_seat ? results.pair(focal, opponent) : results.pair(opponent, focal);
  const outcome_counts& c = pair.counts;
  side.rounds = c.rounds();
  const double draws = static_cast<double>(pair.draws);
  const double row_wins = static_cast<double>(pair.row_wins);
  const double column_wins = static_cast<double>(pair.column_wins);
  // Both seats are the same entry, so the figures are the average of the two. With 7 row wins, 2
  // column wins and 1 draw it has 4.5 wins, 4.5 losses and 1 draw, which still add up to 10
  // matches; cd 3 and dc 1 in 10 rounds become 0.2 each.
  if (focal == opponent) {
    const double one_seat_won = (row_wins + column_wins) / 2;
    side.shares = {share(c.cc, side.rounds), share(c.cd + c.dc, 2 * side.rounds),
                   share(c.cd + c.dc, 2 * side.rounds), share(c.dd, side.rounds)};
    side.wins = side.losses = one_seat_won;
    side.draws = draws;
  } else if (first_seat) {
    side.shares = frequencies_of(results, focal, opponent);
    side.wins = row_wins;
    side.draws = draws;
    side.losses = column_wins;
  } else {
    side.shares = {share(c.cc, side.rounds), share(c.dc, side.rounds), share(c.cd, side.rounds),
                   share(c.dd, side.rounds)};
    side.wins = column_wins;
    side.draws = draws;
    side.losses = row_wins;
  }
  return side;
}

std::vector<double> repetition_means_of(const run_setup& setup,
                                        const round_robin_results& results, size_t entry) {
  // A sole entry without self-play has no matches to average, so it gets an empty list instead of
  // one value per repetition.
  const bool meets_someone = setup.self_play || setup.entries.size() > 1;
  if (!meets_someone) return {};
  std::vector<double> means(results.repetitions());
  for (uint64_t k = 0; k < results.repetitions(); ++k) means[k] = results.repetition_mean(entry, k);
  return means;
}

std::vector<standing> rank_entries(const run_setup& setup, const round_robin_results& results,
                                   const work_progress* stop) {
  const size_t n = setup.entries.size();
  std::vector<standing> table(n);
  for (size_t e = 0; e < n; ++e) {
    check_stop(stop);
    standing& s = table[e];
    s.entry = e;
    s.mean = row_score(setup, results, e);
    std::vector<double> means = repetition_means_of(setup, results, e);
    const sample_summary summary = summarize(means);
    s.sd = summary.sd;
    s.median = summary.median;
    // Centred on row_score's mean, the number that is ranked and shown; the repetition means
    // supply only the spread and the count.
    s.interval_95 = confidence_interval_95(s.mean, summary.sd, summary.count);
    s.cooperation = cooperation_rate(setup, results, e);
  }
  // Matches against itself are neither won nor lost.
  for (size_t row = 0; row < n; ++row) {
    check_stop(stop);
    // Starting after the diagonal visits each pair of different entries once, and one side's wins
    // are the other's losses.
    for (size_t column = row + 1; column < n; ++column) {
      const pair_outcome& pair = results.pair(row, column);
      table[row].wins += pair.row_wins;
      table[row].losses += pair.column_wins;
      table[row].draws += pair.draws;
      table[column].wins += pair.column_wins;
      table[column].losses += pair.row_wins;
      table[column].draws += pair.draws;
    }
  }
  // Comparing rounded keys, rather than asking whether two scores are close, keeps the order
  // consistent across three or more entries. Entries with equal keys stay in the order of the
  // setup.
  std::stable_sort(table.begin(), table.end(), [](const standing& a, const standing& b) {
    return ranking_key(a.mean) > ranking_key(b.mean);
  });
  return table;
}

length_summary match_length_summary(const run_setup& setup,
                                    const round_robin_results& results) {
  // A fixed length is known without the results: no spread, and an interval of no width.
  if (!setup.random_length) {
    const double rounds = setup.rounds;
    return {rounds, 0, {rounds, rounds}};
  }
  std::vector<double> lengths(results.repetitions());
  for (uint64_t k = 0; k < results.repetitions(); ++k) lengths[k] = results.length(k);
  const sample_summary summary = summarize(lengths);
  return {summary.mean, summary.sd,
          confidence_interval_95(summary.mean, summary.sd, summary.count)};
}

}  // namespace dilemma
