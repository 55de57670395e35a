#include "research/simulation/match.h"

#include <cmath>

#include "console/require.h"
#include "research/simulation/seed_mixing.h"
#include "game/setup_answers.h"
#include "strategies/strategy_registry.h"

namespace dilemma {

namespace {

uint32_t no_clock() { return 0; }

uint64_t match_word(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition) {
  uint64_t value = mix(seed);
  value = mix(value ^ ((static_cast<uint64_t>(row) << 32) | column));
  return mix(value ^ repetition);
}

// The noise generator: splitmix64, one 64-bit draw per round, its high half
// for player 1's move and its low half for player 2's.
using noise_generator = splitmix64;

// A player's payoff over rounds that ended as `counts` say, its own move
// first.
int64_t total_payoff(const payoff_table& pay, const outcome_counts& counts) {
  const auto paid = [&pay](int32_t own, int32_t opponent, uint64_t rounds) {
    return payoff_of(pay, own, opponent) * static_cast<int64_t>(rounds);
  };
  return paid(cooperate, cooperate, counts.cc) + paid(cooperate, defect, counts.cd) +
         paid(defect, cooperate, counts.dc) + paid(defect, defect, counts.dd);
}

}  // namespace

seeded_decisions::seeded_decisions() : generator_(no_clock) {}

void seeded_decisions::reseed(uint32_t seed_word) {
  generator_.set_seed_word(seed_word);
  generator_.rebuild_state();
}

uint32_t match_seed_word(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition) {
  const uint64_t value = match_word(seed, row, column, repetition);
  return static_cast<uint32_t>(value ^ (value >> 32));
}

uint64_t match_noise_seed(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition) {
  // A further mixing step with a constant of its own: no simple relation to
  // the seed word remains.
  return mix(match_word(seed, row, column, repetition) ^ 0x6E6F697365ull);  // "noise"
}

uint64_t noise_threshold(double chance) {
  DILEMMA_REQUIRE(chance >= 0 && chance <= 1);
  return static_cast<uint64_t>(std::llround(chance * 4294967296.0));
}

match_player::match_player(int32_t rounds)
    : rounds_(rounds), context_{state_, draws_, nullptr, nullptr, records_} {
  DILEMMA_REQUIRE(rounds >= 1);
}

void match_player::set_up(const strategy_spec& spec, int32_t player) {
  apply_setup_answers(state_, player, rule_row(spec.code).asks, setup_answers_of(spec), draws_);
}

template <bool noisy, bool remembering>
outcome_counts match_player::play_rounds(const strategy_spec& first, const strategy_spec& second,
                                         const match_conditions& conditions,
                                         std::vector<std::pair<int32_t, int32_t>>* moves) {
  // Indexed by outcome_of(player 1's move, player 2's). Every rule and every
  // opening writes 0 or 1, and a flip keeps it so: the moves are settled as
  // such and index the counts directly.
  uint64_t counts[4] = {0, 0, 0, 0};
  noise_generator noise(conditions.noise_seed);
  const uint64_t threshold = conditions.noise_threshold;
  const move_rule rule1 = rule_row(first.code).rule;
  const move_rule rule2 = rule_row(second.code).rule;
  for (int32_t i = 1; i <= conditions.rounds; ++i) {
    rule1(context_, first, 1, i);
    rule2(context_, second, 2, i);
    if constexpr (noisy) {
      const uint64_t x = noise.next();
      state_.choice1 ^= static_cast<int32_t>((x >> 32) < threshold);
      state_.choice2 ^= static_cast<int32_t>((x & 0xFFFFFFFFu) < threshold);
    }
    // The move rules see the game's payoffs whatever the run's payoffs are:
    // those score the counts afterwards.
    settle_moves<move_values::zero_or_one>(state_, game_payoffs);
    ++counts[outcome_of(state_.last1, state_.last2)];
    if constexpr (remembering) {
      note_round(records_[0], state_.last1, state_.last2);
      note_round(records_[1], state_.last2, state_.last1);
    }
    if (moves != nullptr) moves->emplace_back(state_.last1, state_.last2);
  }
  return {counts[0], counts[1], counts[2], counts[3]};
}

match_result match_player::play(const strategy_spec& first, const strategy_spec& second,
                                const match_conditions& conditions,
                                std::vector<std::pair<int32_t, int32_t>>* moves) {
  DILEMMA_REQUIRE(conditions.rounds >= 1);
  // The game's own start of a run and of a game: moves, flags and payoffs.
  restart_run(state_, start_tally_);
  draws_.reseed(conditions.seed_word);
  begin_game(state_, start_tally_);
  set_up(first, 1);
  set_up(second, 2);
  if (moves != nullptr) moves->clear();

  match_result result;
  const bool noisy = conditions.noise_threshold != 0;
  if (rule_row(first.code).remembers || rule_row(second.code).remembers) {
    records_[0] = records_[1] = move_record{};
    result.counts = noisy ? play_rounds<true, true>(first, second, conditions, moves)
                          : play_rounds<false, true>(first, second, conditions, moves);
  } else {
    result.counts = noisy ? play_rounds<true, false>(first, second, conditions, moves)
                          : play_rounds<false, false>(first, second, conditions, moves);
  }
  const outcome_counts& c = result.counts;
  result.total1 = total_payoff(game_payoffs, c);
  result.total2 = total_payoff(game_payoffs, {c.cc, c.dc, c.cd, c.dd});
  return result;
}

}  // namespace dilemma
