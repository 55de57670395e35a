/*
 * Turns the results of a round robin into one HTML page, and lists the command lines that play it
 * again. tournament_commands() needs only the settings and the invocation; its list is handed to
 * format_html(), which prints it at the foot of the page. format_html() fixes the order of the
 * sections, and two helpers build the tables from the standings and from each pair's outcome.
 * Nothing is kept between calls, so the same arguments can be formatted again.
 */
#include "tournament/html_report.h"

#include <cmath>
#include <utility>

#include "research/reports/html_page.h"
#include "research/reports/interval_text.h"
#include "research/reports/number_text.h"
#include "research/reports/run_commands.h"
#include "tournament/boxplot_svg.h"
#include "tournament/heatmap_svg.h"
#include "tournament/run_description.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

constexpr const char* program = "dilemma-tournament";

// `rate` is a fraction: 0.25 is shown as 25.0%. NaN, a rate that the results do not give, is shown
// as a dash.
std::string percent_text(double rate) {
  return std::isnan(rate) ? "-" : fixed_text(100 * rate, 1) + "%";
}

html_table ranking_table(const run_setup& setup, const round_robin_results& results) {
  html_table table{"ranking", "Ranking: mean payoff per round against every entry",
                   {{"rank", true},
                    {"strategy", false},
                    {"mean", true},
                    {"95% interval", true},
                    {"median", true},
                    {"sd", true},
                    {"cooperation", true},
                    {"wins", true},
                    {"draws", true},
                    {"losses", true}},
                   {}};
  // The rank shown is the position in this list plus one, so entries with equal means still get
  // different numbers.
  const std::vector<standing> ranking = rank_entries(setup, results);
  for (size_t k = 0; k < ranking.size(); ++k) {
    // `s.entry` is an index into setup.entries, in the order the entries were named, while `k` is
    // the place in the ranking. The two must not be swapped when a column is added.
    const standing& s = ranking[k];
    const estimate_texts texts = interval_texts(s.mean, s.interval_95.low, s.interval_95.high);
    // Taken from the same three numbers as the interval text, so that the median and the sd are
    // written with decimals chosen for this row's mean and interval.
    const int decimals = interval_decimals(s.mean, s.interval_95.low, s.interval_95.high);
    // A numeric cell takes both the text to show and the unrounded number behind it. The
    // interval's number is its lower end, passed on even where the text is only a dash.
    table.rows.push_back(
        {number_cell(std::to_string(k + 1), static_cast<double>(k + 1)),
         {setup.entries[s.entry].name, {}},
         number_cell(texts.estimate, s.mean),
         number_cell(texts.interval.empty() ? "-" : texts.interval, s.interval_95.low),
         number_cell(fixed_text(s.median, decimals), s.median),
         number_cell(fixed_text(s.sd, decimals), s.sd),
         number_cell(percent_text(s.cooperation), s.cooperation),
         number_cell(std::to_string(s.wins), static_cast<double>(s.wins)),
         number_cell(std::to_string(s.draws), static_cast<double>(s.draws)),
         number_cell(std::to_string(s.losses), static_cast<double>(s.losses))});
  }
  return table;
}

// Four decimals for the text, with the unrounded share passed beside it.
html_cell share_cell(double share) { return number_cell(fixed_text(share, 4), share); }

// Walks the full square of entries, so a pair of different entries gives two rows, one from each
// side, with CD and DC seen from the focal entry. Three entries give at most 9 rows.
html_table pair_table(const run_setup& setup, const round_robin_results& results) {
  html_table table{"pairs",
                   "Each ordered pair as the focal entry saw it: its mean payoff per round, "
                   "the shares of the rounds ending CC, CD, DC, DD (its move first), the "
                   "rounds and its wins, draws and losses",
                   {{"focal", false},
                    {"opponent", false},
                    {"mean", true},
                    {"CC", true},
                    {"CD", true},
                    {"DC", true},
                    {"DD", true},
                    {"rounds", true},
                    {"wins", true},
                    {"draws", true},
                    {"losses", true}},
                   {}};
  const size_t n = setup.entries.size();
  for (size_t focal = 0; focal < n; ++focal) {
    for (size_t opponent = 0; opponent < n; ++opponent) {
      if (!is_played(setup, focal, opponent)) continue;
      const focal_outcome side = outcome_from_side(results, focal, opponent);
      table.rows.push_back({{setup.entries[focal].name, {}},
                            {setup.entries[opponent].name, {}},
                            number_cell(six_digit_text(side.mean), side.mean),
                            share_cell(side.shares.cc),
                            share_cell(side.shares.cd),
                            share_cell(side.shares.dc),
                            share_cell(side.shares.dd),
                            number_cell(std::to_string(side.rounds),
                                        static_cast<double>(side.rounds)),
                            number_cell(six_digit_text(side.wins), side.wins),
                            number_cell(six_digit_text(side.draws), side.draws),
                            number_cell(six_digit_text(side.losses), side.losses)});
    }
  }
  return table;
}

}  // namespace

// Without shard files the result is one command. With two shard files it is three: shard 1/2,
// shard 2/2 and the merge.
std::vector<std::string> tournament_commands(const run_setup& setup,
                                             const tournament_invocation& invocation) {
  std::vector<std::string> own = {program};
  own.insert(own.end(), invocation.arguments.begin(), invocation.arguments.end());
  if (invocation.shard_paths.empty()) {
    return {shell_command(with_seed(own, 1, invocation.seed_given, setup.seed))};
  }
  std::vector<std::string> commands;
  const size_t shards = invocation.shard_paths.size();
  for (size_t k = 0; k < shards; ++k) {
    // Shards count from 1 on the command line and from 0 in shard_paths. The file name after
    // --json is the one the merge read, so the repeated shards write the files that the last
    // command expects.
    std::vector<std::string> words = {program, "--shard",
                                      std::to_string(k + 1) + "/" + std::to_string(shards),
                                      "--json", invocation.shard_paths[k]};
    for (std::string& word : shared_setting_words(setup)) words.push_back(std::move(word));
    words.insert(words.end(), {"--repetitions", std::to_string(setup.repetitions)});
    if (!setup.self_play) words.push_back("--no-self-play");
    // An entry may carry a label as its name, so the command repeats the spelling.
    for (const strategy_spec& entry : setup.entries) words.push_back(entry.spelling);
    commands.push_back(shell_command(words));
  }
  // The merge comes last because it reads the files the commands above it write. Its arguments are
  // repeated as given, without with_seed().
  commands.push_back(shell_command(own));
  return commands;
}

std::string format_html(const run_setup& setup, const round_robin_results& results,
                        const std::vector<std::string>& commands, figure_size size,
                        const std::vector<std::string>& standard_input) {
  html_page page(std::string(program) + ": " + std::to_string(setup.entries.size()) +
                 " strategies");
  page.add_heading("Settings");
  page.add_list({size_line(setup, results), rules_line(setup)});
  page.add_heading("Ranking");
  page.add_table(ranking_table(setup, results));
  page.add_heading("Figures");
  page.add_figure(format_svg(setup, results, size), "heatmap",
                  "Mean payoff per round, row against column, both in rank order");
  // format_boxplot() changes its form above max_box_plots entries, so the caption has to switch at
  // the same limit.
  page.add_figure(format_boxplot(setup, results, size), "boxplot",
                  setup.entries.size() <= max_box_plots
                      ? "Each strategy's mean payoff per round in each repetition"
                      : "Each strategy's mean payoff per round with its 95% interval, best first");
  page.add_heading("Pairs");
  // The rows grow with the square of the entries, which is why this table has a limit and the
  // ranking has none.
  if (setup.entries.size() <= html_pair_entries) {
    page.add_table(pair_table(setup, results));
  } else {
    page.add_paragraph("With " + std::to_string(setup.entries.size()) +
                       " strategies the pairs are too many to list here (at most " +
                       std::to_string(html_pair_entries) +
                       " strategies are): --csv FILE writes each ordered pair's row.");
  }
  // The count tells a merge from a played run: even a merge of a single shard file has two
  // commands, the shard's and its own.
  page.add_heading(commands.size() > 1 ? "Commands (the shards, then the merge)"
                                       : "Command");
  page.add_commands(commands, standard_input);
  return page.text();
}

}  // namespace dilemma
