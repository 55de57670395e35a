/*
 * Adds up a cell's payoffs over its opponents grouped by entry, and fills the table for two
 * entries through that same sum, so a looked-up score is the same double as one computed directly.
 */
#include "evolve/lattice_scores.h"

#include <algorithm>

#include "console/require.h"

namespace dilemma {

double score_against(const pair_payoffs& payoffs, uint16_t own, uint16_t* opponents,
                     unsigned games) {
  DILEMMA_REQUIRE(games <= kMostGames);
  // Sorting brings equal entries together and fixes the order of the additions, so the rounded sum
  // does not depend on the order of the neighbours.
  std::sort(opponents, opponents + games);
  double score = 0.0;
  for (unsigned first = 0; first < games;) {
    unsigned next = first + 1;
    while (next < games && opponents[next] == opponents[first]) ++next;
    score += static_cast<double>(next - first) * payoffs.mean(own, opponents[first]);
    first = next;
  }
  return score;
}

two_entry_scores::two_entry_scores(const pair_payoffs& payoffs, bool self) {
  DILEMMA_REQUIRE(payoffs.entries == 2);
  std::array<uint16_t, kMostGames> opponents{};
  for (uint16_t own = 0; own < 2; ++own) {
    for (unsigned present = 0; present < kMostGames; ++present) {
      for (unsigned ones = 0; ones <= present; ++ones) {
        unsigned games = 0;
        for (unsigned k = 0; k < present; ++k) opponents[games++] = k < ones ? 1 : 0;
        if (self) opponents[games++] = own;
        // The same index as in at(): own 1, ones 2 and present 5 give (9 + 2) x 9 + 5 = 104.
        table_[(own * kMostGames + ones) * kMostGames + present] =
            score_against(payoffs, own, opponents.data(), games);
      }
    }
  }
}

}  // namespace dilemma
