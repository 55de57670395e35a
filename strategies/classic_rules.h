#ifndef DILEMMA_STRATEGIES_CLASSIC_RULES_H_
#define DILEMMA_STRATEGIES_CLASSIC_RULES_H_

// The strategies that papers on the iterated Prisoner's Dilemma compare
// against, which the research programs offer beside the menu's, in the
// shape of the strategy table's rules (move_rule.h). "The opponent's
// previous move" is its move as played, after any noise. The rules that
// look back further than one round read the player's move_record and need
// it (their rows say they remember); none draws.

#include <cstdint>

#include "strategies/move_rule.h"

namespace dilemma {

// C in round 1; then D if the opponent defected in either of its two
// previous moves.
void play_two_tits_for_tat(const strategy_context& c, const strategy_parameters& own,
                           int32_t player, int32_t i);
// C in round 1; then D if the opponent defected in any of its last three
// moves.
void play_hard_tit_for_tat(const strategy_context& c, const strategy_parameters& own,
                           int32_t player, int32_t i);
// C in rounds 1 and 2; then D only while the opponent's two previous moves
// were both D.
void play_forgiving_tit_for_two_tats(const strategy_context& c, const strategy_parameters& own,
                                     int32_t player, int32_t i);
// Answers the opponent's n-th defection with n defections, then two
// cooperations.
void play_gradual(const strategy_context& c, const strategy_parameters& own, int32_t player,
                  int32_t i);
// D, C, C; then D for ever if the opponent cooperated in rounds 2 and 3,
// else tit for tat.
void play_prober(const strategy_context& c, const strategy_parameters& own, int32_t player,
                 int32_t i);
// C, then the opposite of its own previous move.
void play_alternator(const strategy_context& c, const strategy_parameters& own, int32_t player,
                     int32_t i);
// C while the opponent's defections do not outnumber its cooperations.
void play_soft_majority(const strategy_context& c, const strategy_parameters& own,
                        int32_t player, int32_t i);
// D while the opponent's defections are at least its cooperations.
void play_hard_majority(const strategy_context& c, const strategy_parameters& own,
                        int32_t player, int32_t i);
// C, D; then C for ever if the opponent opened C, D, else D for ever.
void play_handshake(const strategy_context& c, const strategy_parameters& own, int32_t player,
                    int32_t i);
// C (anti-tft) or D (bully) in round 1, then the opposite of the opponent's
// previous move.
void play_anti_tit_for_tat(const strategy_context& c, const strategy_parameters& own,
                           int32_t player, int32_t i);
void play_bully(const strategy_context& c, const strategy_parameters& own, int32_t player,
                int32_t i);

// The families, each reading own.table (REQUIRES: not null).
void play_state_machine(const strategy_context& c, const strategy_parameters& own,
                        int32_t player, int32_t i);
void play_lookup_table(const strategy_context& c, const strategy_parameters& own,
                       int32_t player, int32_t i);
void play_move_cycle(const strategy_context& c, const strategy_parameters& own, int32_t player,
                     int32_t i);

// The fortress machines, of three and four states.
void play_fortress3(const strategy_context& c, const strategy_parameters& own, int32_t player,
                    int32_t i);
void play_fortress4(const strategy_context& c, const strategy_parameters& own, int32_t player,
                    int32_t i);

}  // namespace dilemma

#endif  // DILEMMA_STRATEGIES_CLASSIC_RULES_H_
