/*
 * Turns a tournament's results into three CSV texts: one row per played pair, per ranked entry,
 * and per entry and repetition. The first two build the settings' fields once and append the same
 * text to every row, under a header that ends with settings_header. Column order lives in two
 * places, the header strings and the concatenations, so a change to one must be made in the other.
 */
#include "tournament/csv_report.h"

#include <vector>

#include "research/reports/csv_field.h"
#include "tournament/standings.h"

namespace dilemma {

namespace {

const char* const settings_header =
    "seed,rounds,continuation,noise,R,S,T,P,repetitions,self_play";

// The settings' fields, with the comma before them.
std::string settings_fields(const run_setup& setup) {
  // Exactly one of rounds and continuation is filled, and each branch brings the comma that marks
  // the empty one. Seed 7 with 200 fixed rounds gives ",7,200,," and with continuation 0.5 gives
  // ",7,,0.5,", so noise lands in the same column either way.
  const payoff_values& pay = setup.payoffs;
  return "," + csv_count(setup.seed) + "," +
         (setup.random_length ? "," + csv_number(setup.continuation)
                              : std::to_string(setup.rounds) + ",") +
         "," + csv_number(setup.noise) + "," + csv_number(pay.reward) + "," +
         csv_number(pay.sucker) + "," + csv_number(pay.temptation) + "," +
         csv_number(pay.punishment) + "," + csv_count(setup.repetitions) + "," +
         csv_truth(setup.self_play);
}

}  // namespace

std::string format_csv(const run_setup& setup, const round_robin_results& results) {
  std::string text = std::string("focal,opponent,mean,cc,cd,dc,dd,rounds_played,wins,draws,losses,") +
                     settings_header + "\n";
  const std::string settings = settings_fields(setup);
  const size_t n = setup.entries.size();
  for (size_t focal = 0; focal < n; ++focal) {
    const std::string focal_name = csv_field(setup.entries[focal].name) + ",";
    for (size_t opponent = 0; opponent < n; ++opponent) {
      // A pair that was not played gets no row, rather than a row of empty fields: three entries
      // without self-play make 6 rows, not 9.
      if (!is_played(setup, focal, opponent)) continue;
      const focal_outcome side = outcome_from_side(results, focal, opponent);
      // Wins, draws and losses are written as numbers, not counts, because self-play averages both
      // seats: a match won by one seat and lost by the other gives 0.5 for each.
      text += focal_name + csv_field(setup.entries[opponent].name) + "," +
              csv_number(side.mean) + "," + csv_number(side.shares.cc) + "," +
              csv_number(side.shares.cd) + "," + csv_number(side.shares.dc) + "," +
              csv_number(side.shares.dd) + "," + csv_count(side.rounds) + "," +
              csv_number(side.wins) + "," + csv_number(side.draws) + "," +
              csv_number(side.losses) + settings + "\n";
    }
  }
  return text;
}

std::string format_ranking_csv(const run_setup& setup, const round_robin_results& results) {
  std::string text =
      std::string("rank,name,mean,ci_low,ci_high,median,sd,cooperation,wins,draws,losses,") +
      settings_header + "\n";
  const std::string settings = settings_fields(setup);
  const std::vector<standing> table = rank_entries(setup, results);
  // The rank is the position in the table, so entries with equal means still get different,
  // consecutive ranks.
  for (size_t k = 0; k < table.size(); ++k) {
    const standing& s = table[k];
    text += csv_count(k + 1) + "," + csv_field(setup.entries[s.entry].name) + "," +
            csv_number(s.mean) + "," + csv_number(s.interval_95.low) + "," +
            csv_number(s.interval_95.high) + "," + csv_number(s.median) + "," +
            csv_number(s.sd) + "," + csv_number(s.cooperation) + "," + csv_count(s.wins) +
            "," + csv_count(s.draws) + "," + csv_count(s.losses) + settings + "\n";
  }
  return text;
}

std::string format_scores_csv(const run_setup& setup, const round_robin_results& results) {
  std::string text = "name,repetition,score\n";
  for (size_t e = 0; e < setup.entries.size(); ++e) {
    const std::string name = csv_field(setup.entries[e].name) + ",";
    const std::vector<double> scores = repetition_means_of(setup, results, e);
    // An entry with no repetition means adds no rows.
    for (size_t k = 0; k < scores.size(); ++k) {
      text += name + csv_count(k + 1) + "," + csv_number(scores[k]) + "\n";
    }
  }
  return text;
}

}  // namespace dilemma
