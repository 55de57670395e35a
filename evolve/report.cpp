/*
 * Turns a finished evolution run into text: a report for people and a CSV of the trajectory.
 * format_text_report() prints the lines of settings_lines(), then the result tables of the run's
 * model, then an excerpt of the trajectory; format_trajectory_csv() writes the trajectory in full.
 * The functions only read the run they are given and share no state. The model in the run's
 * options picks the tables, and moran_text() and spatial_text() dereference their model's summary
 * untested, so it must be filled before the report is asked for. Names, counts and shares are
 * matched by entry index throughout, so these vectors must have the same order and length.
 */
#include "evolve/report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "research/reports/csv_field.h"
#include "research/reports/interval_text.h"
#include "research/reports/number_text.h"
#include "research/reports/payoffs_text.h"
#include "research/reports/text_table.h"

namespace dilemma {

namespace {

// Counts the steps between excerpt rows, not the rows: with both ends included, up to eleven are
// printed.
constexpr size_t trajectory_lines = 10;

// Ecology and spatial runs both count generations. The word also heads the CSV's first column, so
// changing it changes that file's header.
const char* time_unit(const evolution& run) {
  return run.options.model == evolve_model::moran ? "step" : "generation";
}

// Summed in 64 bits, so that many large 32-bit counts cannot wrap.
uint64_t population(const evolve_options& options) {
  uint64_t total = 0;
  for (const uint32_t count : options.counts) total += count;
  return total;
}

// An estimate and its interval as two cells, with the digits the interval
// needs (research/reports/interval_text.h); the estimate alone without one.
std::vector<std::string> estimate_cells(double estimate, const interval& range) {
  const estimate_texts texts = interval_texts(estimate, range.low, range.high);
  return {texts.estimate, texts.interval};
}

// Rows 0, about a tenth of the way, ..., and the last, keyed by entry
// number: names would not fit.
std::string trajectory_excerpt(const evolution& run) {
  // Needs at least the starting row: with an empty trajectory the subtraction would wrap to a huge
  // index.
  const size_t last = run.trajectory.size() - 1;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> heading = {time_unit(run)};
  for (size_t e = 0; e < run.options.counts.size(); ++e) heading.push_back(std::to_string(e + 1));
  rows.push_back(heading);
  // No row has this index, so row 0 is never taken for a repeat.
  size_t previous = SIZE_MAX;
  for (size_t k = 0; k <= trajectory_lines; ++k) {
    // Integer division spreads the rows and lands exactly on the last one at k = 10. With last =
    // 25 the rows are 0, 2, 5, 7, 10, 12, 15, 17, 20, 22 and 25.
    const size_t t = last * k / trajectory_lines;
    // A short trajectory gives the same row several times: with last = 3, k = 0 to 3 all give row
    // 0, and only rows 0, 1, 2 and 3 are printed. Since t never decreases, comparing with the
    // previous one is enough.
    if (t == previous) continue;
    previous = t;
    // The time comes from time_of_row(), not from the index, so the excerpt and the CSV label a
    // row alike.
    std::vector<std::string> row = {std::to_string(run.time_of_row(t))};
    for (const double share : run.trajectory[t]) row.push_back(fixed_text(share, 3));
    rows.push_back(row);
  }
  // Maps the numbered columns back to names, as in "(1 tft, 2 alld)"; numbering starts at 1, as in
  // the heading.
  std::string key;
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    key += (e == 0 ? "" : ", ") + std::to_string(e + 1) + " " + run.options.common.setup.entries[e].name;
  }
  return table_text(rows, {}) + "(" + key + ")\n";
}

std::string ecology_text(const evolution& run) {
  const auto& entries = run.options.common.setup.entries;
  // Taken from the rows actually recorded, not from the setting. Row 0 is the start, so 201 rows
  // read as 200 generations; this relies on one row per generation.
  const size_t generations = run.trajectory.size() - 1;
  std::string out = "\nShares after " + std::to_string(generations) + " generations" +
                    (run.final_shares_over_runs ? " in run 1" : "") +
                    (run.settled ? " (settled: no share changes by more than 1e-12)" : "") +
                    "\n\n";
  std::vector<std::vector<std::string>> rows = {{"strategy", "start", "final", "below 0.1%"}};
  for (size_t e = 0; e < entries.size(); ++e) {
    // Tests whether a generation was recorded at all, and dereferences it only then; "never"
    // stands for none.
    rows.push_back({entries[e].name, fixed_text(run.trajectory.front()[e], 6),
                    fixed_text(run.trajectory.back()[e], 6),
                    run.fell_below[e] ? "generation " + std::to_string(*run.fell_below[e])
                                      : "never"});
  }
  return out + table_text(rows, {column_alignment::left});
}

// Beyond this many decimals a share of a strategy all but gone (1e-26)
// would fill the line: such a row is printed in exponent form.
constexpr int most_share_decimals = 9;

// Ecology over several runs: each entry's final share, its mean over the
// runs with the digits its interval needs, and its SD to as many decimals
// (the estimate alone, and an SD of 0, when every run ended alike).
std::string ecology_runs_text(const evolution& run) {
  const auto& entries = run.options.common.setup.entries;
  // Present only when the shares were summarised over runs; format_text_report() checks this
  // before calling.
  const final_share_spread& spread = *run.final_shares_over_runs;
  std::vector<std::vector<std::string>> rows = {{"strategy", "mean", "95% interval", "sd"}};
  for (size_t e = 0; e < entries.size(); ++e) {
    const double mean = spread.mean[e];
    const interval& range = spread.ci[e];
    const estimate_texts texts = interval_texts(mean, range.low, range.high);
    // Asked with the same three numbers as the texts above, so the SD gets as many decimals as the
    // mean and its bounds: with 4 decimals, an SD of 0.01234 prints as 0.0123.
    const int decimals = interval_decimals(mean, range.low, range.high);
    if (texts.interval.empty()) {
      // Runs that all ended alike have no spread: their SD is 0 exactly.
      rows.push_back({entries[e].name, texts.estimate, "", six_digit_text(spread.sd[e])});
    } else if (decimals > most_share_decimals) {
      rows.push_back({entries[e].name, six_digit_text(mean),
                      "[" + six_digit_text(range.low) + ", " + six_digit_text(range.high) + "]",
                      six_digit_text(spread.sd[e])});
    } else {
      rows.push_back({entries[e].name, texts.estimate, texts.interval,
                      fixed_text(spread.sd[e], decimals)});
    }
  }
  return "\nFinal share over " + std::to_string(spread.runs) + " runs\n\n" +
         table_text(rows, {column_alignment::left});
}

// With mutation no run fixes: each run's share averaged over its whole
// course, the start included, and their mean over the runs.
std::string time_averaged_text(const evolution& run) {
  const auto& entries = run.options.common.setup.entries;
  const moran_summary& summary = *run.moran;
  // With a single run the last column keeps an empty heading, so the heading still has a cell for
  // each of the two that estimate_cells() returns.
  std::vector<std::vector<std::string>> rows = {
      {"strategy", "start", "mean share", summary.runs > 1 ? "95% interval" : ""}};
  for (size_t e = 0; e < entries.size(); ++e) {
    std::vector<std::string> row = {entries[e].name, std::to_string(run.options.counts[e])};
    const std::vector<std::string> cells =
        estimate_cells(summary.mean_shares[e], summary.mean_share_interval[e]);
    row.insert(row.end(), cells.begin(), cells.end());
    rows.push_back(std::move(row));
  }
  const std::string runs =
      std::to_string(summary.runs) + (summary.runs == 1 ? " run" : " runs");
  // For this model options.generations holds the number of steps.
  std::string out = "\nTime-averaged shares over " + runs + " (the start and " +
                    std::to_string(run.options.generations) + " steps of each)\n\n" +
                    table_text(rows, {column_alignment::left});
  if (summary.runs == 1) out += "\nAn interval over runs needs --runs 2 or more.\n";
  return out;
}

std::string moran_text(const evolution& run) {
  if (run.moran->mutating) return time_averaged_text(run);
  const auto& entries = run.options.common.setup.entries;
  const moran_summary& summary = *run.moran;
  std::vector<std::vector<std::string>> rows = {
      {"strategy", "start", "fixed", "probability", "95% interval", "mean share"}};
  for (size_t e = 0; e < entries.size(); ++e) {
    // The start here is the entry's head count, where the ecology and spatial tables print a
    // share.
    std::vector<std::string> row = {entries[e].name, std::to_string(run.options.counts[e]),
                                    std::to_string(summary.fixations[e])};
    const std::vector<std::string> cells =
        estimate_cells(summary.probability[e], summary.wilson[e]);
    row.insert(row.end(), cells.begin(), cells.end());
    row.push_back(fixed_text(summary.mean_shares[e], 4));
    rows.push_back(std::move(row));
  }
  // The runs in which no strategy took over. The row has three cells under six headings, so
  // table_text() has to accept short rows.
  rows.push_back({"none", "", std::to_string(summary.unfixed)});
  std::string out = "\nFixation over " + std::to_string(summary.runs) +
                    (summary.runs == 1 ? " run" : " runs") + "\n\n" +
                    table_text(rows, {column_alignment::left});
  out += "\nSteps to fixation: mean " + fixed_text(summary.mean_steps, 1) + ", median " +
         fixed_text(summary.median_steps, 1) + "\n";
  return out;
}

std::string spatial_text(const evolution& run) {
  const auto& entries = run.options.common.setup.entries;
  const spatial_summary& summary = *run.spatial;
  // Both tables name this same window of generations, so the text is built once.
  const std::string generations = "generations " + std::to_string(summary.last_half_from) +
                                  " to " + std::to_string(summary.last_half_to);
  // The SD of this table is over the generations of one run; the one in the second table is over
  // runs, though both headings say "sd".
  std::vector<std::vector<std::string>> rows = {{"strategy", "start", "final", "mean", "sd"}};
  for (size_t e = 0; e < entries.size(); ++e) {
    rows.push_back({entries[e].name, fixed_text(summary.initial_share[e], 4),
                    fixed_text(summary.final_share[e], 4), fixed_text(summary.mean_share[e], 4),
                    fixed_text(summary.sd_share[e], 4)});
  }
  std::string out = std::string("\nShares") + (summary.runs > 1 ? " in run 1" : "") +
                    " (mean and SD over " + generations + ")\n\n" +
                    table_text(rows, {column_alignment::left});
  // One run has no spread between runs, so the fields over runs are read only past this point.
  if (summary.runs < 2) return out;
  // The first table is already text in `out`, so its rows can be replaced.
  rows = {{"strategy", "mean", "95% interval", "sd"}};
  for (size_t e = 0; e < entries.size(); ++e) {
    std::vector<std::string> row = {entries[e].name};
    const std::vector<std::string> cells =
        estimate_cells(summary.runs_mean[e], summary.runs_interval[e]);
    row.insert(row.end(), cells.begin(), cells.end());
    row.push_back(fixed_text(summary.runs_sd[e], 4));
    rows.push_back(std::move(row));
  }
  return out + "\nMean share over " + generations + " in " + std::to_string(summary.runs) +
         " runs\n\n" + table_text(rows, {column_alignment::left});
}

// The spatial model's first settings lines: the lattice and its update.
std::vector<std::string> spatial_lines(const evolve_options& options) {
  const spatial_settings& lattice = options.spatial;
  const std::string side = std::to_string(lattice.size);
  // K is named only for the fermi update, the only one it applies to.
  std::string update = lattice.update == spatial_update::best
                           ? "best update"
                           : "fermi update with K " + exact_general_text(lattice.k);
  return {"spatial: " + side + " x " + side + " lattice of " +
              std::to_string(options.common.setup.entries.size()) + " strategies, " +
              std::to_string(options.generations) + " generations, " +
              std::to_string(options.runs) + (options.runs == 1 ? " run" : " runs"),
          std::string(lattice.hood == neighbourhood::moore ? "moore" : "von Neumann") +
              " neighbourhood, " + (lattice.edge == boundary::periodic ? "periodic" : "fixed") +
              " boundary" + (lattice.self ? ", self-play" : "") + ", " +
              (lattice.start == spatial_start::random ? "random" : "centre") + " start, " + update};
}

}  // namespace

// Gives three lines for ecology and moran (model, rules, seed) and four for spatial, whose model
// takes two.
std::vector<std::string> settings_lines(const evolve_options& options) {
  const run_setup& setup = options.common.setup;
  const std::string strategies = std::to_string(setup.entries.size()) + " strategies";
  std::vector<std::string> lines;
  std::string model;
  if (options.model == evolve_model::spatial) {
    lines = spatial_lines(options);
  } else if (options.model == evolve_model::ecology) {
    model = "ecology: " + strategies + ", " + std::to_string(options.generations) +
            " generations, " + std::to_string(setup.repetitions) + " repetitions per pair";
    if (options.runs > 1) model += ", " + std::to_string(options.runs) + " runs";
  } else {
    // "At most", because a run can end earlier, when one strategy has taken over.
    model = "moran: population " + std::to_string(population(options)) + " of " + strategies +
            ", " + std::to_string(options.runs) + (options.runs == 1 ? " run" : " runs") +
            " of at most " + std::to_string(options.generations) + " steps";
  }
  // On the lattice, strategies that are all pure play games of one round, so the round count,
  // continuation and repetitions are left out of the lines.
  const bool one_round =
      options.model == evolve_model::spatial && plays_pure_strategies(setup.entries);
  // one_round is tested first, so that a length setting with no effect on the games is not
  // printed.
  std::string rules = one_round            ? std::string("games of one round")
                      : setup.random_length ? "continuation " + exact_general_text(setup.continuation)
                                            : std::to_string(setup.rounds) + " rounds";
  rules += ", " + payoffs_text(setup.payoffs) + ", noise " + exact_general_text(setup.noise);
  if (options.model == evolve_model::moran) {
    rules += ", mutation " + exact_general_text(options.mutation);
  }
  // The ecology line already names its repetitions; spatial_lines() does not, so they are added
  // here.
  if (options.model == evolve_model::spatial && !one_round) {
    rules += ", " + std::to_string(setup.repetitions) + " repetitions per pair";
  }
  // Only the spatial branch has filled `lines`, and it leaves `model` empty; pushing without this
  // test would print a blank line.
  if (lines.empty()) lines.push_back(model);
  lines.push_back(rules);
  lines.push_back("seed " + std::to_string(setup.seed));
  return lines;
}

std::string format_text_report(const evolution& run) {
  std::string out;
  for (const std::string& line : settings_lines(run.options)) out += line + "\n";
  switch (run.options.model) {
    case evolve_model::ecology:
      out += ecology_text(run);
      // Follows the table of run 1, and its presence is also what makes ecology_text() say "in run
      // 1".
      if (run.final_shares_over_runs) out += ecology_runs_text(run);
      break;
    case evolve_model::moran: out += moran_text(run); break;
    case evolve_model::spatial: out += spatial_text(run); break;
  }
  // A moran trajectory is labelled as run 1 even when there is only one run; the other models say
  // so only with several.
  const bool first_run = run.options.model == evolve_model::moran || run.options.runs > 1;
  out += std::string("\nTrajectory") + (first_run ? " of run 1" : "") + "\n\n";
  return out + trajectory_excerpt(run);
}

// Writes each recorded row, unlike the report's excerpt, under a heading of the time unit and the
// entry names.
std::string format_trajectory_csv(const evolution& run) {
  std::string out = time_unit(run);
  for (const strategy_spec& entry : run.options.common.setup.entries) {
    out += "," + csv_field(entry.name);
  }
  out += "\n";
  char number[32];
  for (size_t t = 0; t < run.trajectory.size(); ++t) {
    out += std::to_string(run.time_of_row(t));
    for (const double share : run.trajectory[t]) {
      // Seventeen significant digits let a reader get back exactly the same double, at the price
      // of texts such as 0.10000000000000001 for 0.1. The longest such text has 24 characters,
      // which fits the buffer.
      std::snprintf(number, sizeof number, "%.17g", share);
      out += std::string(",") + number;
    }
    out += "\n";
  }
  return out;
}

}  // namespace dilemma
