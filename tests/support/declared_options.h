#ifndef DILEMMA_TESTS_SUPPORT_DECLARED_OPTIONS_H_
#define DILEMMA_TESTS_SUPPORT_DECLARED_OPTIONS_H_

// Checks a research program's --help and manual page against the options
// its command line declares: every declared name is in both, and every
// option that --help lists is declared.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "research/cli/command_line.h"

namespace dilemma::test_support {

// The names of the options that --help lists: its lines "  -h, --help  ..."
// and "  --rounds N  ...", up to the description.
inline std::vector<std::string> names_in_help(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream words(line.substr(2));
    for (std::string word; words >> word && word[0] == '-';) {
      if (word.back() == ',') word.pop_back();
      names.push_back(word);
    }
  }
  return names;
}

// What is wrong, one line each; empty when --help and the page agree with
// the declarations. The page names an option in a line of bold type,
// "\-\-rounds" for --rounds.
inline std::vector<std::string> declaration_problems(const command_line& line,
                                                     const std::string& help,
                                                     const std::string& page_path) {
  std::vector<std::string> problems;
  const std::vector<std::string> declared = line.names();
  const std::vector<std::string> listed = names_in_help(help);
  std::ifstream page_file(page_path);
  if (!page_file) return {"cannot read " + page_path};
  std::vector<std::string> page_lines;
  for (std::string text; std::getline(page_file, text);) page_lines.push_back(text);

  for (const std::string& name : declared) {
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
      problems.push_back(name + " is not in --help");
    }
    std::string roff;
    for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    const bool in_page =
        std::any_of(page_lines.begin(), page_lines.end(), [&](const std::string& text) {
          if (text.rfind(".B", 0) != 0) return false;
          const std::string ends = " \"=,.):";
          for (size_t at = text.find(roff); at != std::string::npos; at = text.find(roff, at + 1)) {
            const size_t end = at + roff.size();
            if ((text[at - 1] == ' ' || text[at - 1] == '"') &&
                (end == text.size() || ends.find(text[end]) != std::string::npos)) {
              return true;
            }
          }
          return false;
        });
    if (!in_page) problems.push_back(name + " is not in " + page_path);
  }
  for (const std::string& name : listed) {
    if (std::find(declared.begin(), declared.end(), name) == declared.end()) {
      problems.push_back(name + " is in --help but not declared");
    }
  }
  return problems;
}

}  // namespace dilemma::test_support

#endif  // DILEMMA_TESTS_SUPPORT_DECLARED_OPTIONS_H_
