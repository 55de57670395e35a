#include "tournament/match.h"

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
  value = mix(value ^ ((static_cast<uint64_t>(row) << 32) | column));
  value = mix(value ^ repetition);
  return static_cast<uint32_t>(value ^ (value >> 32));
}

match_player::match_player(int32_t rounds)
    : rounds_(rounds), tally_(rounds), context_{state_, draws_, nullptr, nullptr} {}

void match_player::set_up(const strategy_spec& spec, int32_t player) {
  // The same answers the game's setup questions take, and the same draws.
  int32_t& choice = player == 1 ? state_.choice1 : state_.choice2;
  switch (spec.code) {
    case 3:
    case 4:
      if (spec.opening == opening_move::cooperate) choice = cooperate;
      if (spec.opening == opening_move::defect) choice = defect;
      if (spec.opening == opening_move::random) choice = draws_.draw() >= 0.5f ? defect : cooperate;
      break;
    case 8:
      (player == 1 ? state_.p1 : state_.p2) = spec.p;
      (player == 1 ? state_.q1 : state_.q2) = spec.q;
      choice = draws_.draw() < spec.y ? cooperate : defect;
      break;
    case 11:
      (player == 1 ? state_.forgive1 : state_.forgive2) = spec.forgive;
      break;
    default:
      break;
  }
}

match_result match_player::play(const strategy_spec& first, const strategy_spec& second,
                                uint32_t seed_word,
                                std::vector<std::pair<int32_t, int32_t>>* moves) {
  // A fresh run's first game: what carries over between games starts anew.
  state_.choice1 = state_.choice2 = cooperate;
  state_.last1 = state_.last2 = cooperate;
  state_.score = state_.score1 = state_.score2 = 0;
  tally_.label1 = tally_.label2 = blank_label;
  draws_.reseed(seed_word);

  begin_game(state_, tally_);
  set_up(first, 1);
  set_up(second, 2);
  if (moves != nullptr) moves->clear();
  for (int32_t i = 1; i <= rounds_; ++i) {
    play_strategy(context_, first.code, 1, i);
    play_strategy(context_, second.code, 2, i);
    settle_round(state_, tally_, i, nullptr);
    if (moves != nullptr) moves->emplace_back(state_.last1, state_.last2);
  }
  return {tally_.total1, tally_.total2};
}

}  // namespace dilemma
