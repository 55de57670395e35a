/*
 * Joins the four payoffs in the fixed order R, S, T, P, each number spelt so that it reads back
 * exactly.
 */
#include "research/reports/payoffs_text.h"

#include "research/reports/number_text.h"

namespace dilemma {

std::string payoffs_text(const payoff_values& payoffs) {
  return "payoffs R=" + exact_general_text(payoffs.reward) +
         " S=" + exact_general_text(payoffs.sucker) +
         " T=" + exact_general_text(payoffs.temptation) +
         " P=" + exact_general_text(payoffs.punishment);
}

}  // namespace dilemma
