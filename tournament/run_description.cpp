/*
 * Puts a run's settings into two lines of text; only the line with the run's size needs the
 * results.
 */
#include "tournament/run_description.h"

#include "research/reports/number_text.h"
#include "research/reports/payoffs_text.h"
#include "tournament/standings.h"

namespace dilemma {

std::string size_line(const run_setup& setup, const round_robin_results& results) {
  // With random lengths the mean is taken over the repetitions in the results, so it may differ
  // from what the continuation alone predicts: 0.9 predicts 10 rounds.
  const std::string length =
      setup.random_length
          ? "continuation " + exact_general_text(setup.continuation) + " (mean length " +
                fixed_text(match_length_summary(setup, results).mean, 2) + ")"
          : std::to_string(setup.rounds) + " rounds";
  return std::to_string(setup.entries.size()) + " strategies, " + length + ", " +
         std::to_string(setup.repetitions) + " repetitions, seed " + std::to_string(setup.seed);
}

std::string rules_line(const run_setup& setup) {
  return payoffs_text(setup.payoffs) + ", noise " + exact_general_text(setup.noise) + ", self-play " +
         (setup.self_play ? "included" : "left out");
}

}  // namespace dilemma
