#include "evolve/moran.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "console/require.h"
#include "evolve/model_memory.h"
#include "evolve/trajectory_sampling.h"
#include "research/simulation/match.h"
#include "research/simulation/parallel_pieces.h"
#include "research/simulation/seed_mixing.h"
#include "research/simulation/zeroed_array.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

namespace {

// Runs are handed out in pieces of consecutive runs (moran_piece_plan());
// each piece sums its runs' shares in run order, and the pieces are added
// up in piece order, so the sums depend neither on the threads nor on the
// shards.
// steps_done is told about a run's steps in batches of this many, and at
// the run's end.
constexpr uint64_t progress_batch = 4096;

// What run r's draws are made from: the seed and r alone.
uint64_t run_key(uint64_t seed, uint64_t run) {
  return mix(mix(seed ^ 0x6D6F72616Eull) ^ run);  // "moran"
}

// A run's draws of selection, death and mutation: splitmix64.
class event_generator {
 public:
  explicit event_generator(uint64_t seed) : words_(seed) {}

  uint64_t next() { return words_.next(); }

  // Uniform in [0, 1), a multiple of 2^-53.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  // Uniform in [0, n) without bias (Lemire's multiply and reject).
  // REQUIRES: n >= 1.
  uint32_t below(uint32_t n) {
    uint64_t product = (next() >> 32) * n;
    auto low = static_cast<uint32_t>(product);
    if (low < n) {
      const uint32_t threshold = static_cast<uint32_t>(0u - n) % n;  // 2^32 mod n
      while (low < threshold) {
        product = (next() >> 32) * n;
        low = static_cast<uint32_t>(product);
      }
    }
    return static_cast<uint32_t>(product >> 32);
  }

 private:
  splitmix64 words_;
};

// The outcome counts of one pair seen from the other side.
outcome_counts mirror(const outcome_counts& c) { return {c.cc, c.dc, c.cd, c.dd}; }

// One pair's outcome counts as the individual model keeps them, from one
// side: 16 bytes, a match having at most max_match_length rounds.
struct pair_counts {
  uint32_t cc = 0, cd = 0, dc = 0, dd = 0;
};
static_assert(max_match_length <= std::numeric_limits<uint32_t>::max());

pair_counts packed(const outcome_counts& c) {
  return {static_cast<uint32_t>(c.cc), static_cast<uint32_t>(c.cd),
          static_cast<uint32_t>(c.dc), static_cast<uint32_t>(c.dd)};
}

void add(outcome_counts& sum, const pair_counts& c) {
  sum.cc += c.cc;
  sum.cd += c.cd;
  sum.dc += c.dc;
  sum.dd += c.dd;
}

void subtract(outcome_counts& sum, const pair_counts& c) {
  sum.cc -= c.cc;
  sum.cd -= c.cd;
  sum.dc -= c.dc;
  sum.dd -= c.dd;
}

// What every run reads and none writes.
struct moran_plan {
  const moran_setup* setup = nullptr;
  size_t entries = 0;
  uint32_t population = 0;  // N
  bool mutating = false;    // mutation > 0: no fixation, every run to `max_steps`
  bool can_mutate = false;  // mutating, with another entry to mutate to
  bool by_entry = false;    // every pair that can meet is cached
  uint64_t noise_threshold = 0;
  // Entry a's outcome counts against entry b (a's side first) for cached
  // pairs, at a * entries + b.
  // n x n each: zero until written, most never are without caching.
  zeroed_array<outcome_counts> table;
  zeroed_array<char> cached;
};

// One run's shares summed over its states, and its matches.
struct run_tally {
  std::vector<uint64_t> count_sums;  // entry e's count summed over the states
  uint64_t played = 0;
};

// What each thread keeps for itself between runs.
class moran_worker {
 public:
  // `shared_grid` as share_grid_recorder takes it.
  moran_worker(const moran_plan& plan, work_progress* steps_done, moran_sums& sums,
               std::mutex* shared_grid)
      : plan_(plan), steps_done_(steps_done), grid_(sums, plan.setup->max_steps, shared_grid) {}

  // Runs run r; `trajectory`, when not null, receives its counts after
  // the steps that evolve/trajectory_sampling.h keeps.
  moran_run run(uint64_t r, run_tally& tally,
                std::vector<std::vector<uint32_t>>* trajectory) {
    const moran_setup& setup = *plan_.setup;
    key_ = run_key(setup.game.seed, r);
    events_ = event_generator(mix(key_ ^ 0x6576656E7473ull));  // "events"
    counts_.assign(setup.counts.begin(), setup.counts.end());
    tally.count_sums.assign(plan_.entries, 0);
    tally.played = 0;
    tally_ = &tally;
    unreported_ = 0;
    grid_.start();
    recorder_.reset();
    if (trajectory != nullptr) {
      trajectory->clear();
      trajectory->reserve(
          static_cast<size_t>(std::min(setup.max_steps + 1, trajectory_grid_states + 1)));
      recorder_.emplace(*trajectory);
    }
    const moran_run outcome = plan_.by_entry ? run_by_entry() : run_by_individual();
    if (recorder_) recorder_->finish(outcome.steps, counts_);
    grid_.finish(counts_, tally.count_sums);
    if (steps_done_ != nullptr && unreported_ != 0) steps_done_->advance(unreported_);
    return outcome;
  }

 private:
  // The state after `step` steps: counted, recorded, reported.
  void note_state(uint64_t step) {
    for (size_t e = 0; e < plan_.entries; ++e) tally_->count_sums[e] += counts_[e];
    if (recorder_) recorder_->note(step, counts_);
    grid_.note(step, counts_);
  }
  void note_step(uint64_t step) {
    note_state(step);
    // A step takes microseconds to milliseconds: a stop is seen in time.
    check_stop(steps_done_);
    if (steps_done_ != nullptr && ++unreported_ == progress_batch) {
      steps_done_->advance(unreported_);
      unreported_ = 0;
    }
  }

  // The entry that holds all N, or -1.
  int32_t fixed_entry() const {
    for (size_t e = 0; e < plan_.entries; ++e) {
      if (counts_[e] == plan_.population) return static_cast<int32_t>(e);
    }
    return -1;
  }

  // The k-th individual (from 0) when they are listed entry by entry.
  uint32_t entry_of_rank(uint32_t k) const {
    uint32_t e = 0;
    while (k >= counts_[e]) k -= counts_[e++];
    return e;
  }

  // The offspring's entry: the parent's, or with probability `mutation` a
  // uniformly chosen other one.
  uint32_t offspring_of(uint32_t parent) {
    if (!plan_.can_mutate || !(events_.uniform() < plan_.setup->mutation)) return parent;
    const uint32_t other = events_.below(static_cast<uint32_t>(plan_.entries - 1));
    return other < parent ? other : other + 1;
  }

  // --- the counts per entry, when every pair that can meet is cached ---
  //
  // Entry a's individuals all have the outcome counts sums_[a] - C(a, a),
  // where sums_[a] is the sum over entries b of counts_[b] C(a, b) and
  // C(a, b) a's side of the cached match of a and b.

  moran_run run_by_entry() {
    const moran_setup& setup = *plan_.setup;
    const size_t n = plan_.entries;
    const payoff_values& pay = setup.game.payoffs;
    sums_.assign(n, outcome_counts{});
    for (size_t a = 0; a < n; ++a) {
      check_stop(steps_done_);
      for (size_t b = 0; b < n; ++b) {
        if (counts_[b] == 0) continue;
        const outcome_counts& c = plan_.table[a * n + b];
        sums_[a] += outcome_counts{c.cc * counts_[b], c.cd * counts_[b], c.dc * counts_[b],
                                   c.dd * counts_[b]};
      }
    }
    weights_.resize(n);
    moran_run outcome;
    note_state(0);
    if (!plan_.mutating) outcome.fixed = fixed_entry();
    while (outcome.fixed < 0 && outcome.steps < setup.max_steps) {
      double total = 0;
      for (size_t a = 0; a < n; ++a) {
        double weight = 0;
        if (counts_[a] != 0) {
          const outcome_counts& self = plan_.table[a * n + a];
          const outcome_counts& s = sums_[a];
          weight = static_cast<double>(counts_[a]) *
                   row_payoff(pay, {s.cc - self.cc, s.cd - self.cd, s.dc - self.dc,
                                    s.dd - self.dd});
        }
        weights_[a] = weight;
        total += weight;
      }
      const uint32_t parent = total > 0 ? weighted_choice(total)
                                        : entry_of_rank(events_.below(plan_.population));
      const uint32_t dead = entry_of_rank(events_.below(plan_.population));
      const uint32_t born = offspring_of(parent);
      if (born != dead) {
        ++counts_[born];
        --counts_[dead];
        for (size_t a = 0; a < n; ++a) {
          sums_[a] += plan_.table[a * n + born];
          const outcome_counts& gone = plan_.table[a * n + dead];
          sums_[a].cc -= gone.cc;
          sums_[a].cd -= gone.cd;
          sums_[a].dc -= gone.dc;
          sums_[a].dd -= gone.dd;
        }
      }
      ++outcome.steps;
      note_step(outcome.steps);
      if (!plan_.mutating && counts_[born] == plan_.population) {
        outcome.fixed = static_cast<int32_t>(born);
      }
    }
    return outcome;
  }

  // The index chosen with probability weights_[i] / total.
  // REQUIRES: total > 0 is the sum of weights_ in index order.
  uint32_t weighted_choice(double total) {
    const double x = events_.uniform() * total;
    double cumulative = 0;
    size_t last_positive = 0;
    for (size_t i = 0; i < weights_.size(); ++i) {
      if (weights_[i] <= 0) continue;
      cumulative += weights_[i];
      last_positive = i;
      if (x < cumulative) return static_cast<uint32_t>(i);
    }
    // x rounded up to the total itself.
    return static_cast<uint32_t>(last_positive);
  }

  // --- every individual ---

  // The outcome counts of the match of the individual at `first` (entry a,
  // player 1) and the one at `second` (entry b), at `step`: a's side first.
  outcome_counts meet(uint32_t a, uint32_t b, uint32_t first, uint32_t second, uint64_t step) {
    const size_t n = plan_.entries;
    if (plan_.cached[a * n + b]) return plan_.table[a * n + b];
    const run_setup& game = plan_.setup->game;
    match_conditions conditions;
    conditions.rounds = game.rounds;
    conditions.seed_word = match_seed_word(key_, first, second, step);
    if (plan_.noise_threshold != 0 || game.random_length) {
      const uint64_t noise_seed = match_noise_seed(key_, first, second, step);
      conditions.noise_threshold = plan_.noise_threshold;
      conditions.noise_seed = noise_seed;
      if (game.random_length) {
        conditions.rounds = repetition_length(game, mix(noise_seed ^ 0x6C656E677468ull));  // "length"
      }
    }
    ++tally_->played;
    return player_.play(game.entries[a], game.entries[b], conditions).counts;
  }

  moran_run run_by_individual() {
    const moran_setup& setup = *plan_.setup;
    const uint32_t n = plan_.population;
    const auto size = static_cast<size_t>(n);
    if (size > std::numeric_limits<size_t>::max() / sizeof(pair_counts) / size) {
      throw std::bad_alloc();
    }
    entry_.clear();
    for (size_t e = 0; e < plan_.entries; ++e) {
      entry_.insert(entry_.end(), counts_[e], static_cast<uint32_t>(e));
    }
    // Filled below, row by row, where a stop is seen.
    if (pairs_.size() != size * size) pairs_ = zeroed_array<pair_counts>(size * size);
    individual_sums_.assign(size, outcome_counts{});
    weights_.resize(size);
    for (uint32_t i = 0; i < n; ++i) {
      check_stop(steps_done_);
      for (uint32_t j = i + 1; j < n; ++j) {
        const outcome_counts c = meet(entry_[i], entry_[j], i, j, 0);
        pairs_[i * size + j] = packed(c);
        pairs_[j * size + i] = packed(mirror(c));
        individual_sums_[i] += c;
        individual_sums_[j] += mirror(c);
      }
    }
    double total = update_fitness();

    moran_run outcome;
    note_state(0);
    if (!plan_.mutating) outcome.fixed = fixed_entry();
    while (outcome.fixed < 0 && outcome.steps < setup.max_steps) {
      const uint32_t parent = total > 0 ? weighted_choice(total) : events_.below(n);
      const uint32_t dead = events_.below(n);
      const uint32_t born = offspring_of(entry_[parent]);
      ++outcome.steps;
      --counts_[entry_[dead]];
      ++counts_[born];
      entry_[dead] = born;
      // The newborn meets everyone else, as player 1.
      outcome_counts newborn;
      pair_counts* const row = pairs_.data() + dead * size;
      for (uint32_t j = 0; j < n; ++j) {
        if (j == dead) continue;
        const outcome_counts c = meet(born, entry_[j], dead, j, outcome.steps);
        const pair_counts seen = packed(mirror(c));
        outcome_counts& other = individual_sums_[j];
        subtract(other, pairs_[j * size + dead]);
        add(other, seen);
        pairs_[j * size + dead] = seen;
        row[j] = packed(c);
        newborn += c;
      }
      individual_sums_[dead] = newborn;
      total = update_fitness();
      note_step(outcome.steps);
      if (!plan_.mutating && counts_[born] == n) outcome.fixed = static_cast<int32_t>(born);
    }
    return outcome;
  }

  // Every individual's fitness from its outcome counts; returns their sum
  // in index order.
  double update_fitness() {
    const payoff_values& pay = plan_.setup->game.payoffs;
    double total = 0;
    for (size_t i = 0; i < weights_.size(); ++i) {
      weights_[i] = row_payoff(pay, individual_sums_[i]);
      total += weights_[i];
    }
    return total;
  }

  const moran_plan& plan_;
  work_progress* steps_done_;
  match_player player_;
  uint64_t key_ = 0;
  event_generator events_{0};
  std::vector<uint32_t> counts_;      // per entry
  std::vector<double> weights_;       // per entry or per individual
  std::vector<outcome_counts> sums_;  // per entry
  std::vector<uint32_t> entry_;       // per individual
  std::vector<outcome_counts> individual_sums_;
  zeroed_array<pair_counts> pairs_;  // i's side of its match with j at i * N + j
  run_tally* tally_ = nullptr;
  share_grid_recorder grid_;  // into this thread's sums or the part's
  std::optional<trajectory_recorder> recorder_;  // run 0's, while it runs
  uint64_t unreported_ = 0;
};

// Whether pairs of deterministic entries are played once, before the runs.
bool caches_pairs(const run_setup& game) {
  return game.cache_deterministic_pairs && game.noise == 0 && !game.random_length;
}

// The plan of every run, with the cached pairs played; ends with
// work_stopped once `stop`, when not null, asks for it.
void make_plan(const moran_setup& setup, moran_plan& plan, const work_progress* stop) {
  const run_setup& game = setup.game;
  const size_t n = game.entries.size();
  uint64_t population = 0;
  for (uint32_t count : setup.counts) population += count;
  plan.setup = &setup;
  plan.entries = n;
  plan.population = static_cast<uint32_t>(population);
  plan.mutating = setup.mutation > 0;
  plan.can_mutate = plan.mutating && n >= 2;
  plan.noise_threshold = noise_threshold(game.noise);

  // The cached pairs, played once each, the lower entry as player 1.
  const bool cacheable = caches_pairs(game);
  plan.table = zeroed_array<outcome_counts>(n * n);
  plan.cached = zeroed_array<char>(n * n);
  plan.by_entry = cacheable;
  match_player player;
  for (size_t a = 0; a < n; ++a) {
    check_stop(stop);
    const bool appears = setup.counts[a] > 0 || plan.mutating;
    const bool deterministic = cacheable && is_deterministic(game.entries[a]);
    if (appears && !deterministic) plan.by_entry = false;
    if (!deterministic) continue;
    for (size_t b = a; b < n; ++b) {
      if (!is_deterministic(game.entries[b])) continue;
      check_stop(stop);
      match_conditions conditions;
      conditions.rounds = game.rounds;
      conditions.seed_word = match_seed_word(game.seed, static_cast<uint32_t>(a),
                                             static_cast<uint32_t>(b), 0);
      const outcome_counts c = player.play(game.entries[a], game.entries[b], conditions).counts;
      plan.table[a * n + b] = c;
      plan.table[b * n + a] = mirror(c);
      plan.cached[a * n + b] = plan.cached[b * n + a] = 1;
    }
  }
}

}  // namespace

bool moran_follows_entries(const run_setup& game, const std::vector<uint32_t>& counts,
                           double mutation) {
  if (!caches_pairs(game)) return false;
  const bool mutating = mutation > 0;
  for (size_t a = 0; a < game.entries.size(); ++a) {
    const bool appears = counts[a] > 0 || mutating;
    if (appears && !is_deterministic(game.entries[a])) return false;
  }
  return true;
}

uint64_t moran_threads(const moran_setup& setup, shard_position shard) {
  const moran_pieces pieces = moran_piece_plan(setup);
  const uint64_t piece_count = pieces.pieces_in(shard_runs(setup, shard));
  return std::max<uint64_t>(1, std::min<uint64_t>(setup.game.jobs, piece_count));
}

moran_pieces moran_piece_plan(const moran_setup& setup) {
  moran_pieces pieces;
  pieces.runs = setup.runs;
  const uint64_t piece_limit = std::min<uint64_t>(max_moran_pieces, setup.runs);
  pieces.runs_per_piece = (setup.runs + piece_limit - 1) / piece_limit;
  pieces.count = (setup.runs + pieces.runs_per_piece - 1) / pieces.runs_per_piece;
  return pieces;
}

run_range shard_runs(const moran_setup& setup, shard_position shard) {
  const moran_pieces pieces = moran_piece_plan(setup);
  // The first piece that starts at or after floor(runs * k / count).
  auto boundary = [&](uint64_t k) -> uint64_t {
    if (k >= shard.count) return setup.runs;
    const uint64_t target =
        setup.runs / shard.count * k + setup.runs % shard.count * k / shard.count;
    const uint64_t piece = (target + pieces.runs_per_piece - 1) / pieces.runs_per_piece;
    return std::min(setup.runs, piece * pieces.runs_per_piece);
  };
  return {boundary(shard.index), boundary(shard.index + 1)};
}

uint64_t cached_match_count(const moran_setup& setup) {
  if (!caches_pairs(setup.game)) return 0;
  uint64_t deterministic = 0;
  for (const strategy_spec& entry : setup.game.entries) deterministic += is_deterministic(entry);
  return deterministic * (deterministic + 1) / 2;
}

moran_part run_moran_part(const moran_setup& setup, shard_position shard,
                          work_progress* steps_done) {
  const run_setup& game = setup.game;
  const size_t n = game.entries.size();
  DILEMMA_REQUIRE(setup.counts.size() == n);
  uint64_t population = 0;
  for (uint32_t count : setup.counts) population += count;
  DILEMMA_REQUIRE(population >= 2 && population <= std::numeric_limits<uint32_t>::max());
  DILEMMA_REQUIRE(game.payoffs.reward >= 0 && game.payoffs.sucker >= 0 &&
                  game.payoffs.temptation >= 0 && game.payoffs.punishment >= 0);
  DILEMMA_REQUIRE(setup.mutation >= 0 && setup.mutation <= 1);
  DILEMMA_REQUIRE(setup.max_steps >= 1 && setup.runs >= 1);
  DILEMMA_REQUIRE(shard.index < shard.count);
  require_memory(moran_tables(setup, shard));

  moran_part part;
  part.range = shard_runs(setup, shard);
  const moran_pieces pieces = moran_piece_plan(setup);
  const uint64_t first_piece = pieces.first_piece(part.range);
  const auto piece_count = static_cast<size_t>(pieces.pieces_in(part.range));
  part.runs.resize(static_cast<size_t>(part.range.size()));
  part.piece_count_sums.resize(piece_count * n);
  const auto grid_points = static_cast<size_t>(share_grid_points(setup.max_steps));
  part.sums.resize(grid_points, n);
  if (piece_count == 0) return part;

  moran_plan plan;
  make_plan(setup, plan, steps_done);
  std::vector<uint64_t> piece_played(piece_count);
  // Small grids: each thread sums into its own, whole numbers added up in
  // any order. Large ones, or one thread: every thread into the part's.
  const uint64_t threads = moran_threads(setup, shard);
  const bool own_grids = share_grid_per_thread(grid_points, n, threads);
  std::deque<moran_sums> thread_sums;
  std::mutex thread_sums_lock;
  const auto make_worker = [&] {
    if (!own_grids) {
      return moran_worker(plan, steps_done, part.sums, threads > 1 ? &thread_sums_lock : nullptr);
    }
    const std::lock_guard<std::mutex> guard(thread_sums_lock);
    thread_sums.emplace_back().resize(grid_points, n);
    return moran_worker(plan, steps_done, thread_sums.back(), nullptr);
  };
  run_pieces(piece_count, game.jobs, make_worker,
             [&](size_t piece, moran_worker& worker) {
               run_tally tally;
               const run_range runs = pieces.runs_of(first_piece + piece);
               for (uint64_t r = runs.first; r < runs.end; ++r) {
                 part.runs[static_cast<size_t>(r - part.range.first)] =
                     worker.run(r, tally, r == 0 ? &part.trajectory : nullptr);
                 for (size_t e = 0; e < n; ++e) {
                   part.piece_count_sums[piece * n + e] += static_cast<double>(tally.count_sums[e]);
                 }
                 piece_played[piece] += tally.played;
               }
             });
  for (const uint64_t played : piece_played) part.matches_played += played;
  for (const moran_sums& sums : thread_sums) part.sums.add(sums);
  return part;
}

moran_combiner::moran_combiner(const moran_setup& setup)
    : pieces_(moran_piece_plan(setup)),
      entries_(setup.game.entries.size()),
      population_(0),
      cached_matches_(cached_match_count(setup)) {
  for (const uint32_t count : setup.counts) population_ += count;
}

void moran_combiner::add(moran_part part) { parts_.push_back(std::move(part)); }

moran_results moran_combiner::finish() {
  std::sort(parts_.begin(), parts_.end(), [](const moran_part& a, const moran_part& b) {
    return a.range.first < b.range.first;
  });
  const size_t n = entries_;
  moran_results results;
  results.matches_played = cached_matches_;
  std::vector<double> sums(n);
  double states = 0;
  for (moran_part& part : parts_) {
    const uint64_t first_piece = pieces_.first_piece(part.range);
    const uint64_t piece_count = pieces_.pieces_in(part.range);
    for (uint64_t piece = 0; piece < piece_count; ++piece) {
      for (size_t e = 0; e < n; ++e) sums[e] += part.piece_count_sums[piece * n + e];
      // A run of s steps has s + 1 states, the start included.
      const run_range runs = pieces_.runs_of(first_piece + piece);
      uint64_t piece_states = 0;
      for (uint64_t r = runs.first; r < runs.end; ++r) {
        piece_states += part.runs[static_cast<size_t>(r - part.range.first)].steps + 1;
      }
      states += static_cast<double>(piece_states);
    }
    // The single run's one part hands its runs over whole.
    if (results.runs.empty()) {
      results.runs = std::move(part.runs);
      results.runs.reserve(static_cast<size_t>(pieces_.runs));
    } else {
      results.runs.insert(results.runs.end(), part.runs.begin(), part.runs.end());
    }
    results.matches_played += part.matches_played;
    // The first part's grid becomes the results': one copy the less.
    if (results.sums.counts.empty() && results.sums.run_squares.empty()) {
      results.sums = std::move(part.sums);
    } else {
      results.sums.add(part.sums);
    }
    if (part.range.holds(0)) results.trajectory = std::move(part.trajectory);
    part = moran_part{};
  }
  results.mean_shares.resize(n);
  for (size_t e = 0; e < n; ++e) {
    results.mean_shares[e] = sums[e] / (states * static_cast<double>(population_));
  }
  return results;
}

moran_results run_moran(const moran_setup& setup, work_progress* steps_done) {
  moran_combiner combiner(setup);
  combiner.add(run_moran_part(setup, {0, 1}, steps_done));
  return combiner.finish();
}

}  // namespace dilemma
