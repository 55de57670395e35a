#ifndef DILEMMA_GAME_MATCH_STATE_H_
#define DILEMMA_GAME_MATCH_STATE_H_

// The state that the game loop, the setup dialogues and the strategies share
// for a whole run. A name ending in 1 belongs to player 1, in 2 to player 2.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace dilemma {

// Moves.
constexpr int32_t cooperate = 0;
constexpr int32_t defect = 1;

// A round's outcome for one player, from its own move and its opponent's,
// both 0 or 1: 0 when both cooperated, 1 when it cooperated against a
// defector, 2 when it defected against a cooperator, 3 when both defected.
constexpr size_t outcome_of(int32_t own, int32_t opponent) {
  return static_cast<size_t>((own << 1) | opponent);
}

// What a round pays a player for each outcome, indexed by outcome_of().
using payoff_table = std::array<int32_t, 4>;

// The game's payoffs, the only ones its players ever see: 3 each for
// cooperating together, 0 to a cooperator and 5 to its defector, 1 each for
// defecting together.
constexpr payoff_table game_payoffs = {3, 0, 5, 1};

// The 9-character label of a move as the round line shows it.
constexpr int32_t label_length = 9;
using move_label = std::array<char, label_length>;
constexpr move_label cooperate_label = {'C', 'o', 'o', 'p', 'e', 'r', 'a', 't', 'e'};
constexpr move_label defect_label = {'D', 'e', 'f', 'e', 'c', 't', ' ', ' ', ' '};
constexpr move_label blank_label = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// One player's moves over every game of the run: 10000 slots of 20
// characters, slot k holding the label of the k-th round played, followed by
// 11 blanks. Unwritten slots are blank. How many slots hold exactly
// "Cooperate" and exactly "Defect" is kept up to date as slots are written.
//
// The slots are blanked as the run reaches them, not all at start-up, and
// they follow one blank, so that the record listing them is already laid out
// in memory. The const readers blank any slots not yet reached, so that a
// history is not for concurrent use.
class move_history {
 public:
  static constexpr int32_t slot_count = 10000;
  static constexpr int32_t slot_length = 20;

  move_history();

  // REQUIRES: 1 <= slot <= slot_count.
  void record(int32_t slot, const move_label& label);

  int32_t defect_count() const { return defect_count_; }
  int32_t cooperate_count() const { return cooperate_count_; }

  // Slot 1 first, slot_count slots of slot_length characters back to back.
  const char* slots() const;

  // The text of the record that lists slots 1 to `count`: one blank, then
  // those slots back to back, as the record writer lays out one character
  // item; empty when `count` is 0. Taken from the slots in place, so it costs
  // the same whatever `count`. REQUIRES: 0 <= count <= slot_count.
  std::string_view listing_text(int32_t count) const;

 private:
  enum class slot_kind : uint8_t { blank, cooperate, defect, other };
  static slot_kind classify(const move_label& label);
  void count(slot_kind kind, int32_t change);
  // Blanks the slots from the first not yet reached up to `slot`.
  void reach(int32_t slot) const;

  std::unique_ptr<char[]> text_;  // one blank, then the slots
  std::unique_ptr<slot_kind[]> kinds_;
  mutable int32_t reached_ = 0;  // slots 1 to reached_ hold their text and kind
  int32_t defect_count_ = 0;
  int32_t cooperate_count_ = 0;
};

struct match_state {
  int32_t choice1 = cooperate, choice2 = cooperate;  // this round's moves
  int32_t last1 = cooperate, last2 = cooperate;      // the previous round's moves
  int32_t score1 = 0, score2 = 0;                    // the previous round's payoffs
  int32_t defected1 = 0, defected2 = 0;  // 1 once the player defected this game
  int32_t twice1 = 0, twice2 = 0;        // 1 once it defected in two rounds running

  float p1 = 0, p2 = 0;  // chance of cooperating after the opponent cooperated
  float q1 = 0, q2 = 0;  // chance of cooperating after the opponent defected
  float forgive1 = 0, forgive2 = 0;  // chance of forgiving a defection

  move_history mem1, mem2;
};

// What `pay` gives a player who played `own` against `opponent`.
// REQUIRES: both moves are 0 or 1.
constexpr int32_t payoff_of(const payoff_table& pay, int32_t own, int32_t opponent) {
  return pay[outcome_of(own, opponent)];
}

// The fields that one player's rules read and write, mirrored for player 2.
struct player_view {
  int32_t& choice;
  int32_t own_last;
  int32_t opponent_last;
  int32_t own_score;
  int32_t opponent_score;
  int32_t opponent_defected;
  int32_t opponent_twice;
  float p;
  float q;
  float forgive;
};

// The view of `player` (1 or 2); false for any other number. Inline, since
// every rule takes a view every round.
inline bool is_player(int32_t player) { return player == 1 || player == 2; }
inline player_view view_of(match_state& s, int32_t player) {
  if (player == 1) {
    return {s.choice1,   s.last1,  s.last2, s.score1, s.score2,
            s.defected2, s.twice2, s.p1,    s.q1,     s.forgive1};
  }
  return {s.choice2,   s.last2,  s.last1, s.score2, s.score1,
          s.defected1, s.twice1, s.p2,    s.q2,     s.forgive2};
}

}  // namespace dilemma

#endif  // DILEMMA_GAME_MATCH_STATE_H_
