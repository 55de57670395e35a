/*
 * Builds Python values from a run's settings and results: a dict of settings, the ranking's
 * columns, the matrix of mean payoffs and the columns of ordered pairs. The functions share no
 * state. The ranking is gathered in C++ vectors and then copied, while the matrix and the pairs,
 * which grow with the square of the entries, are written straight into numpy memory with the
 * interpreter's lock released. That needs a fixed order: arrays and pointers are made while the
 * lock is held, and dicts are filled once it is held again.
 */
#include "python/tournament_tables.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "python/numpy_arrays.h"
#include "research/simulation/mean_payoffs.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

using pybind11::ssize_t;

}  // namespace

pybind11::dict tournament_settings(const run_setup& setup) {
  pybind11::list entries;
  for (const strategy_spec& entry : setup.entries) entries.append(entry.spelling);
  pybind11::dict settings;
  settings["entries"] = entries;
  // A document holds the one of rounds and continuation that was set.
  if (setup.random_length) {
    // Both keys are set in either case, so a reader tests for None and not for a missing key.
    settings["rounds"] = pybind11::none();
    settings["continuation"] = setup.continuation;
  } else {
    settings["rounds"] = setup.rounds;
    settings["continuation"] = pybind11::none();
  }
  settings["noise"] = setup.noise;
  settings["payoffs"] = pybind11::make_tuple(setup.payoffs.reward, setup.payoffs.sucker,
                                             setup.payoffs.temptation,
                                             setup.payoffs.punishment);
  settings["repetitions"] = setup.repetitions;
  settings["self_play"] = setup.self_play;
  settings["seed"] = setup.seed;
  return settings;
}

pybind11::dict ranking_columns(const run_setup& setup, const round_robin_results& results) {
  const std::vector<standing> table = rank_entries(setup, results);
  const size_t n = table.size();
  // Parallel columns: index k is the same standing in each.
  std::vector<int64_t> rank(n), entry(n), wins(n), draws(n), losses(n);
  std::vector<double> mean(n), ci_low(n), ci_high(n), median(n), sd(n), cooperation(n);
  for (size_t k = 0; k < n; ++k) {
    const standing& s = table[k];
    // The rank is the place in the table counted from 1, so entries with equal means still get
    // different ranks.
    rank[k] = static_cast<int64_t>(k + 1);
    entry[k] = static_cast<int64_t>(s.entry);
    mean[k] = s.mean;
    ci_low[k] = s.interval_95.low;
    ci_high[k] = s.interval_95.high;
    median[k] = s.median;
    sd[k] = s.sd;
    cooperation[k] = s.cooperation;
    wins[k] = static_cast<int64_t>(s.wins);
    draws[k] = static_cast<int64_t>(s.draws);
    losses[k] = static_cast<int64_t>(s.losses);
  }
  pybind11::dict columns;
  columns["rank"] = array_of<int64_t>(rank);
  columns["entry"] = array_of<int64_t>(entry);
  columns["mean"] = array_of<double>(mean);
  columns["ci_low"] = array_of<double>(ci_low);
  columns["ci_high"] = array_of<double>(ci_high);
  columns["median"] = array_of<double>(median);
  columns["sd"] = array_of<double>(sd);
  columns["cooperation"] = array_of<double>(cooperation);
  columns["wins"] = array_of<int64_t>(wins);
  columns["draws"] = array_of<int64_t>(draws);
  columns["losses"] = array_of<int64_t>(losses);
  return columns;
}

pybind11::array_t<double> matrix_cells(const run_setup& setup,
                                       const round_robin_results& results) {
  const size_t n = setup.entries.size();
  pybind11::array_t<double> cells({static_cast<ssize_t>(n), static_cast<ssize_t>(n)});
  // Taken while the lock is held; the loop below then writes plain memory and touches no Python
  // object.
  double* out = cells.mutable_data();
  {
    pybind11::gil_scoped_release unlocked;
    // Row by row is numpy's default layout, so one moving pointer is enough: with 3 entries, row 1
    // and column 2 is the sixth double written.
    for (size_t row = 0; row < n; ++row) {
      for (size_t column = 0; column < n; ++column) {
        *out++ = is_played(setup, row, column) ? mean_payoff(results, row, column)
                                               : not_a_number;
      }
    }
  }
  return cells;
}

pybind11::dict pair_columns(const run_setup& setup, const round_robin_results& results) {
  const size_t n = setup.entries.size();
  // Without self-play the n pairs on the diagonal drop out: 4 entries make 12 rows, and 16 with
  // it. The count has to agree with is_played() below, for a larger number of played pairs would
  // write past the arrays.
  const size_t rows = setup.self_play ? n * n : n * n - n;
  const auto count = static_cast<ssize_t>(rows);
  pybind11::array_t<int64_t> rounds(count);
  constexpr ssize_t numbers_per_row = 8;
  pybind11::array_t<double> numbers({numbers_per_row, count});
  int64_t* rounds_out = rounds.mutable_data();
  // One column of `numbers` after another, each `rows` long.
  double* column_of[numbers_per_row];
  // With 12 rows, column 2 (cd) starts at double 24 of the block.
  for (ssize_t c = 0; c < numbers_per_row; ++c) {
    column_of[c] = numbers.mutable_data() + static_cast<size_t>(c) * rows;
  }
  {
    pybind11::gil_scoped_release unlocked;
    // Counts the pairs written, not those visited, so a skipped pair leaves no gap in the columns.
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        if (!is_played(setup, i, j)) continue;
        const focal_outcome side = outcome_from_side(results, i, j);
        rounds_out[k] = static_cast<int64_t>(side.rounds);
        // This order is the only thing that tells the eight columns apart, as the array carries no
        // names; whoever reads them by position depends on it.
        const double values[numbers_per_row] = {side.mean,      side.shares.cc,
                                                side.shares.cd, side.shares.dc,
                                                side.shares.dd, side.wins,
                                                side.draws,     side.losses};
        for (ssize_t c = 0; c < numbers_per_row; ++c) column_of[c][k] = values[c];
        ++k;
      }
    }
  }
  pybind11::dict columns;
  columns["self_play"] = setup.self_play;
  columns["rounds_played"] = rounds;
  columns["numbers"] = numbers;
  return columns;
}

}  // namespace dilemma
