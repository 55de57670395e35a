/*
 * Builds the HTML page for one finished evolution, and the command lines that repeat it.
 * format_evolve_html lays the page out from top to bottom and picks the table builder for the
 * run's model; the builders append to the same html_page, so the order of the calls is the order
 * on the page. One index e addresses a strategy throughout: the entries, the starting counts and
 * the per-strategy vectors of the summaries must all be in the same order. evolve_commands needs
 * only the options and the invocation, and its lines suit the `commands` argument of the page.
 */
#include "evolve/html_report.h"

#include <utility>

#include "evolve/report.h"
#include "evolve/trajectory_svg.h"
#include "research/reports/html_page.h"
#include "research/reports/interval_text.h"
#include "research/reports/number_text.h"
#include "research/reports/run_commands.h"

namespace dilemma {

namespace {

constexpr const char* program = "dilemma-evolve";

// The switch has no default, so a compiler can warn when a model is added without a name; the
// empty string after it covers a value outside the enumeration.
const char* model_name(evolve_model model) {
  switch (model) {
    case evolve_model::ecology: return "ecology";
    case evolve_model::moran: return "moran";
    case evolve_model::spatial: return "spatial";
  }
  return "";
}

html_cell name_cell(const evolution& run, size_t e) {
  return {run.options.common.setup.entries[e].name, {}};
}

// The cell gets both the rounded text and the unrounded share, so nothing that works on the number
// depends on `decimals`.
html_cell share_cell(double share, int decimals) {
  return number_cell(fixed_text(share, decimals), share);
}

// The text is made from the integer, so it is exact; the double beside it is exact only up to
// 2^53.
html_cell count_cell(uint64_t count) {
  return number_cell(std::to_string(count), static_cast<double>(count));
}

// An estimate and its interval in two cells, to the digits the interval needs.
std::pair<html_cell, html_cell> interval_cells(double estimate, const interval& range) {
  const estimate_texts texts = interval_texts(estimate, range.low, range.high);
  // An empty interval text shows as "-". The interval's cell carries the lower bound as its
  // number, since a cell holds one value.
  return {number_cell(texts.estimate, estimate),
          number_cell(texts.interval.empty() ? "-" : texts.interval, range.low)};
}

// Needs a trajectory with at least one row, and a fell_below slot for each strategy. Row 0 is the
// start, so 101 rows read as "100 generations"; the first and last rows give the start and final
// columns.
void add_ecology_tables(const evolution& run, html_page& page) {
  html_table table{"shares",
                   "Shares after " + std::to_string(run.trajectory.size() - 1) +
                       " generations" + (run.options.runs > 1 ? " in run 1" : "") +
                       (run.settled ? " (settled)" : ""),
                   {{"strategy", false},
                    {"start", true},
                    {"final", true},
                    {"below 0.1% from generation", true}},
                   {}};
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    // An empty optional means the share did not fall below the threshold, and gives the plain text
    // "never" without a number. A stored generation 0 still counts as a value, because the test is
    // on the optional and not on the number.
    const std::optional<uint64_t>& fell = run.fell_below[e];
    table.rows.push_back({name_cell(run, e), share_cell(run.trajectory.front()[e], 6),
                          share_cell(run.trajectory.back()[e], 6),
                          fell ? count_cell(*fell) : html_cell{"never", {}}});
  }
  page.add_table(table);
  // A spread needs at least two runs, so a single run ends here with the first table alone.
  if (!run.final_shares_over_runs || run.final_shares_over_runs->runs < 2) return;
  const final_share_spread& spread = *run.final_shares_over_runs;
  html_table runs{"runs",
                  "Final share over " + std::to_string(spread.runs) + " runs",
                  {{"strategy", false}, {"mean", true}, {"95% interval", true}, {"sd", true}},
                  {}};
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    // Both cells are made together because the estimate's digits depend on its interval; they are
    // then moved into the row.
    auto [mean, range] = interval_cells(spread.mean[e], spread.ci[e]);
    runs.rows.push_back(
        {name_cell(run, e), std::move(mean), std::move(range), share_cell(spread.sd[e], 4)});
  }
  page.add_table(runs);
}

// With mutation no run fixes: each run's time-averaged shares, their mean
// and its interval over the runs.
void add_time_averaged_table(const evolution& run, html_page& page) {
  // The caller must have seen that run.moran is set, as it is dereferenced unchecked. The start
  // column holds cell counts from the options, while the means are shares between 0 and 1.
  const moran_summary& summary = *run.moran;
  html_table table{"shares",
                   "Time-averaged shares over " + std::to_string(summary.runs) +
                       (summary.runs == 1 ? " run" : " runs") + " (the start and " +
                       std::to_string(run.options.generations) + " steps of each)",
                   {{"strategy", false},
                    {"start", true},
                    {"mean share", true},
                    {"95% interval", true}},
                   {}};
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    auto [mean, range] = interval_cells(summary.mean_shares[e], summary.mean_share_interval[e]);
    table.rows.push_back({name_cell(run, e), count_cell(run.options.counts[e]), std::move(mean),
                          std::move(range)});
  }
  page.add_table(table);
  if (summary.runs == 1) page.add_paragraph("An interval over runs needs --runs 2 or more.");
}

void add_moran_tables(const evolution& run, html_page& page) {
  // Mutation can bring a lost strategy back, so fixation counts would say nothing here; the
  // time-averaged table takes the place of the fixation table and of the paragraph below it.
  if (run.moran->mutating) {
    add_time_averaged_table(run, page);
    return;
  }
  const moran_summary& summary = *run.moran;
  html_table table{"fixation",
                   "Fixation over " + std::to_string(summary.runs) +
                       (summary.runs == 1 ? " run" : " runs"),
                   {{"strategy", false},
                    {"start", true},
                    {"fixed", true},
                    {"probability", true},
                    {"95% interval", true},
                    {"mean share", true}},
                   {}};
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    // The interval is the one stored in summary.wilson, and it belongs to the fixation
    // probability; the mean share in the last column is shown without one.
    auto [probability, range] = interval_cells(summary.probability[e], summary.wilson[e]);
    table.rows.push_back({name_cell(run, e), count_cell(run.options.counts[e]),
                          count_cell(summary.fixations[e]), std::move(probability),
                          std::move(range), share_cell(summary.mean_shares[e], 4)});
  }
  page.add_table(table);
  // Runs that reached no fixation are reported apart, since they appear in no strategy's "fixed"
  // count.
  page.add_paragraph("Runs that fixed no strategy: " + std::to_string(summary.unfixed) +
                     ". Steps to fixation: mean " + fixed_text(summary.mean_steps, 1) +
                     ", median " + fixed_text(summary.median_steps, 1) + ".");
}

// The first table describes run 1 and the second the spread over the runs. The "sd" columns differ
// accordingly: sd_share is over the generations named in the title, runs_sd over the runs.
void add_spatial_tables(const evolution& run, html_page& page) {
  const spatial_summary& summary = *run.spatial;
  // Both titles use this text, so the two tables name the same range of generations.
  const std::string generations = "generations " + std::to_string(summary.last_half_from) +
                                  " to " + std::to_string(summary.last_half_to);
  html_table table{"shares",
                   std::string("Shares") + (summary.runs > 1 ? " in run 1" : "") +
                       " (mean and SD over " + generations + ")",
                   {{"strategy", false},
                    {"start", true},
                    {"final", true},
                    {"mean", true},
                    {"sd", true}},
                   {}};
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    table.rows.push_back({name_cell(run, e), share_cell(summary.initial_share[e], 4),
                          share_cell(summary.final_share[e], 4),
                          share_cell(summary.mean_share[e], 4),
                          share_cell(summary.sd_share[e], 4)});
  }
  page.add_table(table);
  if (summary.runs < 2) return;
  html_table runs{"runs",
                  "Mean share over " + generations + " in " + std::to_string(summary.runs) +
                      " runs",
                  {{"strategy", false}, {"mean", true}, {"95% interval", true}, {"sd", true}},
                  {}};
  for (size_t e = 0; e < run.options.counts.size(); ++e) {
    auto [mean, range] = interval_cells(summary.runs_mean[e], summary.runs_interval[e]);
    runs.rows.push_back({name_cell(run, e), std::move(mean), std::move(range),
                         share_cell(summary.runs_sd[e], 4)});
  }
  page.add_table(runs);
}

// The payoff matrix the ecology ran on, one row per ordered pair.
void add_pairs(const evolution& run, html_page& page) {
  const size_t n = run.matrix.size();
  // Leaves before the heading is added, so an empty matrix gives no "Pairs" section at all.
  if (n == 0) return;
  page.add_heading("Pairs");
  // The table grows with the square of n: 3 strategies give 9 rows, 100 would give 10000. Above
  // the limit the heading stays and a paragraph says where to get the rows.
  if (n > html_pair_entries) {
    page.add_paragraph("With " + std::to_string(n) +
                       " strategies the pairs are too many to list here (at most " +
                       std::to_string(html_pair_entries) +
                       " strategies are): dilemma-tournament --csv FILE with the same "
                       "strategies and settings writes each ordered pair's row.");
    return;
  }
  html_table table{"pairs",
                   "Mean payoff per round of the row strategy against the column strategy",
                   {{"row", false}, {"column", false}, {"mean payoff", true}},
                   {}};
  for (size_t row = 0; row < n; ++row) {
    // Pairs are ordered and include each strategy against itself: row A, column B is A's payoff,
    // and B's is in the mirrored row.
    for (size_t column = 0; column < n; ++column) {
      const double payoff = run.matrix[row][column];
      table.rows.push_back({name_cell(run, row), name_cell(run, column),
                            number_cell(six_digit_text(payoff), payoff)});
    }
  }
  page.add_table(table);
}

// The entries as the command line spells them, each with its count.
std::vector<std::string> entry_words(const evolve_options& options) {
  std::vector<std::string> words;
  const auto& entries = options.common.setup.entries;
  for (size_t e = 0; e < entries.size(); ++e) {
    // A spelling "x" with count 10 becomes "x*10". The spelling is used, not the display name,
    // because the two can differ.
    words.push_back(entries[e].spelling + "*" + std::to_string(options.counts[e]));
  }
  return words;
}

}  // namespace

std::vector<std::string> evolve_commands(const evolve_options& options,
                                         const evolve_invocation& invocation) {
  // The program name is word 0 and the model word 1, which is why the seed is inserted at position
  // 2 below.
  std::vector<std::string> own = {program};
  own.insert(own.end(), invocation.arguments.begin(), invocation.arguments.end());
  // No shard files means that the run played its own games, so one command repeats it; otherwise
  // the shards must be played first and then merged.
  if (invocation.shard_paths.empty()) {
    // The model comes first: the seed goes after it.
    return {shell_command(with_seed(own, 2, invocation.seed_given,
                                    options.common.setup.seed))};
  }
  std::vector<std::string> commands;
  const size_t shards = invocation.shard_paths.size();
  // Shards are numbered from 1 on the command line but stored from 0: three files give 1/3, 2/3
  // and 3/3, each writing to the path the merge reads.
  for (size_t k = 0; k < shards; ++k) {
    std::vector<std::string> words = {program, "moran", "--shard",
                                      std::to_string(k + 1) + "/" + std::to_string(shards),
                                      "--json", invocation.shard_paths[k]};
    for (std::string& word : shared_setting_words(options.common.setup)) {
      words.push_back(std::move(word));
    }
    // The settings come from the options, not from the invocation's arguments, because those
    // arguments are the merge's and need not repeat what the shards were played with.
    words.insert(words.end(), {"--generations", std::to_string(options.generations), "--runs",
                               std::to_string(options.runs), "--mutation",
                               exact_general_text(options.mutation)});
    for (std::string& word : entry_words(options)) words.push_back(std::move(word));
    commands.push_back(shell_command(words));
  }
  // The merge goes last, since it reads the files the earlier commands write. It is repeated as
  // given, with no seed added.
  commands.push_back(shell_command(own));
  return commands;
}

// The summary that matches the model must be set: run.moran for moran and run.spatial for spatial
// are dereferenced without a check.
std::string format_evolve_html(const evolution& run, const std::vector<std::string>& commands,
                               const std::vector<std::string>& standard_input) {
  html_page page(std::string(program) + " " + model_name(run.options.model) + ": " +
                 std::to_string(run.options.counts.size()) + " strategies");
  page.add_heading("Settings");
  page.add_list(settings_lines(run.options));
  page.add_heading("Results");
  switch (run.options.model) {
    case evolve_model::ecology: add_ecology_tables(run, page); break;
    case evolve_model::moran: add_moran_tables(run, page); break;
    case evolve_model::spatial: add_spatial_tables(run, page); break;
  }
  page.add_heading("Figure");
  page.add_figure(format_trajectory_svg(run, run.options.common.svg_size), "trajectory",
                  run.options.model == evolve_model::moran
                      ? "Shares against the step, and each strategy's fixation probability "
                        "or, with mutation, time-averaged share"
                      : "Shares against the generation");
  // Of the three models only ecology gets its matrix listed as pairs.
  if (run.options.model == evolve_model::ecology) add_pairs(run, page);
  // A played run has one command. A merge has one per shard and its own, so even a single shard
  // gives two lines and the plural heading.
  page.add_heading(commands.size() > 1 ? "Commands (the shards, then the merge)"
                                       : "Command");
  page.add_commands(commands, standard_input);
  return page.text();
}

}  // namespace dilemma
