// Tests for research/match beyond the game's ten rounds: the memory-one
// members that equal tit for tat and Pavlov play their moves exactly, noise
// flips the chosen moves from a generator of its own, and the match loop
// leaves for the rules what the game's settle_round() leaves, over long
// matches.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/round_rules.h"
#include "game/setup_answers.h"
#include "research/simulation/match.h"
#include "research/setup/strategy_spec.h"
#include "strategies/memory_one.h"
#include "strategies/strategy_registry.h"
#include "tests/support/move_letter.h"

namespace dilemma {
namespace {

using test_support::move_letter;
using move_pairs = std::vector<std::pair<int32_t, int32_t>>;

const char* const opponents[] = {
    "alld",     "allc",          "tft",       "tft:open=D",  "pavlov",
    "tf2t",     "spiteful",      "random",    "stochastic",  "stochastic:y=0.5,p=0.7,q=0.3",
    "tft-forgive", "tft-forgive:forgive=0.5", "tft:open=random", "pavlov:open=random",
};

strategy_spec memone(memory_one_probabilities chances) {
  strategy_spec spec;
  spec.name = "memone";
  spec.code = memory_one_code;
  spec.memory_one = chances;
  return spec;
}

std::string letters(const move_pairs& moves) {
  std::string text;
  for (const auto& [first, second] : moves) {
    text += move_letter(first);
    text += move_letter(second);
    text += ' ';
  }
  return text;
}

// memone (1, 0, 1, 0) opening C is tit for tat, (1, 0, 0, 1) Pavlov: the
// same moves round by round against every opponent, random ones included,
// in either seat, with and without noise.
TEST(NoisyMatchTest, MemoryOneMembersPlayAsTheirRules) {
  const std::pair<const char*, memory_one_probabilities> members[] = {
      {"tft", {1, 0, 1, 0, 1}},
      {"pavlov", {1, 0, 0, 1, 1}},
  };
  match_player player;
  uint32_t seed_word = 2024;
  for (const auto& [rule, chances] : members) {
    const strategy_spec original = parse_strategy_spec(rule);
    const strategy_spec member = memone(chances);
    for (const char* name : opponents) {
      const strategy_spec opponent = parse_strategy_spec(name);
      for (uint64_t threshold : {uint64_t{0}, noise_threshold(0.1)}) {
        for (bool first_seat : {true, false}) {
          match_conditions conditions;
          conditions.rounds = 200;
          conditions.seed_word = seed_word;
          conditions.noise_threshold = threshold;
          conditions.noise_seed = seed_word * 7919u;
          move_pairs expected, actual;
          const match_result a =
              first_seat ? player.play(original, opponent, conditions, &expected)
                         : player.play(opponent, original, conditions, &expected);
          const match_result b = first_seat ? player.play(member, opponent, conditions, &actual)
                                            : player.play(opponent, member, conditions, &actual);
          const std::string tag = std::string(rule) + " against " + name + (threshold ? ", noisy" : "") +
                                  (first_seat ? "" : ", second seat");
          EXPECT_EQ(letters(expected), letters(actual)) << tag;
          EXPECT_EQ(a.counts, b.counts) << tag;
          ++seed_word;
        }
      }
    }
  }
}

// Noise 0 is no noise: the same moves as the plain match, whatever the
// noise seed.
TEST(NoisyMatchTest, NoNoiseIsThePlainMatch) {
  match_player player(50);
  for (const char* first : opponents) {
    for (const char* second : opponents) {
      move_pairs plain, zero;
      player.play(parse_strategy_spec(first), parse_strategy_spec(second), 99, &plain);
      match_conditions conditions;
      conditions.rounds = 50;
      conditions.seed_word = 99;
      conditions.noise_threshold = noise_threshold(0);
      conditions.noise_seed = 12345;
      player.play(parse_strategy_spec(first), parse_strategy_spec(second), conditions, &zero);
      EXPECT_EQ(letters(plain), letters(zero)) << first << " against " << second;
    }
  }
}

TEST(NoisyMatchTest, Thresholds) {
  EXPECT_EQ(0u, noise_threshold(0));
  EXPECT_EQ(uint64_t{1} << 32, noise_threshold(1));
  EXPECT_EQ(uint64_t{1} << 31, noise_threshold(0.5));
  EXPECT_EQ(214748365u, noise_threshold(0.05));
}

// Noise leaves the strategies' draws as they were: random's choices under
// noise are its choices without it, flipped about as often as the noise
// says, independently for both players.
TEST(NoisyMatchTest, NoiseLeavesTheStrategiesDraws) {
  match_player player;
  const strategy_spec random = parse_strategy_spec("random");
  match_conditions conditions;
  conditions.rounds = 40000;
  conditions.seed_word = 31337;
  move_pairs plain, noisy;
  player.play(random, random, conditions, &plain);
  conditions.noise_threshold = noise_threshold(0.3);
  conditions.noise_seed = match_noise_seed(1, 2, 3, 4);
  player.play(random, random, conditions, &noisy);
  int flips1 = 0, flips2 = 0, both = 0;
  for (size_t k = 0; k < plain.size(); ++k) {
    const bool flip1 = plain[k].first != noisy[k].first;
    const bool flip2 = plain[k].second != noisy[k].second;
    flips1 += flip1;
    flips2 += flip2;
    both += flip1 && flip2;
  }
  // 0.3 * 40000 = 12000, standard deviation about 92; both: 3600, about 57.
  EXPECT_NEAR(12000, flips1, 460);
  EXPECT_NEAR(12000, flips2, 460);
  EXPECT_NEAR(3600, both, 290);
}

// The flipped move is the one the rules see: noise 1 makes allc's moves D
// and two tits for tat alternate between mutual defection and cooperation.
TEST(NoisyMatchTest, RulesSeeThePlayedMoves) {
  match_player player;
  match_conditions conditions;
  conditions.rounds = 4;
  conditions.noise_threshold = noise_threshold(1);
  move_pairs moves;
  player.play(parse_strategy_spec("tft"), parse_strategy_spec("tft"), conditions, &moves);
  EXPECT_EQ("DD CC DD CC ", letters(moves));
  player.play(parse_strategy_spec("spiteful"), parse_strategy_spec("allc"), conditions, &moves);
  // Spiteful chooses C, plays D; sees allc's D, chooses D from then on, plays C.
  EXPECT_EQ("DD CD CD CD ", letters(moves));
  player.play(parse_strategy_spec("pavlov"), parse_strategy_spec("alld"), conditions, &moves);
  // Pavlov chooses C and plays D, alld plays C: Pavlov won and keeps D,
  // which plays as C against alld's C: equal payoffs, it keeps C, and so on.
  EXPECT_EQ("DC CC DC CC ", letters(moves));
}

// The game's own loop, as the tournament played it before: restart,
// begin_game, setup answers, then per round both rules and settle_round()
// with a tally as long as the match.
move_pairs reference_match(const strategy_spec& first, const strategy_spec& second,
                           int32_t rounds, uint32_t seed_word) {
  match_state state;
  game_tally tally(rounds);
  seeded_decisions draws;
  strategy_context context{state, draws, nullptr, nullptr};
  restart_run(state, tally);
  draws.reseed(seed_word);
  begin_game(state, tally);
  int32_t player = 1;
  for (const strategy_spec* spec : {&first, &second}) {
    apply_setup_answers(state, player++, rule_row(spec->code).asks, setup_answers_of(*spec),
                        draws);
  }
  move_pairs moves;
  for (int32_t i = 1; i <= rounds; ++i) {
    rule_row(first.code).rule(context, first, 1, i);
    rule_row(second.code).rule(context, second, 2, i);
    settle_round(state, tally, i, nullptr);
    moves.emplace_back(state.last1, state.last2);
  }
  return moves;
}

// The match loop keeps what the rules read (payoffs, defection flags, last
// moves) as settle_round() does: the same moves over long matches.
TEST(NoisyMatchTest, LoopAgreesWithTheGamesRoundRules) {
  match_player player(300);
  uint32_t seed_word = 5;
  for (const char* first : opponents) {
    for (const char* second : opponents) {
      const strategy_spec a = parse_strategy_spec(first);
      const strategy_spec b = parse_strategy_spec(second);
      move_pairs moves;
      player.play(a, b, seed_word, &moves);
      EXPECT_EQ(letters(reference_match(a, b, 300, seed_word)), letters(moves))
          << first << " against " << second;
      ++seed_word;
    }
  }
}

}  // namespace
}  // namespace dilemma
