#ifndef DILEMMA_TESTS_SUPPORT_SCRIPTED_MATCH_H_
#define DILEMMA_TESTS_SUPPORT_SCRIPTED_MATCH_H_

// A research match against a scripted opponent: the opponent is the entry
// "cycler:SCRIPT", so that it plays the script's k-th move in round k, and
// the match lasts as many rounds as the script has moves. Moves come back
// as letters ("CCDC"), as played.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "research/setup/strategy_spec.h"
#include "research/simulation/match.h"
#include "tests/support/move_letter.h"

namespace dilemma::test_support {

using move_pairs = std::vector<std::pair<int32_t, int32_t>>;

struct played_moves {
  std::string own, opponent;
};

// Each side's moves as letters, `entry_first` saying whose the first of
// every pair is.
inline played_moves letters_of(const move_pairs& moves, bool entry_first) {
  played_moves letters;
  for (const auto& [first, second] : moves) {
    letters.own += move_letter(entry_first ? first : second);
    letters.opponent += move_letter(entry_first ? second : first);
  }
  return letters;
}

// `entry` against "cycler:PATTERN" for `rounds` rounds, in seat 1 when
// `entry_first`, else in seat 2; each chosen move flipped with chance
// `noise`. REQUIRES: PATTERN is 1 to 64 of C and D.
inline played_moves play_against_pattern(match_player& player, const strategy_spec& entry,
                                         const std::string& pattern, int32_t rounds,
                                         bool entry_first, double noise = 0) {
  const strategy_spec opponent = parse_strategy_spec("cycler:" + pattern);
  match_conditions conditions;
  conditions.rounds = rounds;
  conditions.seed_word = 17;
  conditions.noise_threshold = noise_threshold(noise);
  conditions.noise_seed = 23;
  move_pairs moves;
  if (entry_first) {
    player.play(entry, opponent, conditions, &moves);
  } else {
    player.play(opponent, entry, conditions, &moves);
  }
  return letters_of(moves, entry_first);
}

// `entry` against the script, one round per move of it, without noise.
inline played_moves play_against_script(match_player& player, const strategy_spec& entry,
                                        const std::string& script, bool entry_first) {
  return play_against_pattern(player, entry, script, static_cast<int32_t>(script.size()),
                              entry_first);
}

// An entry's moves against a script, as a table row.
struct scripted_case {
  const char* entry;
  const char* script;  // the opponent's moves, round 1 first
  const char* own;     // the entry's moves
};

// Plays `c` from both seats with `player`, one player for every case, so
// that what one match leaves behind (the records, a machine's state, a
// punishment's counters) would leak into the next.
inline void expect_moves(match_player& player, const scripted_case& c) {
  const strategy_spec entry = parse_strategy_spec(c.entry);
  for (bool first_seat : {true, false}) {
    const played_moves moves = play_against_script(player, entry, c.script, first_seat);
    const std::string tag =
        std::string(c.entry) + " against " + c.script + (first_seat ? "" : ", second seat");
    EXPECT_EQ(c.script, moves.opponent) << tag;
    EXPECT_EQ(c.own, moves.own) << tag;
  }
}

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_SCRIPTED_MATCH_H_
