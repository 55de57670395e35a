#ifndef DILEMMA_RESEARCH_REPORTS_RUN_COMMANDS_H_
#define DILEMMA_RESEARCH_REPORTS_RUN_COMMANDS_H_

// Command lines that run a research program again with the settings of a
// run, for the reports to show: quoted for a POSIX shell, numbers spelt so
// that they read back as the values the run used.

#include <string>
#include <string_view>
#include <vector>

#include "research/setup/run_setup.h"

namespace dilemma {

// One word for a POSIX shell: as it is when it holds only characters no
// shell treats specially, else in single quotes ('\'' for a quote); a word
// with control characters or bytes that are not UTF-8 in $'...' with them
// escaped as the programs' messages show them (\t, \x1b, \xff:
// one_line()), so that the line is one line of UTF-8 that gives the word
// again.
std::string shell_quoted(std::string_view word);

// The words quoted and joined by blanks: a command line to paste.
std::string shell_command(const std::vector<std::string>& words);

// The options that give the settings both programs share: "--rounds N" or
// "--continuation W", "--noise E", "--payoffs R,S,T,P", "--seed S".
std::vector<std::string> shared_setting_words(const run_setup& setup);

// `words` (a command line as typed) with "--seed SEED" put in at `place`
// unless `seed_given`, so that the command repeats a run whose seed was
// drawn from the clock. REQUIRES: place <= words.size().
std::vector<std::string> with_seed(std::vector<std::string> words, size_t place,
                                   bool seed_given, uint64_t seed);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_REPORTS_RUN_COMMANDS_H_
