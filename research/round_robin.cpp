#include "research/round_robin.h"

#include <algorithm>
#include <cmath>

#include "research/parallel_pieces.h"
#include "research/seed_mixing.h"

namespace dilemma {

namespace {

// The repetitions are played in pieces, each a block of repetitions over
// every pair, at most this many pieces, and at most about this many pairs'
// sums kept for all pieces together. Both depend on the setup alone, so the
// sums are added up in the same order whatever the number of threads.
constexpr uint64_t max_pieces = 256;
constexpr uint64_t max_kept_sums = uint64_t{1} << 18;
// Cached pairs are played in pieces of this many pairs.
constexpr size_t pairs_per_cache_piece = 64;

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
  explicit worker_state(size_t entries) : entry_sums(entries) {}
  match_player player;
  std::vector<double> entry_sums;  // one repetition's payoffs per round, per entry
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

}  // namespace

int32_t repetition_length(const tournament_setup& setup, uint64_t k) {
  if (!setup.random_length) return setup.rounds;
  if (setup.continuation <= 0) return 1;
  // U uniform in (0, 1]; the length exceeds n exactly when U <= W^n.
  const uint64_t x = mix(mix(setup.seed ^ 0x6C656E677468ull) ^ k);  // "length"
  const double u = static_cast<double>((x >> 11) + 1) * 0x1.0p-53;
  const double further = std::floor(std::log(u) / std::log(setup.continuation));
  if (!(further < static_cast<double>(max_match_length - 1))) return max_match_length;
  return 1 + static_cast<int32_t>(further);
}

uint64_t match_count(const tournament_setup& setup) {
  const uint64_t entries = setup.entries.size();
  const uint64_t pairs = setup.self_play ? entries * (entries + 1) / 2 : entries * (entries - 1) / 2;
  return pairs * setup.repetitions;
}

round_robin_results play_round_robin(const tournament_setup& setup,
                                     std::atomic<uint64_t>* matches_done) {
  const size_t n = setup.entries.size();
  const uint64_t repetitions = setup.repetitions;
  round_robin_results results(n, repetitions);

  const bool cacheable =
      setup.cache_deterministic_pairs && setup.noise == 0 && !setup.random_length;
  std::vector<planned_pair> pairs;
  std::vector<size_t> cached;  // indices into pairs
  for (size_t row = 0; row < n; ++row) {
    for (size_t column = setup.self_play ? row : row + 1; column < n; ++column) {
      const bool deterministic = cacheable && is_deterministic(setup.entries[row]) &&
                                 is_deterministic(setup.entries[column]);
      if (deterministic) cached.push_back(pairs.size());
      pairs.push_back(
          {static_cast<uint32_t>(row), static_cast<uint32_t>(column), deterministic});
    }
  }
  if (pairs.empty() || repetitions == 0) {
    for (uint64_t k = 0; k < repetitions; ++k) results.length(k) = repetition_length(setup, k);
    return results;
  }

  // Deterministic pairs: one match each, the same in every repetition.
  std::vector<outcome_counts> cache(pairs.size());
  run_pieces((cached.size() + pairs_per_cache_piece - 1) / pairs_per_cache_piece, setup.jobs,
             worker_maker(n),
             [&](size_t piece, worker_state& state) {
               const size_t end = std::min(cached.size(), (piece + 1) * pairs_per_cache_piece);
               for (size_t c = piece * pairs_per_cache_piece; c < end; ++c) {
                 const planned_pair& pair = pairs[cached[c]];
                 match_conditions conditions;
                 conditions.rounds = setup.rounds;
                 conditions.seed_word = match_seed_word(setup.seed, pair.row, pair.column, 0);
                 cache[cached[c]] = state.player
                                        .play(setup.entries[pair.row],
                                              setup.entries[pair.column], conditions)
                                        .counts;
               }
             });

  const uint64_t piece_limit =
      std::max<uint64_t>(1, std::min<uint64_t>(max_pieces, max_kept_sums / pairs.size()));
  const uint64_t repetitions_per_piece = (repetitions + piece_limit - 1) / piece_limit;
  const size_t pieces = static_cast<size_t>((repetitions + repetitions_per_piece - 1) /
                                            repetitions_per_piece);
  std::vector<pair_sums> sums(pieces * pairs.size());
  const uint64_t threshold = noise_threshold(setup.noise);
  const size_t opponents = n - 1 + (setup.self_play ? 1 : 0);
  const payoff_values& pay = setup.payoffs;

  run_pieces(pieces, setup.jobs, worker_maker(n), [&](size_t piece, worker_state& state) {
    pair_sums* const piece_sums = sums.data() + piece * pairs.size();
    const uint64_t first = piece * repetitions_per_piece;
    const uint64_t end = std::min(repetitions, first + repetitions_per_piece);
    std::vector<double>& entry_sums = state.entry_sums;
    for (uint64_t k = first; k < end; ++k) {
      const int32_t length = repetition_length(setup, k);
      results.length(k) = length;
      std::fill(entry_sums.begin(), entry_sums.end(), 0.0);
      for (size_t p = 0; p < pairs.size(); ++p) {
        const planned_pair& pair = pairs[p];
        outcome_counts counts;
        if (pair.cached) {
          counts = cache[p];
        } else {
          match_conditions conditions;
          conditions.rounds = length;
          conditions.seed_word = match_seed_word(setup.seed, pair.row, pair.column, k);
          conditions.noise_threshold = threshold;
          if (threshold != 0) {
            conditions.noise_seed = match_noise_seed(setup.seed, pair.row, pair.column, k);
          }
          counts = state.player
                       .play(setup.entries[pair.row], setup.entries[pair.column], conditions)
                       .counts;
        }
        pair_sums& sum = piece_sums[p];
        sum.counts += counts;
        const double row_rate = row_payoff(pay, counts) / length;
        const double column_rate = column_payoff(pay, counts) / length;
        sum.row_rate += row_rate;
        sum.column_rate += column_rate;
        const int comparison = compare_payoffs(pay, counts);
        if (comparison > 0) ++sum.row_wins;
        if (comparison < 0) ++sum.column_wins;
        if (comparison == 0) ++sum.draws;
        if (pair.row == pair.column) {
          entry_sums[pair.row] += (row_rate + column_rate) / 2;
        } else {
          entry_sums[pair.row] += row_rate;
          entry_sums[pair.column] += column_rate;
        }
      }
      for (size_t e = 0; e < n; ++e) {
        results.repetition_mean(e, k) =
            opponents == 0 ? 0.0f : static_cast<float>(entry_sums[e] / static_cast<double>(opponents));
      }
      if (matches_done != nullptr) matches_done->fetch_add(pairs.size());
    }
  });

  // The pieces' sums, added up in piece order.
  std::vector<double> row_rates(pairs.size()), column_rates(pairs.size());
  for (size_t piece = 0; piece < pieces; ++piece) {
    for (size_t p = 0; p < pairs.size(); ++p) {
      const pair_sums& sum = sums[piece * pairs.size() + p];
      pair_outcome& outcome = results.pair(pairs[p].row, pairs[p].column);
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
    pair_outcome& outcome = results.pair(pairs[p].row, pairs[p].column);
    if (setup.random_length) {
      outcome.row_mean = row_rates[p] / k;
      outcome.column_mean = column_rates[p] / k;
    } else {
      // From the whole counts: the same double however they were played.
      const double rounds = k * static_cast<double>(setup.rounds);
      outcome.row_mean = row_payoff(pay, outcome.counts) / rounds;
      outcome.column_mean = column_payoff(pay, outcome.counts) / rounds;
    }
  }
  return results;
}

}  // namespace dilemma
