/*
 * Plays the spatial model from a setup to its results. run_spatial() checks the memory, makes the
 * payoff table once, then plays the runs as separate pieces that only read that table. Each piece
 * builds a lattice_run, which places the start, updates the grid generation by generation and
 * gathers the shares of the last half. Every run owns its grid, its random draws and its moments,
 * so runs share no changing state but the progress counter; the first one alone also fills the
 * trajectory and calls the observer.
 */
#include "evolve/spatial.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "evolve/lattice_starts.h"
#include "evolve/model_memory.h"
#include "evolve/trajectory_sampling.h"
#include "research/simulation/mean_payoffs.h"
#include "research/simulation/parallel_pieces.h"
#include "research/simulation/round_robin.h"
#include "research/simulation/seed_mixing.h"
#include "research/statistics/running_moments.h"

namespace dilemma {

namespace {

// What run r's draws are made from: the seed and r alone.
uint64_t run_key(uint64_t seed, uint64_t run) {
  // The inner mix keeps seed and run apart: with a plain seed ^ run, seed 1 with run 0 and seed 0
  // with run 1 would draw the same numbers.
  return mix(mix(seed ^ 0x7370617469616Cull) ^ run);  // "spatial"
}

run_setup round_robin_of(const run_setup& game) {
  run_setup setup = game;
  setup.self_play = true;  // a cell may meet its own kind
  return setup;
}

// The cells of each entry, as the trajectory keeps them (at most 4096^2).
void read_counts(const lattice& grid, std::vector<uint32_t>& counts) {
  // The size of `counts` sets how many entries are read, so the grid must keep at least that many;
  // 4096^2 = 16777216 fits 32 bits.
  const std::vector<uint64_t>& kept = grid.counts();
  for (size_t e = 0; e < counts.size(); ++e) counts[e] = static_cast<uint32_t>(kept[e]);
}

// The mean and SD of each entry's share over the generations it is given,
// one at a time (the SD of those generations, divided by their number).
class share_moments {
 public:
  explicit share_moments(size_t entries) : moments_(entries) {}

  void add(const std::vector<uint32_t>& counts, double cells) {
    for (size_t e = 0; e < counts.size(); ++e) moments_[e].add(counts[e] / cells);
  }

  spatial_run result() const {
    spatial_run run;
    for (const running_moments& share : moments_) {
      run.mean_share.push_back(share.mean());
      // Rounding could leave a tiny negative sum, whose root would be NaN; the max turns it into
      // 0.
      run.sd_share.push_back(
          std::sqrt(std::max(0.0, share.squares() / static_cast<double>(share.count()))));
    }
    return run;
  }

 private:
  std::vector<running_moments> moments_;
};

// One run: the lattice from its start through every generation.
class lattice_run {
 public:
  lattice_run(const spatial_setup& setup, const pair_payoffs& payoffs, uint64_t run,
              const work_progress* stop)
      : setup_(setup),
        payoffs_(payoffs),
        grid_(setup.lattice.size, setup.lattice.hood, setup.lattice.edge, setup.lattice.self),
        draws_(run_key(setup.game.seed, run)),
        counts_(setup.counts.size(), 0),
        moments_(setup.counts.size()) {
    grid_.cover_entries(static_cast<uint32_t>(counts_.size()));
    if (setup.lattice.start == spatial_start::centre) {
      place_centre(grid_);
    } else {
      // The start takes its draws from the same generator that step_fermi() goes on with, so
      // changing how many are used here changes every later fermi update of the run.
      fill_random(grid_, setup.counts, draws_, stop);
    }
    read_counts(grid_, counts_);
  }

  // Plays every generation; `trajectory` and `observe` are run 1's.
  spatial_run play(std::vector<std::vector<uint32_t>>* trajectory, uint64_t every,
                   const lattice_observer* observe, work_progress* done) {
    const uint64_t generations = setup_.generations;
    const double cells = static_cast<double>(grid_.cells().size());
    std::optional<trajectory_recorder> recorder;
    if (trajectory != nullptr) recorder.emplace(*trajectory);
    if (recorder) recorder->note(0, counts_);
    if (observe != nullptr) (*observe)(0, {}, grid_.cells());
    std::vector<uint16_t> before;
    // Once one entry holds every cell, no later generation can differ.
    bool absorbed = false;
    for (uint64_t t = 1; t <= generations; ++t) {
      // The last generation is pictured even off the stride: with 10 generations and every = 4,
      // the observer sees 0, 4, 8 and 10. `every` must not be 0 when there is an observer.
      const bool pictured = observe != nullptr && (t % every == 0 || t == generations);
      // Copied before step() changes the grid. Once absorbed, the grid stays put and the observer
      // gets two equal pictures.
      if (pictured) before.assign(grid_.cells().begin(), grid_.cells().end());
      // Only the update is skipped after absorption. The trajectory, the moments, the observer and
      // the progress still get every generation, so means cover the whole last half and the work
      // adds up to spatial_work().
      if (!absorbed) {
        step(done);
        read_counts(grid_, counts_);
        absorbed = one_entry_left();
      }
      if (recorder) recorder->note(t, counts_);
      if (t >= last_half_start(generations)) moments_.add(counts_, cells);
      if (pictured) (*observe)(t, before, grid_.cells());
      if (done != nullptr) done->advance(1);
    }
    if (recorder) recorder->finish(generations, counts_);
    return moments_.result();
  }

 private:
  void step(const work_progress* stop) {
    if (setup_.lattice.update == spatial_update::best) {
      grid_.step_best(payoffs_, stop);
    } else {
      grid_.step_fermi(payoffs_, setup_.lattice.k, draws_, stop);
    }
  }

  bool one_entry_left() const {
    // The counts add up to the number of cells, so an entry that reaches it has left none to the
    // others.
    const auto cells = static_cast<uint32_t>(grid_.cells().size());
    return std::find(counts_.begin(), counts_.end(), cells) != counts_.end();
  }

  // Both are held by reference, so the setup and the payoff table must outlive the run.
  const spatial_setup& setup_;
  const pair_payoffs& payoffs_;
  lattice grid_;
  splitmix64 draws_;
  std::vector<uint32_t> counts_;
  share_moments moments_;
};

}  // namespace

bool plays_pure_strategies(const std::vector<strategy_spec>& entries) {
  const strategy_spec allc = parse_strategy_spec("allc");
  const strategy_spec alld = parse_strategy_spec("alld");
  return std::all_of(entries.begin(), entries.end(), [&](const strategy_spec& entry) {
    return same_entry(entry, allc) || same_entry(entry, alld);
  });
}

pair_payoffs spatial_payoffs(const run_setup& game, work_progress* done) {
  const size_t n = game.entries.size();
  pair_payoffs table{static_cast<uint32_t>(n), std::vector<double>(n * n)};
  // No match is played and `done` does not move on this path; spatial_work() makes the same test
  // to count 0 matches.
  if (plays_pure_strategies(game.entries)) {
    const strategy_spec allc = parse_strategy_spec("allc");
    const payoff_values& v = game.payoffs;
    // The chance that each entry's move comes out as cooperation.
    std::vector<double> cooperates(n);
    for (size_t e = 0; e < n; ++e) {
      cooperates[e] = same_entry(game.entries[e], allc) ? 1 - game.noise : game.noise;
    }
    for (size_t a = 0; a < n; ++a) {
      for (size_t b = 0; b < n; ++b) {
        const double x = cooperates[a];
        const double y = cooperates[b];
        // The payoff to a against b, weighted by the four outcomes. With noise 0.1, allc against
        // alld has x = 0.9 and y = 0.1, so the weights of R, S, T and P are 0.09, 0.81, 0.01 and
        // 0.09.
        table.means[a * n + b] = x * y * v.reward + x * (1 - y) * v.sucker +
                                 (1 - x) * y * v.temptation + (1 - x) * (1 - y) * v.punishment;
      }
    }
    return table;
  }
  const payoff_matrix matrix = mean_payoff_matrix(play_round_robin(round_robin_of(game), done));
  for (size_t a = 0; a < n; ++a) {
    for (size_t b = 0; b < n; ++b) table.means[a * n + b] = matrix[a][b];
  }
  return table;
}

uint64_t spatial_work(const spatial_setup& setup) {
  const uint64_t matches =
      plays_pure_strategies(setup.game.entries) ? 0 : match_count(round_robin_of(setup.game));
  return matches + setup.generations * setup.runs;
}

spatial_results run_spatial(const spatial_setup& setup, uint64_t every,
                            const lattice_observer& observe, work_progress* done) {
  // Comes first, so that a setup too large is refused before the matches are played.
  require_memory(spatial_tables(setup));
  spatial_results results;
  results.payoffs = spatial_payoffs(setup.game, done);
  // Sized before the pieces start: each writes its own slot, and the vector never moves under
  // them.
  results.runs.resize(setup.runs);
  run_pieces(
      setup.runs, setup.game.jobs, [] { return 0; },
      [&](size_t run, int) {
        lattice_run played(setup, results.payoffs, run, done);
        // Index 0 is the run the reports call run 1. As no other piece gets the trajectory or the
        // observer, neither needs a lock; an empty observer is passed as null.
        const bool first = run == 0;
        results.runs[run] = played.play(first ? &results.trajectory : nullptr, every,
                                        first && observe ? &observe : nullptr, done);
      });
  return results;
}

}  // namespace dilemma
