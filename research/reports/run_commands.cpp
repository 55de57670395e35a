/*
 * Spells a run's settings as option words and joins words into a command line.
 * shared_setting_words() and with_seed() handle unquoted words; quoting happens once, in
 * shell_quoted(), when shell_command() joins them, so words quoted beforehand would be quoted
 * twice.
 */
#include "research/reports/run_commands.h"

#include "console/require.h"
#include "research/reports/number_text.h"
#include "research/setup/shown_text.h"

namespace dilemma {

namespace {

bool shell_plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

}  // namespace

std::string shell_quoted(std::string_view word) {
  // An empty word is not plain: it must come out as a pair of quotes, or the shell would drop it.
  bool plain = !word.empty();
  for (const char c : word) plain = plain && shell_plain(c);
  if (plain) return std::string(word);
  std::string quoted;
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  if (one_line(word) == word) return "'" + quoted + "'";
  // Control characters and bytes that are not UTF-8 cannot be shown as
  // they are: $'...' reads back the escapes one_line() writes, once its
  // own backslashes and quotes are escaped.
  std::string escaped;
  // This escaping has to come before one_line(): done afterwards, it would double the backslashes
  // of the escapes one_line() writes.
  for (const char c : word) {
    if (c == '\\' || c == '\'') escaped += '\\';
    escaped += c;
  }
  return "$'" + one_line(escaped) + "'";
}

std::string shell_command(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    // An empty first word still leaves two quotes in the line, so the blank before the second word
    // is not lost.
    if (!out.empty()) out += ' ';
    out += shell_quoted(word);
  }
  return out;
}

std::vector<std::string> shared_setting_words(const run_setup& setup) {
  std::vector<std::string> words;
  if (setup.random_length) {
    words = {"--continuation", exact_general_text(setup.continuation)};
  } else {
    words = {"--rounds", std::to_string(setup.rounds)};
  }
  const payoff_values& pay = setup.payoffs;
  words.insert(words.end(),
               {"--noise", exact_general_text(setup.noise), "--payoffs",
                exact_general_text(pay.reward) + "," + exact_general_text(pay.sucker) + "," +
                    exact_general_text(pay.temptation) + "," +
                    exact_general_text(pay.punishment),
                "--seed", std::to_string(setup.seed)});
  return words;
}

std::vector<std::string> with_seed(std::vector<std::string> words, size_t place,
                                   bool seed_given, uint64_t seed) {
  // Checked even when the seed was given and the place goes unused. A place equal to the size
  // appends the option at the end.
  DILEMMA_REQUIRE(place <= words.size());
  if (seed_given) return words;
  const std::vector<std::string> seed_words = {"--seed", std::to_string(seed)};
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(place), seed_words.begin(),
               seed_words.end());
  return words;
}

}  // namespace dilemma
