#include "evolve/shard_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "evolve/options.h"
#include "evolve/share_bounds.h"
#include "evolve/trajectory_sampling.h"
#include "research/cli/common_options.h"
#include "research/cli/shard_reading.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {

namespace {

using shard_json = nlohmann::ordered_json;

// Every whole number up to 2^53 is a double, and sums of such numbers up
// to 2^53 are exact.
constexpr uint64_t exact_doubles = uint64_t{1} << 53;

uint64_t saturated_sum(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// Runs as the report counts them, from 1.
std::string run_name(uint64_t r) { return "run " + std::to_string(r + 1); }

std::string runs_name(run_range runs) {
  return runs.size() == 1 ? run_name(runs.first)
                          : "runs " + std::to_string(runs.first + 1) + " to " +
                                std::to_string(runs.end);
}

// What every run of a setup has in common.
struct run_rules {
  const moran_setup* setup = nullptr;
  uint64_t population = 0;
  bool mutating = false;
  int32_t fixed_at_start = -1;  // the entry that holds everyone at the start, or -1
};

run_rules rules_of(const moran_setup& setup) {
  run_rules rules;
  rules.setup = &setup;
  for (const uint32_t count : setup.counts) rules.population += count;
  rules.mutating = setup.mutation > 0;
  for (size_t e = 0; e < setup.counts.size(); ++e) {
    if (setup.counts[e] == rules.population) rules.fixed_at_start = static_cast<int32_t>(e);
  }
  return rules;
}

// One run's entry that fixed and steps, checked against the way a run
// ends: with mutation after every step and no fixation; without, when an
// entry has fixed, which takes at least as many steps as it has
// individuals to gain, or else after every step.
moran_run run_of(const shard_json& fixed, const shard_json& steps, uint64_t r,
                 const run_rules& rules) {
  const moran_setup& setup = *rules.setup;
  const std::string what = run_name(r);
  const size_t n = setup.counts.size();
  moran_run run;
  if (fixed.is_number_unsigned() && fixed.get<uint64_t>() < n) {
    run.fixed = static_cast<int32_t>(fixed.get<uint64_t>());
  } else if (!(fixed.is_number_integer() && !fixed.is_number_unsigned() &&
               fixed.get<int64_t>() == -1)) {
    damaged_shard(what + ": the entry that fixed is not -1 or one from 0 to " +
                  std::to_string(n - 1));
  }
  run.steps = whole_number_in(steps, what + ": the step count", 0, setup.max_steps);
  const std::string limit = std::to_string(setup.max_steps);
  if (rules.mutating) {
    if (run.fixed >= 0 || run.steps != setup.max_steps) {
      damaged_shard(what + ": with mutation every run lasts " + limit + " steps and none fixes");
    }
  } else if (rules.fixed_at_start >= 0) {
    if (run.fixed != rules.fixed_at_start || run.steps != 0) {
      damaged_shard(what + ": the population has fixed at the start");
    }
  } else if (run.fixed < 0) {
    if (run.steps != setup.max_steps) {
      damaged_shard(what + ": it ended before " + limit + " steps without a fixation");
    }
  } else {
    const uint32_t start = setup.counts[static_cast<size_t>(run.fixed)];
    if (start == 0 || run.steps < rules.population - start) {
      damaged_shard(what + ": \"" + setup.game.entries[static_cast<size_t>(run.fixed)].name +
                    "\" cannot fix in " + std::to_string(run.steps) + " steps");
    }
  }
  return run;
}

// The count sums of one piece (the file's "share sums"): whole numbers,
// each at most the population times the piece's states (its bound, added
// as the runs add their sums, which rounding cannot pass), and, where
// doubles are exact, together exactly that.
void read_piece_count_sums(const shard_json& row, run_range runs, const moran_part& part,
                           const run_rules& rules, double* sums) {
  const size_t n = rules.setup->counts.size();
  double bound = 0;
  uint64_t total = 0;
  for (uint64_t r = runs.first; r < runs.end; ++r) {
    const uint64_t most = rules.population * (part.runs[r - part.range.first].steps + 1);
    bound += static_cast<double>(most);
    total = saturated_sum(total, most);
  }
  const std::string what = "the share sums of " + runs_name(runs);
  if (!row.is_array() || row.size() != n) damaged_shard(what + " are not one number per entry");
  const bool exact = total <= exact_doubles;
  uint64_t whole_total = 0;
  for (size_t e = 0; e < n; ++e) {
    const double sum = row[e].is_number() ? row[e].get<double>() : -1;
    if (!(sum >= 0 && sum <= bound) || std::floor(sum) != sum) {
      damaged_shard(what + " are not whole numbers from 0 to " +
                    std::to_string(static_cast<uint64_t>(bound)));
    }
    if (exact) whole_total = saturated_sum(whole_total, static_cast<uint64_t>(sum));
    sums[e] = sum;
  }
  if (exact && whole_total != total) {
    damaged_shard(what + " do not add up to the population in every state");
  }
}

// Each entry's sum over each piece within what the steps of the piece's
// runs allow (evolve/share_bounds.h); run 1's part exactly that of its
// trajectory when the trajectory has every state.
void check_count_sum_bounds(const moran_part& part, const moran_pieces& pieces,
                            uint64_t first_piece, const run_rules& rules) {
  const size_t n = rules.setup->counts.size();
  for (size_t p = 0; p * n < part.piece_count_sums.size(); ++p) {
    const run_range runs = pieces.runs_of(first_piece + p);
    std::span<const moran_run> piece =
        std::span(part.runs).subspan(runs.first - part.range.first, runs.size());
    std::vector<long double> known(n, 0);
    const bool whole_trajectory =
        runs.holds(0) && part.trajectory.size() == part.runs[0].steps + 1;
    if (whole_trajectory) {
      for (const std::vector<uint32_t>& state : part.trajectory) {
        for (size_t e = 0; e < n; ++e) known[e] += state[e];
      }
      piece = piece.subspan(1);  // run 1 opens the first piece
    }
    const share_bounds bounds(rules.setup->counts, rules.population, rules.mutating, piece);
    for (size_t e = 0; e < n; ++e) {
      const long double low = bounds.of(e)[0] + known[e], high = bounds.of(e)[1] + known[e];
      const long double sum = part.piece_count_sums[p * n + e];
      // Runs' sums added as doubles round beyond 2^53, half a unit each.
      const long double room =
          high <= 0x1p53L ? 0 : high * 0x1p-53L * static_cast<long double>(runs.size() + 1);
      if (sum < low - room || sum > high + room) {
        damaged_shard("the share sums of " + runs_name(runs) + " are not within what " +
                      (whole_trajectory ? "run 1's trajectory and " : "") +
                      "the runs' steps allow for \"" + rules.setup->game.entries[e].name + "\"");
      }
    }
  }
}

// The matches the runs played: every match (N (N - 1) / 2 at a run's start,
// N - 1 a step) when no pair is cached, none when every pair is, else at
// most every match.
uint64_t matches_of(const shard_json& data, const moran_part& part, const run_rules& rules) {
  const moran_setup& setup = *rules.setup;
  const uint64_t n = rules.population;
  uint64_t most = 0;
  for (const moran_run& run : part.runs) {
    most = saturated_sum(most, saturated_sum(n * (n - 1) / 2, run.steps * (n - 1)));
  }
  const uint64_t entries = setup.counts.size();
  const uint64_t cached = cached_match_count(setup);
  uint64_t least = 0;
  if (cached == 0) least = most;
  if (cached == entries * (entries + 1) / 2) most = 0;
  return whole_member(data, "matches", least, most);
}

// Run 0's trajectory, row by row against the process: it has the rows the
// run's steps give (evolve/trajectory_sampling.h), starts from the counts,
// keeps the population, moves one individual at most a step (a newborn of
// an entry present, without mutation) and, without mutation, stops at the
// first fixation, the run's.
std::vector<std::vector<uint32_t>> trajectory_of(const shard_json& rows, const moran_run& run,
                                                 const run_rules& rules) {
  const moran_setup& setup = *rules.setup;
  const size_t n = setup.counts.size();
  if (!rows.is_array()) damaged_shard("\"trajectory\" is not a list");
  const uint64_t expected_rows = trajectory_rows(run.steps);
  if (rows.size() != expected_rows) {
    damaged_shard("the trajectory has not " + std::to_string(expected_rows) + " rows for run 1's " +
                  std::to_string(run.steps) + " steps");
  }
  std::vector<std::vector<uint32_t>> trajectory;
  trajectory.reserve(rows.size());
  for (size_t t = 0; t < rows.size(); ++t) {
    const shard_json& row = rows[t];
    const uint64_t step = trajectory_step(run.steps, t);
    const std::string what = "step " + std::to_string(step) + " of the trajectory";
    if (!row.is_array() || row.size() != n) damaged_shard(what + " has not one count per entry");
    std::vector<uint32_t> counts(n);
    uint64_t population = 0;
    int32_t fixed = -1;
    for (size_t e = 0; e < n; ++e) {
      counts[e] = static_cast<uint32_t>(
          whole_number_in(row[e], "a count of " + what, 0, rules.population));
      population += counts[e];
      if (counts[e] == rules.population) fixed = static_cast<int32_t>(e);
    }
    if (population != rules.population) {
      damaged_shard(what + " has not the population of " + std::to_string(rules.population));
    }
    if (t == 0 && counts != setup.counts) {
      damaged_shard("the trajectory does not start from the counts");
    }
    if (t > 0) {
      // Each step has one newborn: the rows' steps apart, at most as many.
      const std::vector<uint32_t>& before = trajectory.back();
      const uint64_t steps_between = step - trajectory_step(run.steps, t - 1);
      uint64_t born = 0;
      bool possible = true;
      for (size_t e = 0; e < n; ++e) {
        if (counts[e] > before[e]) {
          born += counts[e] - before[e];
          if (!rules.mutating && before[e] == 0) possible = false;
        }
      }
      if (!possible || born > steps_between) {
        damaged_shard(what + " is not " +
                      (steps_between == 1 ? std::string("one step")
                                          : std::to_string(steps_between) + " steps") +
                      " of the process");
      }
    }
    if (!rules.mutating && fixed >= 0 && t + 1 < rows.size()) {
      damaged_shard("the trajectory goes on after a fixation at step " + std::to_string(step));
    }
    if (!rules.mutating && t + 1 == rows.size() && fixed != run.fixed) {
      damaged_shard("the trajectory does not end as run 1 ended");
    }
    trajectory.push_back(std::move(counts));
  }
  return trajectory;
}

// --- the grid sums (evolve/share_grid.h) ---

std::string wide_text(wide_count value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// A whole number written as decimal digits, within `high`.
wide_count wide_in(const shard_json& value, const std::string& what, wide_count high) {
  const std::string digits = value.is_string() ? value.get<std::string>() : "";
  if (digits.empty() || digits.size() > 39 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    damaged_shard(what + " is not a whole number written in digits");
  }
  wide_count number = 0;
  for (const char digit : digits) {
    const auto d = static_cast<unsigned>(digit - '0');
    if (d > high || number > (high - d) / 10) damaged_shard(what + " is beyond what the runs allow");
    number = number * 10 + d;
  }
  return number;
}

void write_grid_sums(const moran_sums& sums, size_t n, shard_json& data) {
  shard_json counts = shard_json::array(), squares = shard_json::array();
  for (size_t at = 0; at < sums.counts.size(); at += n) {
    const auto from = static_cast<ptrdiff_t>(at), to = static_cast<ptrdiff_t>(at + n);
    counts.push_back(std::vector<uint64_t>(sums.counts.begin() + from, sums.counts.begin() + to));
    squares.push_back(
        std::vector<uint64_t>(sums.squares.begin() + from, sums.squares.begin() + to));
  }
  shard_json run_squares = shard_json::array();
  for (const wide_count square : sums.run_squares) run_squares.push_back(wide_text(square));
  data["grid_sums"] = std::move(counts);
  data["grid_square_sums"] = std::move(squares);
  data["time_sum_squares"] = std::move(run_squares);
}

// The grid's sums: one row per point of one number per entry. At a point
// the R runs' counts add up to R N; at the start each entry's to R times
// its count; the squares S of counts summing to C lie between C^2 / R
// (all equal) and N C (each count at most N).
moran_sums grid_sums_of(const shard_json& data, const moran_part& part, const run_rules& rules) {
  const moran_setup& setup = *rules.setup;
  const size_t n = setup.counts.size();
  const uint64_t runs = part.range.size();
  const uint64_t points = share_grid_points(setup.max_steps);
  const shard_json& counts = list_member(data, "grid_sums");
  const shard_json& squares = list_member(data, "grid_square_sums");
  const shard_json& run_squares = list_member(data, "time_sum_squares");
  if (counts.size() != points || squares.size() != points) {
    damaged_shard("the grid sums have not " + std::to_string(points) + " rows");
  }
  if (run_squares.size() != n) damaged_shard("\"time_sum_squares\" has not one item per entry");
  moran_sums sums;
  sums.resize(static_cast<size_t>(points), n);
  const uint64_t all = runs * rules.population;
  for (size_t k = 0; k < points; ++k) {
    const std::string at = "at step " + std::to_string(share_grid_step(setup.max_steps, k));
    const std::string what = "the grid sums " + at;
    if (!counts[k].is_array() || counts[k].size() != n || !squares[k].is_array() ||
        squares[k].size() != n) {
      damaged_shard(what + " have not one number per entry");
    }
    uint64_t total = 0;
    for (size_t e = 0; e < n; ++e) {
      const uint64_t count = whole_number_in(counts[k][e], "a grid sum " + at, 0, all);
      const uint64_t square =
          whole_number_in(squares[k][e], "a grid square sum " + at, 0, rules.population * count);
      const wide_count least = static_cast<wide_count>(count) * count;
      if (static_cast<wide_count>(square) * runs < least) {
        damaged_shard(what + " have squares too small for their counts");
      }
      if (k == 0 && (count != runs * setup.counts[e] ||
                     square != runs * uint64_t{setup.counts[e]} * setup.counts[e])) {
        damaged_shard("the grid sums at the start are not the counts");
      }
      total += count;
      sums.counts[k * n + e] = count;
      sums.squares[k * n + e] = square;
    }
    if (total != all) damaged_shard(what + " do not add up to the population in every run");
  }
  // A run's time sum is at most N (steps + 1).
  wide_count most = 0;
  for (const moran_run& run : part.runs) {
    const wide_count time_sum = static_cast<wide_count>(rules.population) * (run.steps + 1);
    most += time_sum * time_sum;
  }
  for (size_t e = 0; e < n; ++e) {
    sums.run_squares[e] = wide_in(run_squares[e], "a time sum square", most);
  }
  return sums;
}

std::string run_text(const moran_setup& setup) {
  shard_json run;
  run["model"] = "moran";
  write_entries(setup.game.entries, run);
  run["counts"] = setup.counts;
  write_match_settings(setup.game, run);
  run["mutation"] = setup.mutation;
  run["max_steps"] = setup.max_steps;
  run["runs"] = setup.runs;
  run["seed"] = setup.game.seed;
  return run.dump();
}

moran_setup settings_of(std::string_view text) {
  const shard_json run = parse_member<shard_json>(text, "run");
  moran_setup setup;
  if (text_in(member_of(run, "model"), "\"model\"") != "moran") {
    damaged_shard("\"model\" is not \"moran\"");
  }
  setup.game.entries = read_entries(run);
  const shard_json& counts = list_member(run, "counts");
  if (counts.size() != setup.game.entries.size()) {
    damaged_shard("\"counts\" has not one count per entry");
  }
  uint64_t population = 0;
  setup.counts.reserve(counts.size());
  for (const shard_json& count : counts) {
    setup.counts.push_back(static_cast<uint32_t>(whole_number_in(count, "a count", 1, max_count)));
    population += setup.counts.back();
  }
  if (population < 2 || population > max_population) {
    damaged_shard("the counts do not add up to a population from 2 to " +
                  std::to_string(max_population));
  }
  read_match_settings(run, 0, setup.game);
  setup.mutation = number_in(member_of(run, "mutation"), "\"mutation\"", 0, 1);
  setup.max_steps = whole_member(run, "max_steps", 1, max_generations);
  setup.runs = whole_member(run, "runs", 1, max_runs);
  setup.game.seed = whole_member(run, "seed", 0, UINT64_MAX);
  setup.game.jobs = 1;
  return setup;
}

std::string file_text(const moran_setup& setup, shard_position position, const moran_part& part,
                      const char* version) {
  const size_t n = setup.counts.size();
  shard_json fixed = shard_json::array(), steps = shard_json::array();
  for (const moran_run& run : part.runs) {
    fixed.push_back(run.fixed);
    steps.push_back(run.steps);
  }
  shard_json sums = shard_json::array();
  for (size_t at = 0; at < part.piece_count_sums.size(); at += n) {
    const auto row = part.piece_count_sums.begin() + static_cast<ptrdiff_t>(at);
    sums.push_back(std::vector<double>(row, row + static_cast<ptrdiff_t>(n)));
  }
  shard_json data;
  data["first_run"] = part.range.first;
  data["end_run"] = part.range.end;
  data["fixed"] = std::move(fixed);
  data["steps"] = std::move(steps);
  data["share_sums"] = std::move(sums);
  data["matches"] = part.matches_played;
  write_grid_sums(part.sums, n, data);
  data["trajectory"] = part.range.holds(0) ? shard_json(part.trajectory) : shard_json(nullptr);
  const shard_document document{position.index + 1, position.count, run_text(setup), data.dump()};
  return format_shard_document("dilemma-evolve", version, document);
}

uint64_t largest_data(const moran_setup& setup, shard_position position) {
  constexpr uint64_t real = 26;   // "-1.2345678901234567e-308" and a comma
  constexpr uint64_t count = 8;   // a count of the population (7 digits) and a comma
  const run_range runs = shard_runs(setup, position);
  const uint64_t n = setup.counts.size();
  const uint64_t run_items = runs.size() * (9 + 11);  // an entry or -1, up to 10^9 steps
  const uint64_t sums = moran_piece_plan(setup).pieces_in(runs) * (2 + n * real);
  const uint64_t rows = std::min(setup.max_steps + 1, trajectory_grid_states + 1);
  const uint64_t trajectory = runs.holds(0) ? rows * (2 + n * count) : 0;
  // Grid sums up to 10^13 and their squares up to 10^19, time sum squares
  // of 39 digits, with commas and quotes.
  const uint64_t grid = share_grid_points(setup.max_steps) * (4 + n * (15 + 21)) + n * 42;
  return 256 + run_items + sums + trajectory + grid;
}

moran_part part_of(const moran_setup& setup, const shard_document& document) {
  const shard_json data = parse_member<shard_json>(document.data, "data");
  const size_t n = setup.counts.size();
  const run_rules rules = rules_of(setup);
  moran_part part;
  part.range = shard_runs(setup, {document.shard - 1, document.shards});
  if (whole_member(data, "first_run", 0, UINT64_MAX) != part.range.first ||
      whole_member(data, "end_run", 0, UINT64_MAX) != part.range.end) {
    damaged_shard("its runs are not those of shard " + std::to_string(document.shard) + " of " +
                  std::to_string(document.shards));
  }
  const moran_pieces pieces = moran_piece_plan(setup);
  const uint64_t first_piece = pieces.first_piece(part.range);
  const shard_json& fixed = list_member(data, "fixed");
  const shard_json& steps = list_member(data, "steps");
  const shard_json& sums = list_member(data, "share_sums");
  // The lists are in memory already: their sizes bound what is made of them.
  if (fixed.size() != part.range.size()) damaged_shard("\"fixed\" has not one item per run");
  if (steps.size() != part.range.size()) damaged_shard("\"steps\" has not one item per run");
  if (sums.size() != pieces.pieces_in(part.range)) {
    damaged_shard("\"share_sums\" has not one item per piece of the runs");
  }

  part.runs.reserve(fixed.size());
  for (size_t k = 0; k < fixed.size(); ++k) {
    part.runs.push_back(run_of(fixed[k], steps[k], part.range.first + k, rules));
  }
  part.piece_count_sums.resize(sums.size() * n);
  for (size_t p = 0; p < sums.size(); ++p) {
    read_piece_count_sums(sums[p], pieces.runs_of(first_piece + p), part, rules,
                          part.piece_count_sums.data() + p * n);
  }
  part.matches_played = matches_of(data, part, rules);
  part.sums = grid_sums_of(data, part, rules);
  const shard_json& trajectory = member_of(data, "trajectory");
  if (part.range.holds(0)) {
    part.trajectory = trajectory_of(trajectory, part.runs[0], rules);
  } else if (!trajectory.is_null()) {
    damaged_shard("a trajectory in a shard without run 1");
  }
  check_count_sum_bounds(part, pieces, first_piece, rules);
  return part;
}

}  // namespace

const shard_layout<moran_setup, moran_part>& moran_shards() {
  static const shard_layout<moran_setup, moran_part> layout{
      run_text, settings_of, file_text, largest_data, part_of};
  return layout;
}

}  // namespace dilemma
