/*
 * Turns a run's settings and one shard's results into JSON text and back, with run_text and
 * settings_of as the two directions for the settings and file_text and part_of for the results.
 * part_of needs the settings as settings_of returns them: from these it works out which pairs the
 * shard holds and how long each repetition was, and it holds the numbers it reads against that.
 * The code after a damaged_shard call relies on that call not returning. tournament_shards hands
 * the functions out as one table.
 */
#include "tournament/shard_document.h"

#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "research/cli/common_options.h"
#include "research/cli/shard_reading.h"
#include "research/setup/strategy_spec.h"
#include "tournament/pair_checks.h"

namespace dilemma {

namespace {

using shard_json = nlohmann::ordered_json;

// Every pair's matches and each entry's, over the repetitions.
struct expected_rounds {
  std::vector<int32_t> lengths;    // per repetition
  uint64_t per_pair = 0;           // rounds of one pair's matches in all repetitions
  std::vector<uint64_t> matches;   // per entry: its pairs in the range
};

// The keys keep the order in which they are set here. The number of jobs is not written, which is
// why settings_of fills in 1.
std::string run_text(const run_setup& setup) {
  shard_json run;
  write_entries(setup.entries, run);
  write_match_settings(setup, run);
  run["self_play"] = setup.self_play;
  run["repetitions"] = setup.repetitions;
  run["seed"] = setup.seed;
  return run.dump();
}

run_setup settings_of(std::string_view text) {
  const shard_json run = parse_member<shard_json>(text, "run");
  run_setup setup;
  setup.entries = read_entries(run);
  read_match_settings(run, -max_payoff, setup);
  const shard_json& self_play = member_of(run, "self_play");
  if (!self_play.is_boolean()) damaged_shard("\"self_play\" is not true or false");
  setup.self_play = self_play.get<bool>();
  setup.repetitions = whole_member(run, "repetitions", 1, max_repetitions);
  setup.seed = whole_member(run, "seed", 0, UINT64_MAX);
  setup.jobs = 1;
  return setup;
}

// The document numbers shards from 1 while position.index starts at 0, so index 0 of 4 is written
// as shard 1; part_of subtracts the 1 again.
std::string file_text(const run_setup& setup, shard_position position,
                      const round_robin_part& part, const char* version) {
  shard_json pairs = shard_json::array();
  for (const pair_outcome& pair : part.pairs) {
    const outcome_counts& c = pair.counts;
    // part_of reads these nine by position: items 0 to 3 as round counts, 4 to 6 as match counts,
    // 7 and 8 as means. A change of order has to be made in both places.
    pairs.push_back({c.cc, c.cd, c.dc, c.dd, pair.row_wins, pair.column_wins, pair.draws,
                     pair.row_mean, pair.column_mean});
  }
  shard_json tallies = shard_json::array();
  for (const outcome_counts& c : part.tallies) {
    for (const uint64_t count : {c.cc, c.cd, c.dc, c.dd}) tallies.push_back(count);
  }
  shard_json data;
  data["first_pair"] = part.range.first;
  data["end_pair"] = part.range.end;
  data["pairs"] = std::move(pairs);
  data["tallies"] = std::move(tallies);
  const shard_document document{position.index + 1, position.count,
                                run_text(setup), data.dump()};
  return format_shard_document("dilemma-tournament", version, document);
}

// An upper bound on the length of the data text that file_text writes. A pair takes at most 2 + 7
// * 21 + 2 * 26 = 201 characters, its brackets included, and the 128 leave room for the keys, the
// outer brackets and the two ends of the range. With 10 pairs, 4 entries and 100 repetitions that
// is 128 + 2010 + 33600 = 35738.
uint64_t largest_data(const run_setup& setup, shard_position position) {
  constexpr uint64_t whole = 21;  // up to 20 digits and a comma
  constexpr uint64_t real = 26;   // "-1.2345678901234567e-308" and a comma
  const uint64_t pairs = shard_pairs(setup, position).size();
  const uint64_t tallies = 4 * setup.entries.size() * setup.repetitions;
  return 128 + pairs * (2 + 7 * whole + 2 * real) + tallies * whole;
}

round_robin_part part_of(const run_setup& setup, const shard_document& document) {
  const shard_json data = parse_member<shard_json>(document.data, "data");
  const size_t n = setup.entries.size();
  const uint64_t repetitions = setup.repetitions;
  round_robin_part part;
  part.range = shard_pairs(setup, {document.shard - 1, document.shards});
  if (whole_member(data, "first_pair", 0, UINT64_MAX) != part.range.first ||
      whole_member(data, "end_pair", 0, UINT64_MAX) != part.range.end) {
    damaged_shard("its pairs are not those of shard " + std::to_string(document.shard) + " of " +
            std::to_string(document.shards));
  }
  const shard_json& pairs = list_member(data, "pairs");
  // The size of this list is compared twice below. The division ties repetitions to the real
  // length, so that a huge value cannot pass by wrapping the product; the product then catches a
  // remainder. For 4 entries and 100 repetitions, 1601 numbers pass the division but not the
  // product, which is 1600.
  const shard_json& tallies = list_member(data, "tallies");
  if (pairs.size() != part.range.size()) damaged_shard("\"pairs\" has not one item per pair");
  // Both lists are in memory already: their sizes bound what is made of them.
  if (tallies.size() / 4 / n != repetitions || tallies.size() != 4 * n * repetitions) {
    damaged_shard("\"tallies\" has not four counts per entry and repetition");
  }

  expected_rounds expected;
  // The file does not hold the lengths; they are worked out again from the settings.
  expected.lengths.resize(repetitions);
  for (uint64_t k = 0; k < repetitions; ++k) {
    expected.lengths[k] = repetition_length(setup, k);
    expected.per_pair += static_cast<uint64_t>(expected.lengths[k]);
  }
  expected.matches.assign(n, 0);
  const length_profile profile(expected.lengths);
  // Without noise and with a fixed length, two deterministic entries play every repetition alike,
  // and check_pair_results is told so through `identical`.
  const bool same_every_time = setup.noise == 0 && !setup.random_length;
  // Each entry's counts over the range's matches, from its own side, as the
  // tallies must add up to: every match twice, against itself from each seat.
  std::vector<outcome_counts> from_pairs(n);

  part.pairs.resize(pairs.size());
  // Counts pairs over the whole run, row by row, not just those of the shard. With 4 entries,
  // self-play and the range 5 to 7 (end left out), row 0 is stepped over and index becomes 4; in
  // row 1 column 1 is passed by, and columns 2 and 3 are pairs 5 and 6.
  uint64_t index = 0;
  for (size_t row = 0; row < n && index < part.range.end; ++row) {
    const size_t start = setup.self_play ? row : row + 1;
    // Whole rows before the range are stepped over at once.
    if (index + (n - start) <= part.range.first) {
      index += n - start;
      continue;
    }
    for (size_t column = start; column < n && index < part.range.end; ++column, ++index) {
      if (index < part.range.first) continue;
      ++expected.matches[row];
      if (column != row) ++expected.matches[column];
      const shard_json& item = pairs[index - part.range.first];
      const std::string what = "pair " + std::to_string(index);
      if (!item.is_array() || item.size() != 9) damaged_shard(what + " is not nine numbers");
      uint64_t counts[7];
      for (size_t k = 0; k < 7; ++k) {
        // No count can exceed what the pair played: with 3 repetitions of 10 rounds, the four
        // outcomes are at most 30 and the wins and draws at most 3. The two sums below must then
        // match exactly.
        counts[k] = whole_number_in(item[k], what, 0, k < 4 ? expected.per_pair : repetitions);
      }
      pair_outcome& pair = part.pairs[index - part.range.first];
      pair.counts = {counts[0], counts[1], counts[2], counts[3]};
      pair.row_wins = counts[4];
      pair.column_wins = counts[5];
      pair.draws = counts[6];
      if (pair.counts.rounds() != expected.per_pair) damaged_shard(what + ": the rounds do not add up");
      if (pair.row_wins + pair.column_wins + pair.draws != repetitions) {
        damaged_shard(what + ": the matches do not add up");
      }
      pair.row_mean = number_in(item[7], what, -max_payoff, max_payoff);
      pair.column_mean = number_in(item[8], what, -max_payoff, max_payoff);
      const bool identical = same_every_time && is_deterministic(setup.entries[row]) &&
                             is_deterministic(setup.entries[column]);
      check_pair_results(setup, profile, identical, pair, what);
      const outcome_counts& c = pair.counts;
      // Seen from the column's seat, cd and dc change places.
      const outcome_counts mirrored = {c.cc, c.dc, c.cd, c.dd};
      // Against another entry, each side's counts go in twice; against itself, an entry gets one
      // view from each seat. Either way a match adds twice its rounds. Counts of 5, 3, 1, 1 give
      // the row 10, 6, 2, 2 against another entry, and 10, 4, 4, 2 in self-play.
      from_pairs[row] += c;
      from_pairs[column] += mirrored;
      if (column != row) {
        from_pairs[row] += c;
        from_pairs[column] += mirrored;
      }
    }
  }

  part.tallies.resize(n * repetitions);
  // Walks the flat list in the order file_text wrote it: entry by entry, four counts per
  // repetition.
  size_t at = 0;
  for (size_t e = 0; e < n; ++e) {
    outcome_counts sum;
    for (uint64_t k = 0; k < repetitions; ++k, at += 4) {
      // Doubled to agree with from_pairs: 3 matches of 10 rounds make 60. An entry with no pair in
      // the range must have zeros throughout.
      const uint64_t rounds = 2 * static_cast<uint64_t>(expected.lengths[k]) * expected.matches[e];
      const std::string what = "the tally of entry " + std::to_string(e);
      outcome_counts& tally = part.tallies[e * repetitions + k];
      tally = {whole_number_in(tallies[at], what, 0, rounds),
               whole_number_in(tallies[at + 1], what, 0, rounds),
               whole_number_in(tallies[at + 2], what, 0, rounds),
               whole_number_in(tallies[at + 3], what, 0, rounds)};
      if (tally.rounds() != rounds) damaged_shard(what + ": the rounds do not add up");
      sum += tally;
    }
    // The check above fixes only the number of rounds in each repetition; this one ties the kinds
    // of outcome to the pairs.
    if (sum != from_pairs[e]) {
      damaged_shard("the tallies of entry " + std::to_string(e) +
                    " do not add up to the counts of its pairs");
    }
  }
  return part;
}

}  // namespace

// The layout is built on the first call and lives until the program ends, so callers may keep the
// reference. The functions must stand in the order of shard_layout's members.
const shard_layout<run_setup, round_robin_part>& tournament_shards() {
  static const shard_layout<run_setup, round_robin_part> layout{
      run_text, settings_of, file_text, largest_data, part_of};
  return layout;
}

}  // namespace dilemma
