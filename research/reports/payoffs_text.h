#ifndef DILEMMA_RESEARCH_REPORTS_PAYOFFS_TEXT_H_
#define DILEMMA_RESEARCH_REPORTS_PAYOFFS_TEXT_H_

// The payoffs as the reports' headings and the programs' notes show them.

#include <string>

#include "research/setup/run_setup.h"

namespace dilemma {

// "payoffs R=3 S=0 T=5 P=1", each with the digits that tell it from its
// neighbours (exact_general_text): "R=3.0000001", never a rounded "R=3".
std::string payoffs_text(const payoff_values& payoffs);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_PAYOFFS_TEXT_H_
