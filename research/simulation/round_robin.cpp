#include "research/simulation/round_robin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "research/simulation/parallel_pieces.h"
#include "research/simulation/round_robin_memory.h"
#include "research/simulation/seed_mixing.h"

namespace dilemma {

namespace {

// The repetitions are played in pieces, each a block of repetitions over
// every pair of the shard, at most this many pieces, and at most about this
// many pairs' sums kept for all pieces together. Both depend on the whole
// setup alone, so a pair's sums are added up in the same order whatever the
// number of threads or shards.
constexpr uint64_t max_pieces = 256;
constexpr uint64_t max_kept_sums = uint64_t{1} << 18;
// Cached pairs are played in pieces of this many pairs.
constexpr size_t pairs_per_cache_piece = 64;
// Each thread counts its matches on the progress this many at a time, so
// that the threads seldom write the shared counter.
constexpr uint64_t matches_per_report = 256;

struct planned_pair {
  uint32_t row;
  uint32_t column;
  bool cached;
};

// One piece's sums for one pair.
struct pair_sums {
  outcome_counts counts;
  double row_rate = 0;  // sums of each side's payoff per round, with random lengths
  double column_rate = 0;
  uint64_t row_wins = 0, column_wins = 0, draws = 0;
};

// What each thread keeps for itself.
struct worker_state {
  explicit worker_state(size_t entries) : tallies(entries) {}
  match_player player;
  std::vector<outcome_counts> tallies;  // one repetition's, per entry
};

// What each thread of the round robin starts with.
auto worker_maker(size_t entries) {
  return [entries] { return worker_state(entries); };
}

// Row payoff minus column payoff is (S - T)(cd - dc): its sign, computed
// so, does not depend on rounding.
int compare_payoffs(const payoff_values& pay, const outcome_counts& counts) {
  const double difference = (pay.sucker - pay.temptation) *
                            (static_cast<double>(counts.cd) - static_cast<double>(counts.dc));
  return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

outcome_counts mirrored(const outcome_counts& c) { return {c.cc, c.dc, c.cd, c.dd}; }

outcome_counts doubled(const outcome_counts& c) {
  return {2 * c.cc, 2 * c.cd, 2 * c.dc, 2 * c.dd};
}

// Whether pairs of deterministic entries are played once for all
// repetitions.
bool caches_pairs(const run_setup& setup) {
  return setup.cache_deterministic_pairs && setup.noise == 0 && !setup.random_length;
}

// The first column of a row in the pair list.
size_t first_column(const run_setup& setup, size_t row) {
  return setup.self_play ? row : row + 1;
}

// The pair list's weights: a pair played in every repetition and a cached
// one, which costs one match and an addition per repetition.
struct pair_weights {
  uint64_t played;
  uint64_t cached;
};

pair_weights weights_of(const run_setup& setup) {
  const uint64_t rounds = static_cast<uint64_t>(std::max<int32_t>(1, setup.rounds));
  return {setup.repetitions, 1 + setup.repetitions / (8 * rounds)};
}

// The pairs of `range`, in pair-list order.
std::vector<planned_pair> plan_pairs(const run_setup& setup, pair_range range) {
  const size_t n = setup.entries.size();
  const bool cacheable = caches_pairs(setup);
  std::vector<planned_pair> pairs;
  pairs.reserve(range.size());
  uint64_t index = 0;
  for (size_t row = 0; row < n && index < range.end; ++row) {
    const size_t start = first_column(setup, row);
    const uint64_t row_pairs = n - start;
    if (index + row_pairs <= range.first) {
      index += row_pairs;
      continue;
    }
    for (size_t column = start; column < n && index < range.end; ++column, ++index) {
      if (index < range.first) continue;
      const bool cached = cacheable && is_deterministic(setup.entries[row]) &&
                          is_deterministic(setup.entries[column]);
      pairs.push_back({static_cast<uint32_t>(row), static_cast<uint32_t>(column), cached});
    }
  }
  return pairs;
}

// Plays the pairs of `range` over every repetition. Calls
// repetition_done(k, length, tallies) once for each repetition k with its
// matches' length and the entries' tallies over the range's matches of
// that repetition (from any thread, each k once); returns the range's
// pairs in order.
template <class RepetitionDone>
std::vector<pair_outcome> play_pairs(const run_setup& setup, pair_range range,
                                     work_progress* matches_done,
                                     const RepetitionDone& repetition_done) {
  const size_t n = setup.entries.size();
  const uint64_t repetitions = setup.repetitions;
  const std::vector<planned_pair> pairs = plan_pairs(setup, range);
  std::vector<pair_outcome> outcomes(pairs.size());
  if (repetitions == 0) return outcomes;

  // Deterministic pairs: one match each, the same in every repetition.
  std::vector<size_t> cached;  // indices into pairs
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (pairs[p].cached) cached.push_back(p);
  }
  std::vector<outcome_counts> cache(pairs.size());
  run_pieces((cached.size() + pairs_per_cache_piece - 1) / pairs_per_cache_piece, setup.jobs,
             worker_maker(n),
             [&](size_t piece, worker_state& state) {
               const size_t end = std::min(cached.size(), (piece + 1) * pairs_per_cache_piece);
               for (size_t c = piece * pairs_per_cache_piece; c < end; ++c) {
                 check_stop(matches_done);
                 const planned_pair& pair = pairs[cached[c]];
                 // Without noise (or the pair would not be cached).
                 const match_conditions conditions =
                     repetition_conditions(setup, pair.row, pair.column, 0, setup.rounds);
                 cache[cached[c]] = state.player
                                        .play(setup.entries[pair.row],
                                              setup.entries[pair.column], conditions)
                                        .counts;
               }
             });

  // The pieces come from the whole pair list, not the range's share of it.
  const uint64_t all_pairs = std::max<uint64_t>(1, pair_count(setup));
  const uint64_t piece_limit =
      std::max<uint64_t>(1, std::min<uint64_t>(max_pieces, max_kept_sums / all_pairs));
  const uint64_t repetitions_per_piece = (repetitions + piece_limit - 1) / piece_limit;
  const size_t pieces = static_cast<size_t>((repetitions + repetitions_per_piece - 1) /
                                            repetitions_per_piece);
  std::vector<pair_sums> sums(pieces * pairs.size());
  const payoff_values& pay = setup.payoffs;

  run_pieces(pieces, setup.jobs, worker_maker(n), [&](size_t piece, worker_state& state) {
    pair_sums* const piece_sums = sums.data() + piece * pairs.size();
    const uint64_t first = piece * repetitions_per_piece;
    const uint64_t end = std::min(repetitions, first + repetitions_per_piece);
    std::vector<outcome_counts>& tallies = state.tallies;
    // Matches played and not yet counted on matches_done.
    uint64_t unreported = 0;
    for (uint64_t k = first; k < end; ++k) {
      const int32_t length = repetition_length(setup, k);
      std::fill(tallies.begin(), tallies.end(), outcome_counts{});
      for (size_t p = 0; p < pairs.size(); ++p) {
        const planned_pair& pair = pairs[p];
        outcome_counts counts;
        if (pair.cached) {
          counts = cache[p];
        } else {
          // A match lasts at most milliseconds: a stop is seen in time.
          check_stop(matches_done);
          const match_conditions conditions =
              repetition_conditions(setup, pair.row, pair.column, k, length);
          counts = state.player
                       .play(setup.entries[pair.row], setup.entries[pair.column], conditions)
                       .counts;
        }
        pair_sums& sum = piece_sums[p];
        sum.counts += counts;
        if (setup.random_length) {
          sum.row_rate += row_payoff(pay, counts) / length;
          sum.column_rate += column_payoff(pay, counts) / length;
        }
        const int comparison = compare_payoffs(pay, counts);
        if (comparison > 0) ++sum.row_wins;
        if (comparison < 0) ++sum.column_wins;
        if (comparison == 0) ++sum.draws;
        if (pair.row == pair.column) {
          tallies[pair.row] += counts;
          tallies[pair.row] += mirrored(counts);
        } else {
          tallies[pair.row] += doubled(counts);
          tallies[pair.column] += doubled(mirrored(counts));
        }
        if (matches_done != nullptr && ++unreported == matches_per_report) {
          matches_done->advance(unreported);
          unreported = 0;
        }
      }
      repetition_done(k, length, tallies);
    }
    if (matches_done != nullptr && unreported != 0) matches_done->advance(unreported);
  });

  // The pieces' sums, added up in piece order.
  std::vector<double> row_rates(pairs.size()), column_rates(pairs.size());
  for (size_t piece = 0; piece < pieces; ++piece) {
    for (size_t p = 0; p < pairs.size(); ++p) {
      const pair_sums& sum = sums[piece * pairs.size() + p];
      pair_outcome& outcome = outcomes[p];
      outcome.counts += sum.counts;
      outcome.row_wins += sum.row_wins;
      outcome.column_wins += sum.column_wins;
      outcome.draws += sum.draws;
      row_rates[p] += sum.row_rate;
      column_rates[p] += sum.column_rate;
    }
  }
  const double k = static_cast<double>(repetitions);
  for (size_t p = 0; p < pairs.size(); ++p) {
    pair_outcome& outcome = outcomes[p];
    if (setup.random_length) {
      outcome.row_mean = row_rates[p] / k;
      outcome.column_mean = column_rates[p] / k;
    } else {
      outcome.row_mean = fixed_length_mean(setup, row_payoff(pay, outcome.counts));
      outcome.column_mean = fixed_length_mean(setup, column_payoff(pay, outcome.counts));
    }
  }
  return outcomes;
}

size_t opponents_of(const run_setup& setup) {
  return setup.entries.size() - 1 + (setup.self_play ? 1 : 0);
}

// Places a range's pairs, in pair-list order, into the results.
void place_pairs(const run_setup& setup, pair_range range,
                 const std::vector<pair_outcome>& outcomes, round_robin_results& results) {
  const std::vector<planned_pair> pairs = plan_pairs(setup, range);
  for (size_t p = 0; p < pairs.size(); ++p) results.pair(pairs[p].row, pairs[p].column) = outcomes[p];
}

void fill_lengths(const run_setup& setup, round_robin_results& results) {
  for (uint64_t k = 0; k < setup.repetitions; ++k) results.length(k) = repetition_length(setup, k);
}

}  // namespace

int32_t repetition_length(const run_setup& setup, uint64_t k) {
  if (!setup.random_length) return setup.rounds;
  if (setup.continuation <= 0) return 1;
  // U uniform in (0, 1]; the length exceeds n exactly when U <= W^n.
  const uint64_t x = mix(mix(setup.seed ^ 0x6C656E677468ull) ^ k);  // "length"
  const double u = static_cast<double>((x >> 11) + 1) * 0x1.0p-53;
  const double further = std::floor(std::log(u) / std::log(setup.continuation));
  if (!(further < static_cast<double>(max_match_length - 1))) return max_match_length;
  return 1 + static_cast<int32_t>(further);
}

match_conditions repetition_conditions(const run_setup& setup, uint32_t row, uint32_t column,
                                       uint64_t k, int32_t length) {
  match_conditions conditions;
  conditions.rounds = length;
  conditions.seed_word = match_seed_word(setup.seed, row, column, k);
  conditions.noise_threshold = noise_threshold(setup.noise);
  if (conditions.noise_threshold != 0) {
    conditions.noise_seed = match_noise_seed(setup.seed, row, column, k);
  }
  return conditions;
}

double repetition_mean_from(const payoff_values& pay, const outcome_counts& tally,
                            int32_t length, size_t opponents) {
  if (opponents == 0) return 0.0;
  const double rounds = 2.0 * static_cast<double>(length) * static_cast<double>(opponents);
  return row_payoff(pay, tally) / rounds;
}

uint64_t pair_count(const run_setup& setup) {
  const uint64_t entries = setup.entries.size();
  return setup.self_play ? entries * (entries + 1) / 2 : entries * (entries - 1) / 2;
}

uint64_t match_count(const run_setup& setup) {
  return pair_count(setup) * setup.repetitions;
}

uint64_t match_count(const run_setup& setup, shard_position shard) {
  return shard_pairs(setup, shard).size() * setup.repetitions;
}

pair_range shard_pairs(const run_setup& setup, shard_position shard) {
  const uint64_t pairs = pair_count(setup);
  if (shard.count <= 1) return {0, pairs};
  const size_t n = setup.entries.size();
  const bool cacheable = caches_pairs(setup);
  const pair_weights weight = weights_of(setup);
  // deterministic_from[c]: deterministic entries from c on.
  std::vector<uint64_t> deterministic_from(n + 1, 0);
  for (size_t c = n; c-- > 0;) {
    deterministic_from[c] = deterministic_from[c + 1] + (is_deterministic(setup.entries[c]) ? 1 : 0);
  }
  auto row_weight = [&](size_t row) {
    const size_t start = first_column(setup, row);
    const uint64_t cached = cacheable && is_deterministic(setup.entries[row])
                                ? deterministic_from[start] : 0;
    return cached * weight.cached + (n - start - cached) * weight.played;
  };
  uint64_t total = 0;
  for (size_t row = 0; row < n; ++row) total += row_weight(row);

  // The first pair whose work starts at or after floor(total * k / count).
  auto boundary = [&](uint64_t k) -> uint64_t {
    if (k == 0) return 0;
    if (k >= shard.count) return pairs;
    const uint64_t target = total / shard.count * k + total % shard.count * k / shard.count;
    uint64_t before = 0;  // work of the pairs before `index`
    uint64_t index = 0;
    for (size_t row = 0; row < n; ++row) {
      const uint64_t whole_row = row_weight(row);
      const size_t start = first_column(setup, row);
      if (before + whole_row < target) {
        before += whole_row;
        index += n - start;
        continue;
      }
      const bool row_deterministic = cacheable && is_deterministic(setup.entries[row]);
      for (size_t column = start; column < n; ++column, ++index) {
        if (before >= target) return index;
        const bool cached = row_deterministic && is_deterministic(setup.entries[column]);
        before += cached ? weight.cached : weight.played;
      }
    }
    return pairs;
  };
  return {boundary(shard.index), boundary(shard.index + 1)};
}

round_robin_results play_round_robin(const run_setup& setup,
                                     work_progress* matches_done) {
  require_memory(round_robin_tables(setup));
  const size_t n = setup.entries.size();
  const size_t opponents = opponents_of(setup);
  round_robin_results results(n, setup.repetitions);
  const pair_range all{0, pair_count(setup)};
  const std::vector<pair_outcome> outcomes =
      play_pairs(setup, all, matches_done,
                 [&](uint64_t k, int32_t length, const std::vector<outcome_counts>& tallies) {
                   results.length(k) = length;
                   for (size_t e = 0; e < n; ++e) {
                     results.repetition_mean(e, k) =
                         repetition_mean_from(setup.payoffs, tallies[e], length, opponents);
                   }
                 });
  place_pairs(setup, all, outcomes, results);
  return results;
}

round_robin_part play_round_robin_part(const run_setup& setup, shard_position shard,
                                       work_progress* matches_done) {
  require_memory(round_robin_part_tables(setup, shard));
  const size_t n = setup.entries.size();
  const uint64_t repetitions = setup.repetitions;
  round_robin_part part;
  part.range = shard_pairs(setup, shard);
  part.tallies.resize(n * repetitions);
  part.pairs = play_pairs(setup, part.range, matches_done,
                          [&](uint64_t k, int32_t, const std::vector<outcome_counts>& tallies) {
                            for (size_t e = 0; e < n; ++e) {
                              part.tallies[e * repetitions + k] = tallies[e];
                            }
                          });
  return part;
}

namespace {

// The combiner's tallies, entries x repetitions, once its tables are known
// to fit.
size_t combined_tallies(const run_setup& setup) {
  require_memory(round_robin_combiner_tables(setup));
  return setup.entries.size() * setup.repetitions;
}

}  // namespace

round_robin_combiner::round_robin_combiner(const run_setup& setup)
    : setup_(setup), tallies_(combined_tallies(setup)) {}

void round_robin_combiner::add(round_robin_part part) {
  for (size_t t = 0; t < tallies_.size(); ++t) tallies_[t] += part.tallies[t];
  part.tallies = {};
  parts_.push_back(std::move(part));
}

round_robin_results round_robin_combiner::finish() {
  const size_t n = setup_.entries.size();
  const uint64_t repetitions = setup_.repetitions;
  const size_t opponents = opponents_of(setup_);
  round_robin_results results(n, repetitions);
  for (round_robin_part& part : parts_) {
    place_pairs(setup_, part.range, part.pairs, results);
    part.pairs = {};
  }
  fill_lengths(setup_, results);
  for (size_t e = 0; e < n; ++e) {
    for (uint64_t k = 0; k < repetitions; ++k) {
      results.repetition_mean(e, k) = repetition_mean_from(
          setup_.payoffs, tallies_[e * repetitions + k], results.length(k), opponents);
    }
  }
  return results;
}

}  // namespace dilemma
