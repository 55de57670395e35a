/*
 * Plays one match between two strategies from a seed word. match_seed_word() derives that word
 * from the run's seed, the pair and the repetition, so a match does not depend on which others
 * were played before it. match_player keeps its state, tally and generator between matches and
 * resets them at the start of each play().
 */
#include "tournament/match.h"

#include "console/require.h"
#include "game/setup_answers.h"

namespace dilemma {

namespace {

uint32_t no_clock() { return 0; }

// splitmix64's finaliser: spreads neighbouring inputs over the whole word.
uint64_t mix(uint64_t value) {
  value += 0x9E3779B97F4A7C15u;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
  return value ^ (value >> 31);
}

}  // namespace

seeded_decisions::seeded_decisions() : generator_(no_clock) {}

void seeded_decisions::reseed(uint32_t seed_word) {
  generator_.set_seed_word(seed_word);
  generator_.rebuild_state();
}

uint32_t match_seed_word(uint64_t seed, uint32_t row, uint32_t column, uint64_t repetition) {
  uint64_t value = mix(seed);
  // The row fills the upper half and the column the lower, so (1, 2) and (2, 1) are different
  // inputs.
  value = mix(value ^ ((static_cast<uint64_t>(row) << 32) | column));
  value = mix(value ^ repetition);
  return static_cast<uint32_t>(value ^ (value >> 32));
}

match_player::match_player(int32_t rounds)
    : rounds_(rounds), tally_(rounds), context_{state_, draws_} {
  DILEMMA_REQUIRE(rounds >= 1);
}

void match_player::set_up(const strategy_spec& spec, int32_t player) {
  setup_answers answers;
  // Anything other than defect or random opens with cooperation.
  answers.opening = spec.opening == opening_move::defect   ? opening_choice::defect
                    : spec.opening == opening_move::random ? opening_choice::random
                                                           : opening_choice::cooperate;
  answers.y = spec.y;
  answers.p = spec.p;
  answers.q = spec.q;
  answers.forgive = spec.forgive;
  apply_setup_answers(state_, player, spec.code, answers, draws_);
}

match_result match_player::play(const strategy_spec& first, const strategy_spec& second,
                                uint32_t seed_word,
                                std::vector<std::pair<int32_t, int32_t>>* moves) {
  restart_run(state_, tally_);
  // Must come before set_up(), which is handed the generator too.
  draws_.reseed(seed_word);

  begin_game(state_, tally_);
  set_up(first, 1);
  set_up(second, 2);
  if (moves != nullptr) moves->clear();
  for (int32_t i = 1; i <= rounds_; ++i) {
    play_strategy(context_, first.code, 1, i);
    play_strategy(context_, second.code, 2, i);
    // Both moves are made before the round is settled, and the recorded pair is read after it.
    settle_round(state_, tally_, i, nullptr);
    if (moves != nullptr) moves->emplace_back(state_.last1, state_.last2);
  }
  return {tally_.total1, tally_.total2};
}

}  // namespace dilemma
