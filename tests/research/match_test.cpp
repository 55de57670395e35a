// Tests for research/match: a tournament match plays the moves that the
// game shows for the same choices, and the sequences that the move rules
// give by hand.

#include "research/simulation/match.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/game_loop.h"
#include "research/setup/strategy_spec.h"
#include "tests/support/fake_console.h"
#include "tests/support/move_letter.h"
#include "tests/support/scripted_draws.h"

namespace dilemma {
namespace {

using test_support::fake_console;
using test_support::scripted_draws;
using test_support::move_letter;

using move_pairs = std::vector<std::pair<int32_t, int32_t>>;

// An entry as the tournament names it and as the game's setup is typed.
struct entry {
  const char* spec;
  const char* typed;
};

const entry deterministic[] = {
    {"alld", "1\n"},          {"allc", "2\n"},         {"tft", "3\n0\n"},
    {"tft:open=D", "3\n1\n"}, {"pavlov", "4\n0\n"},    {"pavlov:open=D", "4\n1\n"},
    {"tf2t", "5\n"},          {"spiteful", "6\n"},
};

// Their answers to the setup questions are what the defaults stand for.
const entry probabilistic[] = {
    {"random", "7\n"},
    {"stochastic", "8\n0.9\n0.9\n0.2\n"},
    {"stochastic:y=0.5,p=0.7,q=0.3", "8\n0.5\n0.7\n0.3\n"},
    {"tft-forgive", "11\n0.05\n"},
    {"tft-forgive:forgive=0.5", "11\n0.5\n"},
    {"tft:open=random", "3\n8888\n"},
    {"pavlov:open=random", "4\n8888\n"},
};

// "C D, D C, ..." for a list of move pairs, player 1's move first.
std::string pairs_text(const move_pairs& moves) {
  std::string text;
  for (const auto& [first, second] : moves) {
    if (!text.empty()) text += ", ";
    text += move_letter(first);
    text += ' ';
    text += move_letter(second);
  }
  return text;
}

// The label inside "( ... )" that starts at `from` in a round line.
int32_t move_of_label(const std::string& record, size_t from) {
  const size_t open = record.find("( ", from);
  if (open == std::string::npos) return -1;
  const std::string label = record.substr(open + 2, label_length);
  return label == "Cooperate" ? cooperate : label == "Defect   " ? defect : -1;
}

struct game_outcome {
  move_pairs moves;     // read back from the round lines
  std::string totals;   // the two total records
};

// One whole game as a user plays it: both setups typed, then "n". Random
// decisions come from `draws`.
game_outcome play_game(const std::string& typed, random_decisions& draws) {
  fake_console console(typed + "n\n");
  game_loop loop(console.io, draws);
  loop.play_games();
  game_outcome outcome;
  for (const std::string& record : console.records()) {
    if (record.rfind(" Player1 score=", 0) == 0) {
      const size_t second = record.find("player2 score=");
      outcome.moves.emplace_back(move_of_label(record, 0), move_of_label(record, second));
    }
    if (record.rfind(" >>>Player", 0) == 0) outcome.totals += record + "\n";
  }
  return outcome;
}

std::string totals_text(const match_result& result) {
  return " >>>Player1 Total Score=  " + std::to_string(result.total1) + "\n" +
         " >>>Player2 Total Score=  " + std::to_string(result.total2) + "\n";
}

// Every ordered pair of deterministic entries, the same entry twice
// included: the game's round lines and totals are the tournament's.
TEST(MatchTest, DeterministicPairsPlayAsInTheGame) {
  match_player player(game_loop::rounds_per_game);
  for (const entry& first : deterministic) {
    for (const entry& second : deterministic) {
      const std::string tag = std::string(first.spec) + " against " + second.spec;
      scripted_draws no_draws;
      const game_outcome game = play_game(std::string(first.typed) + second.typed, no_draws);
      ASSERT_EQ(10u, game.moves.size()) << tag;

      move_pairs moves;
      const match_result result = player.play(parse_strategy_spec(first.spec),
                                              parse_strategy_spec(second.spec), 7, &moves);
      EXPECT_EQ(pairs_text(game.moves), pairs_text(moves)) << tag;
      EXPECT_EQ(game.totals, totals_text(result)) << tag;
      EXPECT_EQ(0, no_draws.calls) << tag;
    }
  }
}

// With the game's decisions drawn from a generator seeded as the match's,
// every random decision falls the same way: both make the same draws in the
// same order (setup of player 1, setup of player 2, then each round player
// 1 before player 2).
TEST(MatchTest, RandomEntriesDrawAsTheGameDoes) {
  std::vector<entry> entries(std::begin(deterministic), std::end(deterministic));
  entries.insert(entries.end(), std::begin(probabilistic), std::end(probabilistic));
  match_player player(game_loop::rounds_per_game);
  uint32_t seed_word = 12345;
  int mixed_rounds = 0;  // rounds of random entries in which the moves differed
  for (const entry& first : entries) {
    for (const entry& second : entries) {
      const std::string tag = std::string(first.spec) + " against " + second.spec +
                              ", seed word " + std::to_string(seed_word);
      seeded_decisions draws;
      draws.reseed(seed_word);
      const game_outcome game = play_game(std::string(first.typed) + second.typed, draws);
      move_pairs moves;
      const match_result result = player.play(parse_strategy_spec(first.spec),
                                              parse_strategy_spec(second.spec), seed_word, &moves);
      EXPECT_EQ(pairs_text(game.moves), pairs_text(moves)) << tag;
      EXPECT_EQ(game.totals, totals_text(result)) << tag;
      for (const auto& [a, b] : moves) mixed_rounds += a != b;
      seed_word = seed_word * 2654435761u + 1;
    }
  }
  EXPECT_GT(mixed_rounds, 0);
}

// Sequences worked out from the move rules; C is Cooperate, D Defect,
// player 1's move first.
TEST(MatchTest, SequencesFromTheRules) {
  static const struct {
    const char* first;
    const char* second;
    const char* moves;
    int32_t total1, total2;
  } cases[] = {
      // Pavlov opening C against ALLD: a loss switches to D, mutual
      // defection returns to C.
      {"pavlov", "alld", "C D, D D, C D, D D, C D, D D, C D, D D, C D, D D", 5, 30},
      // Opening D against ALLC wins and stays.
      {"pavlov:open=D", "allc", "D C, D C, D C, D C, D C, D C, D C, D C, D C, D C", 50, 0},
      // Opening D against tit for tat: win (stay D), mutual defection (to C),
      // loss (to D), over and over.
      {"pavlov:open=D", "tft", "D C, D D, C D, D C, D D, C D, D C, D D, C D, D C", 23, 18},
      {"pavlov:open=D", "pavlov:open=D", "D D, C C, C C, C C, C C, C C, C C, C C, C C, C C",
       28, 28},
      // Two tits for tat with different openings swap their moves.
      {"tft", "tft:open=D", "C D, D C, C D, D C, C D, D C, C D, D C, C D, D C", 25, 25},
      {"tft", "alld", "C D, D D, D D, D D, D D, D D, D D, D D, D D, D D", 9, 14},
      // Tit for two tats waits for two defections in a row.
      {"tf2t", "alld", "C D, C D, D D, D D, D D, D D, D D, D D, D D, D D", 8, 18},
      {"tf2t", "tft:open=D", "C D, C C, C C, C C, C C, C C, C C, C C, C C, C C", 27, 32},
      // Spiteful never forgives the opening defection.
      {"spiteful", "tft:open=D", "C D, D C, D D, D D, D D, D D, D D, D D, D D, D D", 13, 13},
      {"alld", "spiteful", "D C, D D, D D, D D, D D, D D, D D, D D, D D, D D", 14, 9},
      // Probabilities that make every decision certain.
      {"stochastic:y=1,p=1,q=0", "alld", "C D, D D, D D, D D, D D, D D, D D, D D, D D, D D", 9,
       14},
      {"stochastic:y=0,p=1,q=1", "allc", "D C, C C, C C, C C, C C, C C, C C, C C, C C, C C", 32,
       27},
      {"tft-forgive:forgive=1", "alld", "C D, C D, C D, C D, C D, C D, C D, C D, C D, C D", 0,
       50},
  };
  match_player player(10);
  for (const auto& c : cases) {
    const std::string tag = std::string(c.first) + " against " + c.second;
    move_pairs moves;
    const match_result result =
        player.play(parse_strategy_spec(c.first), parse_strategy_spec(c.second), 99, &moves);
    EXPECT_EQ(c.moves, pairs_text(moves)) << tag;
    EXPECT_EQ(c.total1, result.total1) << tag;
    EXPECT_EQ(c.total2, result.total2) << tag;
  }
}

// Nothing carries over from one match to the next: a spiteful player or a
// tit for two tats that was provoked starts its next match afresh.
TEST(MatchTest, EachMatchStartsAfresh) {
  match_player player(3);
  move_pairs moves;
  player.play(parse_strategy_spec("spiteful"), parse_strategy_spec("alld"), 1, &moves);
  EXPECT_EQ("C D, D D, D D", pairs_text(moves));
  const match_result again =
      player.play(parse_strategy_spec("spiteful"), parse_strategy_spec("allc"), 1, &moves);
  EXPECT_EQ("C C, C C, C C", pairs_text(moves));
  EXPECT_EQ(9, again.total1);
  player.play(parse_strategy_spec("alld"), parse_strategy_spec("tf2t"), 1, &moves);
  EXPECT_EQ("D C, D C, D D", pairs_text(moves));
  player.play(parse_strategy_spec("allc"), parse_strategy_spec("tf2t"), 1, &moves);
  EXPECT_EQ("C C, C C, C C", pairs_text(moves));
}

// More rounds than the game's ten: the logs and flags cover every round.
TEST(MatchTest, LongMatches) {
  match_player player(1000);
  move_pairs moves;
  const match_result result =
      player.play(parse_strategy_spec("tf2t"), parse_strategy_spec("tft:open=D"), 1, &moves);
  ASSERT_EQ(1000u, moves.size());
  EXPECT_EQ(5 * 1 + 3 * 999, result.total2);
  EXPECT_EQ(0 + 3 * 999, result.total1);
}

}  // namespace
}  // namespace dilemma
