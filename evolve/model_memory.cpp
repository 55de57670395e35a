/*
 * Estimates memory by arithmetic on a setup, without making any of the tables it describes. Each
 * model's function returns a list of named sizes, scaled by the threads or runs that hold a copy
 * at the same time. For the Moran process the piece plan, thread count and grid choice come from
 * the same functions run_moran_part() calls, so the estimate follows its decisions. A change to
 * what a run allocates needs the matching change here.
 */
#include "evolve/model_memory.h"

#include <algorithm>
#include <string>

#include "evolve/ecology_runs.h"
#include "evolve/share_grid.h"
#include "evolve/trajectory_sampling.h"
#include "research/simulation/round_robin_memory.h"
#include "research/statistics/running_moments.h"

namespace dilemma {

namespace {

std::string square_text(uint64_t count, const char* things) {
  return std::to_string(count) + " x " + std::to_string(count) + " " + things;
}

// `table` once for each of `copies` threads or runs (`of` says which).
memory_table each_of(memory_table table, uint64_t copies, const char* of) {
  if (copies <= 1) return table;
  table.name += " (one for each of " + std::to_string(copies) + " " + of + ")";
  table.bytes = bytes_times(table.bytes, copies);
  return table;
}

// Run 1's trajectory of `rows` rows of counts of `entries` entries, each
// a vector of its own.
memory_table trajectory_table(uint64_t rows, uint64_t entries) {
  // Each row costs its counts and the vector object itself: where a vector takes 24 bytes, 10 rows
  // of 3 entries come to 10 x (12 + 24) = 360 bytes.
  return {"run 1's trajectory of " + count_text(rows, "row", "rows") + " x " +
              count_text(entries, "entry", "entries"),
          bytes_times(rows, bytes_plus(bytes_times(entries, sizeof(uint32_t)),
                                       sizeof(std::vector<uint32_t>)))};
}

// The matrix of mean payoffs, a vector per row.
memory_table payoff_matrix_table(uint64_t entries) {
  return {"the payoff matrix of " + square_text(entries, "entries"),
          bytes_times(entries, bytes_plus(bytes_times(entries, sizeof(double)),
                                          sizeof(std::vector<double>)))};
}

void append(std::vector<memory_table>& tables, const std::vector<memory_table>& more,
            uint64_t copies = 1, const char* of = "") {
  for (const memory_table& table : more) tables.push_back(each_of(table, copies, of));
}

}  // namespace

uint64_t fewest_moran_steps(const std::vector<uint32_t>& counts, double mutation,
                            uint64_t max_steps) {
  // With mutation a run does not stop at fixation, so it takes every step.
  if (mutation > 0) return max_steps;
  uint64_t population = 0, largest = 0;
  for (const uint32_t count : counts) {
    population += count;
    largest = std::max<uint64_t>(largest, count);
  }
  // A step adds at most one individual to an entry: counts 3, 5, 2 need at least 10 - 5 = 5 steps,
  // or 3 if max_steps is 3. A population that starts fixed gives 0.
  return std::min(max_steps, population - largest);
}

namespace {

// A Moran process as its tables see it: the game (entries, rules, jobs) by
// reference, wherever it is kept.
struct moran_view {
  // The view must not outlive the setup or options it refers to. Both callers build it inside the
  // call that uses it.
  const run_setup& game;
  const std::vector<uint32_t>& counts;
  double mutation;
  uint64_t max_steps;
  uint64_t runs;
};

std::vector<memory_table> moran_tables_of(const moran_view& view, shard_position shard) {
  const uint64_t n = view.game.entries.size();
  uint64_t population = 0;
  for (const uint32_t count : view.counts) population += count;
  // The pieces and threads depend on the runs and the jobs alone.
  moran_setup runs_and_jobs;
  runs_and_jobs.runs = view.runs;
  runs_and_jobs.game.jobs = view.game.jobs;
  const run_range runs = shard_runs(runs_and_jobs, shard);
  const uint64_t pieces = moran_piece_plan(runs_and_jobs).pieces_in(runs);
  const uint64_t threads = moran_threads(runs_and_jobs, shard);
  const uint64_t points = share_grid_points(view.max_steps);
  const std::string entries = count_text(n, "entry", "entries");

  std::vector<memory_table> tables;
  tables.push_back({"the table of outcomes of " + count_text(runs.size(), "run", "runs"),
                    bytes_times(runs.size(), sizeof(moran_run))});
  tables.push_back({"the table of count sums of " + count_text(pieces, "piece", "pieces") +
                        " of runs x " + entries,
                    bytes_times(pieces, n, sizeof(double))});
  const memory_table grid{"the share grid of " + count_text(points, "point", "points") + " x " +
                              entries,
                          moran_sums_bytes(points, n)};
  // The same test as in run_moran_part(). Separate grids are added into the part's own at the end,
  // so 4 threads need 5 grids; otherwise all threads share one.
  if (share_grid_per_thread(points, n, threads)) {
    tables.push_back({grid.name + " (one for each of " + std::to_string(threads) +
                          " threads and one for their sum)",
                      bytes_times(grid.bytes, threads + 1)});
  } else {
    tables.push_back(grid);
  }
  // A shard without pieces gets its result tables but returns before the matches are planned, so
  // nothing below is made for it.
  if (pieces == 0) return tables;
  // The extra byte is the flag beside each pair that tells whether its match is cached.
  tables.push_back({"the table of matches of " + square_text(n, "entries"),
                    bytes_times(n, n, sizeof(outcome_counts) + 1)});
  // When runs follow the counts per entry, no table of individuals is made. Otherwise it grows
  // with the square of the population: 1000 individuals take 1000 x 1000 x 16 = 16000000 bytes in
  // each thread.
  if (!moran_follows_entries(view.game, view.counts, view.mutation)) {
    // Each individual's outcome counts against each other: 4 counts of 32 bits.
    tables.push_back(each_of({"the table of matches of " + square_text(population, "individuals"),
                              bytes_times(population, population, 4 * sizeof(uint32_t))},
                             threads, "threads"));
  }
  // Only run 0 records a trajectory, so only the shard that holds it pays for one.
  if (runs.holds(0)) {
    // The fewest steps and not max_steps, so that a run which may fix early is not charged for
    // rows it might never keep.
    const uint64_t steps = fewest_moran_steps(view.counts, view.mutation, view.max_steps);
    tables.push_back(trajectory_table(trajectory_rows(steps), n));
  }
  return tables;
}

}  // namespace

std::vector<memory_table> moran_tables(const moran_setup& setup, shard_position shard) {
  return moran_tables_of({setup.game, setup.counts, setup.mutation, setup.max_steps, setup.runs},
                         shard);
}

std::vector<memory_table> moran_tables(const evolve_options& options) {
  // As moran_setup_of() (evolve/evolution.h) makes the setup.
  return moran_tables_of({options.common.setup, options.counts, options.mutation,
                          options.generations, options.runs},
                         {0, 1});
}

uint64_t ecology_runs_at_once(const run_setup& game, uint64_t runs) {
  // Never 0, even with 0 jobs or 0 runs: 8 jobs and 3 runs give 3, 0 jobs and 3 runs give 1.
  return std::max<uint64_t>(1, std::min<uint64_t>(std::max(1u, game.jobs), runs));
}

std::vector<memory_table> ecology_tables(const run_setup& game, uint64_t generations,
                                         uint64_t runs) {
  const uint64_t n = game.entries.size();
  const uint64_t at_once = ecology_runs_at_once(game, runs);
  std::vector<memory_table> tables;
  // Each run going on at the same time has its own round robin and payoff matrix, so these are
  // gathered first and then multiplied together.
  std::vector<memory_table> each_run = round_robin_tables(game);
  each_run.push_back(payoff_matrix_table(n));
  append(tables, each_run, at_once, "runs at once");
  if (runs > 1) {
    // One more than the whole strides: 1000 generations at a stride of 10 count as 101.
    const uint64_t times = generations / ecology_band_stride(generations) + 1;
    // The moments over the runs, and each running run's samples.
    tables.push_back({"the band of " + count_text(times, "generation", "generations") + " x " +
                          count_text(n, "entry", "entries"),
                      bytes_plus(bytes_times(times, n, sizeof(running_moments)),
                                 bytes_times(at_once, times, n * sizeof(double)))});
  }
  return tables;
}

std::vector<memory_table> spatial_tables(const spatial_setup& setup) {
  const uint64_t n = setup.game.entries.size();
  const uint64_t side = setup.lattice.size;
  const uint64_t threads =
      std::max<uint64_t>(1, std::min<uint64_t>(setup.game.jobs, setup.runs));
  std::vector<memory_table> tables;
  // Pure strategies are charged no round robin and no matrix of means, only the payoff table
  // below.
  if (!plays_pure_strategies(setup.game.entries)) {
    run_setup game = setup.game;
    // Cells can meet neighbours of their own entry, so the diagonal is needed as well. The flag is
    // set on a copy because the setup is const.
    game.self_play = true;
    append(tables, round_robin_tables(game));
    tables.push_back(payoff_matrix_table(n));
  }
  tables.push_back({"the payoff table of " + square_text(n, "entries"),
                    bytes_times(n, n, sizeof(double))});
  tables.push_back(each_of({"the lattice of " + square_text(side, "cells"),
                            bytes_times(side, side, sizeof(uint16_t))},
                           threads, "threads"));
  // Counted from all the generations, with no allowance for a lattice that settles early, and once
  // only, since just run 1 keeps a trajectory.
  tables.push_back(trajectory_table(trajectory_rows(setup.generations), n));
  tables.push_back({"the table of shares of " + count_text(setup.runs, "run", "runs") + " x " +
                        count_text(n, "entry", "entries"),
                    bytes_times(setup.runs, n, 2 * sizeof(double))});
  return tables;
}

}  // namespace dilemma
