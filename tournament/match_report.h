#ifndef DILEMMA_TOURNAMENT_MATCH_REPORT_H_
#define DILEMMA_TOURNAMENT_MATCH_REPORT_H_

// What --play shows of its match: both players' moves, their payoffs by
// the run's payoffs and the running totals, round by round; as text or as
// one JSON document.

#include <string>

#include "research/setup/run_setup.h"
#include "tournament/match_replay.h"

namespace dilemma {

// A heading (both entries, the length, the seed, the payoffs and the
// noise), a table with one line per round (the round, both moves, both
// payoffs of the round, both running totals), then each player's total
// and mean per round.
std::string format_match_text(const run_setup& setup, const replayed_match& match);

// {"program", "version", "settings" (both entries, the length rule, noise,
// payoffs, seed), "self_play", "match_length", "totals" and "means" (player
// 1's first), "rounds" (one object per round on a line of its own:
// "round", "moves", "payoffs", "totals")}. Ends with a line break.
std::string format_match_json(const run_setup& setup, const replayed_match& match,
                              const std::string& version);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_MATCH_REPORT_H_
